#pragma once
// How the launcher page ended: which of the program's main dialogs it ran,
// so that the map view can follow up (the workspace dialog after the task
// button in basic mode, the login dialog, a fresh layer list).

enum MainMenuResult : int {
  kMenuWorkspace = 0,    // task button in basic mode: nothing ran yet
  kMenuCoordSys = 2,     // the coordinate system was shown
  kMenuQuery = 3,        // the attribute query ran
  kMenuGnssPort = 4,     // the receiver and port settings ran
  kMenuSettings = 5,     // the settings page ran
  kMenuTools = 6,        // the tools page ran
  kMenuLogin = 7,        // login button: the login dialog is still to run
  kMenuTaskManager = 8,  // task button in network mode: the task manager ran
  kMenuLayers = 9,       // the layer dialog ran
};
