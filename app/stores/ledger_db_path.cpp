/*
 * Joins twice, so project "A" gives A/A-Ledger.db inside the projects folder.
 */
#include "stores/ledger_db_path.h"

#include "geo_path.h"

Geo_string LedgerDbPath(const Geo_string& projectsFolder, const Geo_string& projectName) {
  return Geo_JoinPath(Geo_JoinPath(projectsFolder, projectName), projectName + L"-Ledger.db");
}
