/*
 * Opens a file of the program folder and runs the create statement only when its table is missing,
 * so stored rows stay.
 */
#include "stores/store_table.h"

#include "geo_path.h"

void OpenStoreTable(CppSQLite3DB& db, const wchar_t* fileName, const std::string& table,
                    const std::string& create) {
  db.open(Geo_JoinPath(Geo_GetProgramFolder(), fileName));
  EnsureStoreTable(db, table, create);
}

void EnsureStoreTable(CppSQLite3DB& db, const std::string& table, const std::string& create) {
  if (!db.tableExists(table)) db.execDML(create);
}
