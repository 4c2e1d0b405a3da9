#pragma once
// The project's ledger database: one table per feature type that the user
// brought a ledger spreadsheet for, filled once when the project is made.
// The new-project page collects the ledgers (AddEntry, after MatchFields
// and the user's confirmation of the matching); the start-up dialog sets
// the project and has them all imported (ImportAll).
//
// No operation shows a message: failures are answered with 0.

#include <optional>
#include <vector>

#include "geo_string.h"
#include "stores/cpp_sqlite3_db.h"
#include "stores/ledger_entry.h"
#include "xls/basic_excel.h"

class CLedgerDB {
 public:
  // What SourceFileType tells a ledger file by.
  enum SourceType : int { kOtherSource = 0, kSpreadsheetSource = 1, kCsvSource = 2 };

  CLedgerDB() = default;
  CLedgerDB(const CLedgerDB&) = delete;
  CLedgerDB& operator=(const CLedgerDB&) = delete;

  // The project the ledgers go to: set both before ImportAll.
  void SetProjectsFolder(const Geo_string& folder) { m_projectsFolder = folder; }
  void SetProjectName(const Geo_string& name) { m_projectName = name; }

  // Appends a copy of the ledger; the number of ledgers then.
  int AddEntry(const Geo_string& featureType, const Geo_string& path, const LedgerFieldMap& fields);
  // Sets fields[f] to the column of every field f of the type whose name
  // equals a title of the spreadsheet's first row (trimmed; the first
  // column of titles given twice).
  void MatchFields(const Geo_string& featureType, const Geo_string& path, LedgerFieldMap& fields);

  // Opens the database and imports every ledger in the order added, each
  // into a table made anew. 0 when the database does not open, or when any
  // ledger failed (its table not made, its workbook not loadable, a row
  // not inserted; such a ledger's table is left empty), the others
  // imported all the same; else 1.
  int ImportAll();
  // 0 when the project is not set, its folder does not exist or SQLite
  // fails to open the database; else 1.
  int Open();
  // Drops the type's table when there is one and makes it anew: 使用者,
  // then the type's fields, all text. 0 on a database error.
  int CreateLedgerTable(const Geo_string& featureType);
  // Inserts the records (every row after the titles) of the spreadsheet's
  // first worksheet into the type's table, all or none; their number, or
  // 0 when the sheet holds fewer than two records or the import failed.
  int ImportSpreadsheet(const Geo_string& featureType, const Geo_string& path,
                        const LedgerFieldMap& fields);

  // By the extension, in any letter case: "xls", "csv", anything else.
  static int SourceFileType(const Geo_string& path);
  // 1 and the cell's text, trimmed of " \r\n\t" (integers in decimals,
  // other numbers with two decimals, text as it is, other values empty); 0
  // for a missing cell or one without a value.
  static int CellText(const YExcel::BasicExcelCell* cell, Geo_string& text);

 private:
  // The records inserted, or nothing when the import failed.
  std::optional<int> ImportRows(const Geo_string& featureType, const Geo_string& path,
                                const LedgerFieldMap& fields);

  std::vector<LedgerEntry> m_entries;  // in the order added
  Geo_string m_projectsFolder;
  Geo_string m_projectName;
  CppSQLite3DB m_db;  // open from Open to the end of the object
};
