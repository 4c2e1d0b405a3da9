// gnss_bridge: the receiver offered to the main program on 127.0.0.1.
// Started without arguments from the program folder; ends after "svrexit".

#include "cgp_server.h"

int main() {
  CGPServer server;
  return server.Run();
}
