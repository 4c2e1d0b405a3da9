#pragma once
// The program-wide stores that keep one table in one file of the program
// folder: the file is opened (made when missing) and the table made when
// it is not there; a table that is there is used as it is.

#include <string>

#include "geo_string.h"
#include "stores/cpp_sqlite3_db.h"

// Throws CppSQLite3Exception.
void OpenStoreTable(CppSQLite3DB& db, const wchar_t* fileName, const std::string& table,
                    const std::string& create);
// Runs `create` when `table` is missing; throws CppSQLite3Exception.
void EnsureStoreTable(CppSQLite3DB& db, const std::string& table, const std::string& create);
