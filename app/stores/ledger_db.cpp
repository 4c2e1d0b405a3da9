// The ledger database in the project's folder (its name: ProjectFile::kLedgers
// of settings/project_files.h):
//
//   one table per feature type that has a ledger, named after the type:
//       ("使用者" text, <field 1> text, <field 2> text, ...)
//       the fields in the order the feature-type store lists them; one
//       row per spreadsheet record, addressed by rowid (no key). 使用者
//       is empty on import and marks the rows linked to a feature later.
//
// Names and values are UTF-8. The spreadsheet's first worksheet holds the
// titles in row 0 and one record in each later row.

#include "stores/ledger_db.h"

#include "geo_number_text.h"
#include "geo_open_regular.h"
#include "geo_path.h"
#include "settings/global_data.h"
#include "settings/project_files.h"
#include "stores/cpp_sqlite3_command.h"
#include "stores/cpp_sqlite3_exception.h"
#include "stores/cpp_sqlite3_transaction.h"
#include "stores/feature_type_db.h"

namespace {

const wchar_t kLinkColumn[] = L"使用者";
const wchar_t kTrimmed[] = L" \r\n\t";

// A header or an import needs the titles and at least this many rows.
constexpr std::size_t kMinRows = 3;

// A name as an SQL identifier: UTF-8 in double quotes, inner quotes doubled.
std::string Identifier(const Geo_string& name) {
  std::string quoted = "\"";
  for (const char c : Geo_ToUTF8(name)) {
    quoted.push_back(c);
    if (c == '"') quoted.push_back('"');
  }
  return quoted + "\"";
}

// The type's fields in stored order; none when the type is not there.
std::vector<FieldDef> FieldsOf(const Geo_string& featureType) {
  FeatureTypeRec record;
  CFeatureTypeDB().GetFeatureType(featureType, record);
  return record.fields;
}

// The first worksheet of the loaded workbook at `path`, or null: none
// where no regular file is (a pipe would hold the reader).
const YExcel::BasicExcelWorksheet* FirstSheet(YExcel::BasicExcel& book, const Geo_string& path) {
  std::string bytes;
  return Geo_ReadRegularFile(Geo_PathToNative(path), bytes) && book.LoadBytes(bytes)
             ? book.GetWorksheet(0)
             : nullptr;
}

// Title -> column of the first row; the first column keeps a title given
// twice. Empty unless the sheet has the titles and two records.
std::map<Geo_string, int> ReadSpreadsheetHeader(const Geo_string& path) {
  std::map<Geo_string, int> titles;
  YExcel::BasicExcel book;
  const YExcel::BasicExcelWorksheet* sheet = FirstSheet(book, path);
  if (sheet == nullptr || sheet->GetTotalRows() < kMinRows) return titles;
  for (std::size_t column = 0; column < sheet->GetTotalCols(); ++column) {
    Geo_string title;
    if (CLedgerDB::CellText(sheet->Cell(0, column), title))
      titles.emplace(title, static_cast<int>(column));
  }
  return titles;
}

std::map<Geo_string, int> ReadHeader(const Geo_string& path) {
  if (CLedgerDB::SourceFileType(path) != CLedgerDB::kSpreadsheetSource) return {};
  return ReadSpreadsheetHeader(path);
}

void AutoMatchFields(const Geo_string& featureType, const std::map<Geo_string, int>& titles,
                     LedgerFieldMap& fields) {
  for (const FieldDef& field : FieldsOf(featureType)) {
    const auto title = titles.find(field.name);
    if (title != titles.end()) fields[field.name] = title->second;
  }
}

// `text` without the trimmed characters at its ends.
std::wstring_view Trimmed(std::wstring_view text) {
  const std::size_t first = text.find_first_not_of(kTrimmed);
  if (first == std::wstring_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kTrimmed) - first + 1);
}

// CLedgerDB::CellText's text of the cell in UTF-8, written over `text`
// (empty for no value). An import calls it for every cell, so the common
// types go straight to UTF-8 into a buffer kept from cell to cell: no wide
// text, no code-page conversion of a number's digits.
void CellUtf8(const YExcel::BasicExcelCell* cell, std::string& text) {
  text.clear();
  if (cell == nullptr) return;
  switch (cell->Type()) {
    case YExcel::CellType::Int:
      text.append(Geo_IntText(cell->GetInteger()));
      return;
    case YExcel::CellType::Double:
      text.append(Geo_FixedText(cell->GetDouble(), 2));
      return;
    case YExcel::CellType::WString:
      Geo_AppendUTF8(text, Trimmed(cell->GetWString()));
      return;
    default: {
      Geo_string wide;
      CLedgerDB::CellText(cell, wide);
      Geo_AppendUTF8(text, wide);
    }
  }
}

// The insert of one record: 使用者 and the fields, all bound.
std::string InsertStatement(const Geo_string& featureType, const std::vector<FieldDef>& fields) {
  std::string columns = Identifier(kLinkColumn), values = "?";
  for (const FieldDef& field : fields) {
    columns += ',';
    columns += Identifier(field.name);
    values += ",?";
  }
  return "insert into " + Identifier(featureType) + "(" + columns + ") values(" + values + ")";
}

}  // namespace

int CLedgerDB::AddEntry(const Geo_string& featureType, const Geo_string& path,
                        const LedgerFieldMap& fields) {
  m_entries.push_back({featureType, path, fields});
  return static_cast<int>(m_entries.size());
}

void CLedgerDB::MatchFields(const Geo_string& featureType, const Geo_string& path,
                            LedgerFieldMap& fields) {
  const std::map<Geo_string, int> titles = ReadHeader(path);
  if (!titles.empty()) AutoMatchFields(featureType, titles, fields);
}

int CLedgerDB::ImportAll() {
  if (!Open()) return 0;
  bool allImported = true;
  for (const LedgerEntry& entry : m_entries) {
    if (!CreateLedgerTable(entry.featureType)) {
      allImported = false;
      continue;
    }
    // A CSV ledger is offered but not read: its table stays empty.
    if (SourceFileType(entry.path) == kSpreadsheetSource &&
        !ImportRows(entry.featureType, entry.path, entry.fields))
      allImported = false;
  }
  return allImported ? 1 : 0;
}

int CLedgerDB::Open() {
  if (m_projectsFolder.empty() || m_projectName.empty() ||
      !CGlobalData::FolderExists(Geo_JoinPath(m_projectsFolder, m_projectName)))
    return 0;
  try {
    m_db.open(ProjectFilePath(ProjectFile::kLedgers, m_projectsFolder, m_projectName));
    return 1;
  } catch (const CppSQLite3Exception&) {
    return 0;
  }
}

int CLedgerDB::CreateLedgerTable(const Geo_string& featureType) {
  const std::vector<FieldDef> fields = FieldsOf(featureType);
  std::string columns = Identifier(kLinkColumn) + " text";
  for (const FieldDef& field : fields) {
    columns += ',';
    columns += Identifier(field.name);
    columns += " text";
  }
  try {
    if (m_db.tableExists(Geo_ToUTF8(featureType)))
      m_db.execDML("drop table " + Identifier(featureType));
    m_db.execDML("create table " + Identifier(featureType) + "(" + columns + ")");
    return 1;
  } catch (const CppSQLite3Exception&) {
    return 0;
  }
}

int CLedgerDB::ImportSpreadsheet(const Geo_string& featureType, const Geo_string& path,
                                 const LedgerFieldMap& fields) {
  return ImportRows(featureType, path, fields).value_or(0);
}

std::optional<int> CLedgerDB::ImportRows(const Geo_string& featureType, const Geo_string& path,
                                         const LedgerFieldMap& fields) {
  YExcel::BasicExcel book;
  const YExcel::BasicExcelWorksheet* sheet = FirstSheet(book, path);
  if (sheet == nullptr) return std::nullopt;
  const std::size_t rows = sheet->GetTotalRows();
  if (rows < kMinRows) return 0;
  const std::vector<FieldDef> typeFields = FieldsOf(featureType);
  // Each type field's column, or -1 for a field the spreadsheet does not feed.
  std::vector<int> columns;
  for (const FieldDef& field : typeFields) {
    const auto mapped = fields.find(field.name);
    columns.push_back(mapped != fields.end() ? mapped->second : -1);
  }
  try {
    // One transaction for the ledger: a commit per row would sync the file
    // each time, and a failed row leaves no half ledger.
    CppSQLite3Transaction transaction(m_db);
    CppSQLite3Command insert(m_db, InsertStatement(featureType, typeFields));
    // 使用者 and the fields the spreadsheet does not feed stay empty.
    CppSQLite3Params values(1 + typeFields.size(), std::string());
    for (std::size_t row = 1; row < rows; ++row) {
      for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i] >= 0)
          CellUtf8(sheet->Cell(row, static_cast<std::size_t>(columns[i])),
                   std::get<std::string>(values[i + 1]));
      insert.execDML(values);
    }
    transaction.commit();
  } catch (const CppSQLite3Exception&) {
    return std::nullopt;
  }
  return static_cast<int>(rows - 1);
}

int CLedgerDB::SourceFileType(const Geo_string& path) {
  if (path.empty()) return kOtherSource;
  Geo_string extension = Geo_GetExtension(path);
  extension.toLower();
  if (extension == L"xls") return kSpreadsheetSource;
  if (extension == L"csv") return kCsvSource;
  return kOtherSource;
}

int CLedgerDB::CellText(const YExcel::BasicExcelCell* cell, Geo_string& text) {
  if (cell == nullptr) return 0;
  switch (cell->Type()) {
    case YExcel::CellType::Undefined:
      return 0;
    case YExcel::CellType::Int:
      text = Geo_string(Geo_IntText(cell->GetInteger()));
      break;
    case YExcel::CellType::Double:
      text = Geo_string(Geo_FixedText(cell->GetDouble(), 2));
      break;
    case YExcel::CellType::String:
      text = Geo_string(std::string(cell->GetString()));
      break;
    case YExcel::CellType::WString:
      text = Geo_string(std::wstring(cell->GetWString()));
      break;
    case YExcel::CellType::Other:
      text.clear();
      break;
  }
  text.trim(kTrimmed);
  return 1;
}
