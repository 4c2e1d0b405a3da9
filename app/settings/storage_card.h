#pragma once
// Where the program's data can live: the program folder and the storage
// card.

#include "geo_string.h"

// The folder of the running program (Geo_GetProgramFolder: OMBRIX_PROGRAM_DIR
// when set), without a trailing separator.
Geo_string GetProgramFolder();

// The storage card: of the folders listed in OMBRIX_STORAGE_CARDS (separated
// by ":"), the last one that exists. True with its path in `card`; false
// with `card` empty when there is none.
bool FindStorageCard(Geo_string& card);
