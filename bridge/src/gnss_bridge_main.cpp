// gnss_bridge: the receiver offered to the main program on 127.0.0.1.
// Started from the program folder; ends after "svrexit", or with the
// program that started it when that program tied it to itself and never
// let it go (its one argument "--starter-pipe=<descriptor>",
// starter_tether.h).

#include "cgp_server.h"
#include "starter_tether.h"

int main(int argc, char* argv[]) {
  CGPServer server(Geo_StarterPipeOf(argc, argv));
  return server.Run();
}
