// demofolder FOLDER RASTERPAIR: fills the program folder FOLDER, which
// already holds the program's files, with the sample projects (see
// sample_folder.h). RASTERPAIR is tools/rasterpair/rasterpair.py.

#include <QGuiApplication>
#include <cstdio>
#include <string>

#include "sample_folder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: demofolder FOLDER RASTERPAIR\n");
    return 2;
  }
  // Painting the base map's text-free picture needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  std::string error;
  if (!sample_folder::Make(argv[1], argv[2], error)) {
    std::fprintf(stderr, "demofolder: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
