#pragma once
// State of the started program that tests set without the path the program
// takes to it: the GNSS source's open flag alone, nothing opened or closed,
// for the tests that speak for the receiver through the live records; and
// the map view as before its first size change, which the program never
// goes back to. The frame and the view name these as friends; they are
// defined here alone, so the program holds none of it.

#include "main/main_frame.h"
#include "view/kel_mapper_view.h"

struct MainFrameTestAccess {
  static void SetGnssOpen(CMainFrame& frame, bool open) { frame.m_bGnssOpen = open; }
};

struct MapperViewTestAccess {
  static void SetReady(CKel_MapperView& view, bool ready) { view.m_bReady = ready ? 1 : 0; }
};
