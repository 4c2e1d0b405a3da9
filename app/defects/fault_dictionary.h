#pragma once
// The defect dictionary "FAULTS.DIC" of the program folder, which the
// entry form reads its cascading choices from. Its table "DefectSTD" holds
// one row per allowed combination of the eight defect levels, the levels in
// its first eight columns; the column names are whatever the file calls
// them, learnt from the row with rowid 1.
//
// The file is only read: it is opened read-only, and a missing file is not
// made. A dictionary that cannot be opened, lacks the table or that row
// offers no choices, quietly: the form then takes typed texts.

#include <memory>
#include <vector>

#include "geo_string.h"

class CppSQLite3DB;

class FaultDictionary {
 public:
  static constexpr wchar_t kFileName[] = L"FAULTS.DIC";

  FaultDictionary();
  ~FaultDictionary();
  FaultDictionary(const FaultDictionary&) = delete;
  FaultDictionary& operator=(const FaultDictionary&) = delete;

  // Opens the file; usable when it has the table.
  bool Open();
  // Reads the column names of the row with rowid 1; usable when there is
  // that row.
  bool ReadLevelColumns();
  bool IsUsable() const { return m_usable; }
  const std::vector<Geo_string>& GetLevelColumns() const { return m_columns; }
  // The distinct values of level `level` (0 to 7) over the rows whose
  // earlier levels hold `earlier` (its first `level` texts), in the order
  // the database gives them. Empty while not usable, for a level outside
  // 0 to 7 or past the table's columns, or with fewer earlier texts.
  std::vector<Geo_string> GetChoices(int level, const std::vector<Geo_string>& earlier) const;
  void Close();

 private:
  std::unique_ptr<CppSQLite3DB> m_db;  // null while closed
  bool m_usable = false;
  std::vector<Geo_string> m_columns;  // level column names, table order
};
