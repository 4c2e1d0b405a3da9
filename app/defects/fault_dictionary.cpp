/*
 * Finds the texts a defect level may take by running "select distinct" queries on an SQLite file.
 * The calls have an order: Open checks for the table, ReadLevelColumns learns the column names,
 * and GetChoices builds its statement from them. A failed Open or ReadLevelColumns leaves m_usable
 * false, and GetChoices then returns an empty list without touching the database.
 */
#include "defects/fault_dictionary.h"

#include "defects/fault_record.h"
#include "geo_path.h"
#include "geo_utf8.h"
#include "settings/find_file_in_folder.h"
#include "stores/cpp_sqlite3_db.h"
#include "stores/sql_identifier.h"
#include "stores/store_operation.h"

namespace {

const char kTable[] = "DefectSTD";

}  // namespace

FaultDictionary::FaultDictionary() = default;

FaultDictionary::~FaultDictionary() = default;

bool FaultDictionary::Open() {
  Close();
  const std::optional<Geo_string> path =
      FindFileInFolder(Geo_JoinPath(Geo_GetProgramFolder(), kFileName));
  if (!path) return false;
  m_db = std::make_unique<CppSQLite3DB>();
  m_usable = QuietStoreOperation(false, [&] {
    m_db->open(*path, SQLITE_OPEN_READONLY);
    return m_db->tableExists(kTable);
  });
  return m_usable;
}

bool FaultDictionary::ReadLevelColumns() {
  m_columns.clear();
  if (!m_usable) return false;
  m_usable = QuietStoreOperation(false, [&] {
    const CppSQLite3Query row =
        m_db->execQuery("select * from " + QuoteSqlIdentifier(kTable) + " where rowid = 1");
    if (row.eof()) return false;
    for (int column = 0; column < row.numFields(); ++column)
      m_columns.push_back(Geo_FromUTF8(row.fieldName(column)));
    return true;
  });
  return m_usable;
}

std::vector<Geo_string> FaultDictionary::GetChoices(int level,
                                                    const std::vector<Geo_string>& earlier) const {
  std::vector<Geo_string> choices;
  if (!m_usable || level < 0 || level >= FaultRecord::kLevelCount ||
      level >= int(m_columns.size()) || int(earlier.size()) < level)
    return choices;
  const std::string table = QuoteSqlIdentifier(kTable);
  const auto column = [&](int at) { return table + "." + QuoteSqlIdentifier(m_columns[at]); };
  std::string sql = "select distinct " + column(level) + " from " + table;
  CppSQLite3Params params;
  // The parameters are added in the same order as the conditions, so each "?" meets its own value.
  // For level 2 the conditions are column 1 = earlier[1], then column 0 = earlier[0]; level 0 gets
  // no condition and lists the whole column.
  for (int at = level - 1; at >= 0; --at) {
    sql += (at == level - 1 ? " where " : " and ") + column(at) + " = ?";
    params.emplace_back(Geo_ToUTF8(earlier[at]));
  }
  const bool read = QuietStoreOperation(false, [&] {
    for (CppSQLite3Query row = m_db->execQuery(sql, params); !row.eof(); row.nextRow())
      choices.push_back(Geo_FromUTF8(row.getStringField(0)));
    return true;
  });
  // Drops the rows read before a failure, so the caller gets the full list or none.
  if (!read) choices.clear();
  return choices;
}

void FaultDictionary::Close() {
  m_db.reset();
  m_usable = false;
  m_columns.clear();
}
