#pragma once
// The block journals of the vector layers below a folder. A journal
// ("<layer>.gdx-journal", left by a program that died while it wrote the
// layer) repairs the layer only beside the very files it was written for:
// a rename of the folder keeps them together, a copy made file by file may
// part them (a target keeping files of its own, a copy cut short), and the
// layer's next opening then drops the journal unused, with the repair it
// held. So a folder about to be copied has its layers opened first: the
// opening plays each journal back, brings the layer's index in step with
// its rows and, closing, removes the journal.

#include "geo_string.h"

// Opens and closes every vector layer below the folder that has a journal
// beside it; true when no journal is left. Needs the engine library loaded.
bool ReplayLayerJournals(const Geo_string& folder);
