#pragma once
// Where a project keeps its ledger database: the one rule that the ledger
// import and the workspace manager both follow.

#include "geo_string.h"

// <projects folder>/<project name>/<project name>-Ledger.db
Geo_string LedgerDbPath(const Geo_string& projectsFolder, const Geo_string& projectName);
