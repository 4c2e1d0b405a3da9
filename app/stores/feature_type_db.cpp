// The data dictionary database "feather_sys.fd":
//
//   FeatherType(featherName text, featherType int)
//       one row per feature type: its name and its FeatureKind.
//   one table per type, named after it:
//       (FieldName text, FieldType int, DefaultValue text, Domain text)
//       one row per field, in field order (the order of insertion);
//       FieldType is the field type's code (field_type.h), Domain the
//       allowed values joined by ",".
//
// No key, index or uniqueness constraint: the operations look for an
// existing name before they write. A type's table is named by the UTF-8
// form of its name; every text value (featherName, FieldName,
// DefaultValue, Domain) is kept as the bytes of the system code page
// (GBK), as the files already written hold them. A name or value without
// a GBK form is refused rather than stored altered.

#include "stores/feature_type_db.h"

#include <algorithm>
#include <optional>

#include "geo_path.h"
#include "settings/field_type.h"
#include "settings/find_file_in_folder.h"
#include "settings/xml_file.h"
#include "stores/cpp_sqlite3_transaction.h"
#include "stores/store_operation.h"

namespace {

const wchar_t kFileName[] = L"feather_sys.fd";
const char kTypeTable[] = "FeatherType";

// The fields of the built-in type of `kind`: each of these whose type the
// kind is offered, in this order.
std::vector<FieldDef> BuiltInFields(FeatureKind kind) {
  const FieldDef fields[] = {
      FieldOfType(L"编号", FieldType::Integer, L"0"), FieldOfType(L"名称", FieldType::Text),
      FieldOfType(L"照片", FieldType::Photo),         FieldOfType(L"长度", FieldType::Length),
      FieldOfType(L"面积", FieldType::Area),          FieldOfType(L"日期", FieldType::Date),
      FieldOfType(L"备注", FieldType::Text),
  };
  std::vector<FieldDef> offered;
  for (const FieldDef& field : fields)
    if (FieldTypeNamed(field.typeName).kinds & FeatureKindBit(kind)) offered.push_back(field);
  return offered;
}

// A type's name as its row holds it and as its table is named.
struct TypeTable {
  explicit TypeTable(const std::string& codePageName)
      : stored(codePageName), name(Geo_GB2312ToUTF8(codePageName)) {
    identifier.push_back('"');
    for (const char c : name) {
      identifier.push_back(c);
      if (c == '"') identifier.push_back('"');
    }
    identifier.push_back('"');
  }

  std::string stored;      // featherName: code-page bytes
  std::string name;        // the table's name, UTF-8
  std::string identifier;  // the name in double quotes, inner quotes doubled
};

// Nothing when the name has no code-page form: no type of that name can
// have been stored.
std::optional<TypeTable> TableOf(const Geo_string& name) {
  std::string bytes;
  if (!XmlToCodePage(name, bytes)) return std::nullopt;
  return TypeTable(bytes);
}

// A field as its row holds it.
struct StoredField {
  std::string name;  // code-page bytes, like the two texts below
  std::int64_t code = 0;
  std::string defaultValue;
  std::string domain;
};

// False when a text has no code-page form.
bool ToStoredField(const FieldDef& field, StoredField& stored) {
  stored.code = CFeatureTypeDB::TypeCodeOf(field.typeName);
  return XmlToCodePage(field.name, stored.name) &&
         XmlToCodePage(field.defaultValue, stored.defaultValue) &&
         XmlToCodePage(field.domain, stored.domain);
}

// A new type, checked and ready to write.
struct NewType {
  std::optional<TypeTable> table;
  std::int64_t kind = 0;
  std::vector<StoredField> fields;
};

// The refusals that need no database; kDone when the type may be written.
int CheckNewType(const Geo_string& name, const FeatureTypeRec& record, NewType& type) {
  if (name.empty()) return CFeatureTypeDB::kFailed;
  type.table = TableOf(name);
  if (!type.table) return CFeatureTypeDB::kFailed;
  const char first = type.table->stored.front();
  if (first >= '0' && first <= '9') return CFeatureTypeDB::kLeadingDigit;
  type.kind = record.LayerType;
  for (const FieldDef& field : record.fields) {
    StoredField stored;
    if (!ToStoredField(field, stored)) return CFeatureTypeDB::kFailed;
    type.fields.push_back(std::move(stored));
  }
  for (auto field = record.fields.begin(); field != record.fields.end(); ++field) {
    const auto sameName = [&](const FieldDef& other) { return other.name == field->name; };
    if (std::any_of(record.fields.begin(), field, sameName)) return CFeatureTypeDB::kExists;
  }
  return CFeatureTypeDB::kDone;
}

void InsertField(CppSQLite3DB& db, const TypeTable& table, const StoredField& field) {
  db.execDML("insert into " + table.identifier +
                 "(FieldName,FieldType,DefaultValue,Domain) values(?,?,?,?)",
             {field.name, field.code, field.defaultValue, field.domain});
}

void WriteType(CppSQLite3DB& db, const NewType& type) {
  const TypeTable& table = *type.table;
  db.execDML("create table " + table.identifier +
             "(FieldName text,FieldType int,DefaultValue text,Domain text)");
  db.execDML("insert into FeatherType(featherName,featherType) values(?,?)",
             {table.stored, type.kind});
  for (const StoredField& field : type.fields) InsertField(db, table, field);
}

// A type without a table is left alone, its row included.
void DropType(CppSQLite3DB& db, const TypeTable& table) {
  if (!db.tableExists(table.name)) return;
  db.execDML("drop table " + table.identifier);
  db.execDML("delete from FeatherType where featherName=?", {table.stored});
}

void AppendFields(CppSQLite3DB& db, const TypeTable& table, FeatureTypeRec& record) {
  for (CppSQLite3Query row =
           db.execQuery("select FieldName,FieldType,DefaultValue,Domain from " + table.identifier);
       !row.eof(); row.nextRow()) {
    record.fields.push_back({Geo_string(row.getStringField(0)),
                             CFeatureTypeDB::TypeNameOf(row.getIntField(1)),
                             Geo_string(row.getStringField(2)), Geo_string(row.getStringField(3))});
  }
}

}  // namespace

CFeatureTypeDB::CFeatureTypeDB() : m_path(Geo_JoinPath(Geo_GetProgramFolder(), kFileName)) {
  Open();
}

bool CFeatureTypeDB::Open() {
  if (m_openTried) return m_open;
  m_openTried = true;
  // A store the card holds under another letter case is that store.
  const std::optional<Geo_string> existing = FindFileInFolder(m_path);
  const bool existed = existing.has_value();
  if (existed) m_path = *existing;
  m_open = StoreOperation(false, [&] {
    m_db.open(m_path);
    return true;
  });
  if (!m_open) return false;
  // A file without the type table is left as it is, unusable.
  m_open = existed ? IsReady() : CreateTypeTable() && CreateSystemTypes();
  return m_open;
}

bool CFeatureTypeDB::Usable() { return m_open && m_db.tableExists(kTypeTable); }

bool CFeatureTypeDB::IsReady() {
  return StoreOperation(false, [&] { return Usable(); });
}

bool CFeatureTypeDB::CreateTypeTable() {
  if (!m_open) return false;
  return StoreOperation(false, [&] {
    if (m_db.tableExists(kTypeTable)) m_db.execDML("drop table 'FeatherType'");
    m_db.execDML("create table FeatherType(featherName text,featherType int)");
    return true;
  });
}

bool CFeatureTypeDB::CreateSystemTypes() {
  for (const FeatureKindRow& kind : kFeatureKinds) {
    if (!kind.builtInType) continue;
    FeatureTypeRec record;
    record.LayerType = kind.kind;
    record.fields = BuiltInFields(kind.kind);
    if (AddFeatureType(kind.builtInType, record) != kDone) return false;
  }
  return true;
}

std::int32_t CFeatureTypeDB::TypeCodeOf(const Geo_string& typeName) {
  const FieldTypeRow* row = FindFieldType(typeName);
  return (row ? *row : FieldTypeRowOf(FieldType::Integer)).code;
}

Geo_string CFeatureTypeDB::TypeNameOf(std::int32_t code) {
  const FieldTypeRow* row = FindFieldTypeByCode(code);
  return (row ? *row : FieldTypeRowOf(FieldType::Text)).name;
}

int CFeatureTypeDB::AddFeatureType(const Geo_string& name, const FeatureTypeRec& record) {
  NewType type;
  if (const int refused = CheckNewType(name, record, type); refused != kDone) return refused;
  return StoreOperation<int>(kFailed, [&] {
    CppSQLite3Transaction transaction(m_db);
    if (m_db.tableExists(type.table->name)) return kExists;
    WriteType(m_db, type);
    transaction.commit();
    return kDone;
  });
}

int CFeatureTypeDB::ReplaceFeatureType(const Geo_string& name, const FeatureTypeRec& record) {
  NewType type;
  if (const int refused = CheckNewType(name, record, type); refused != kDone) return refused;
  return StoreOperation<int>(kFailed, [&] {
    if (!Usable()) return kFailed;
    CppSQLite3Transaction transaction(m_db);
    DropType(m_db, *type.table);
    WriteType(m_db, type);
    transaction.commit();
    return kDone;
  });
}

int CFeatureTypeDB::AddField(const Geo_string& typeName, const FieldDef& field) {
  if (!m_open) return kFailed;
  const std::optional<TypeTable> table = TableOf(typeName);
  StoredField stored;
  if (!table || !ToStoredField(field, stored)) return kFailed;
  return StoreOperation<int>(kFailed, [&] {
    const std::string select = "select FieldName from " + table->identifier + " where FieldName=?";
    if (!m_db.execQuery(select, {stored.name}).eof()) return kExists;
    InsertField(m_db, *table, stored);
    return kDone;
  });
}

int CFeatureTypeDB::DeleteFeatureType(const Geo_string& name) {
  return StoreOperation<int>(kFailed, [&] {
    if (!Usable()) return kFailed;
    if (const std::optional<TypeTable> table = TableOf(name)) DropType(m_db, *table);
    return kDone;
  });
}

bool CFeatureTypeDB::HasAllTypes(const std::vector<Geo_string>& names) {
  if (!m_open) return false;
  return StoreOperation(false, [&] {
    return std::all_of(names.begin(), names.end(), [&](const Geo_string& name) {
      const std::optional<TypeTable> table = TableOf(name);
      return table && m_db.tableExists(table->name);
    });
  });
}

bool CFeatureTypeDB::ReadFields(const Geo_string& typeName, FeatureTypeRec& record) {
  return StoreOperation(false, [&] {
    const std::optional<TypeTable> table = TableOf(typeName);
    if (!table || !m_db.tableExists(table->name)) return false;
    AppendFields(m_db, *table, record);
    return true;
  });
}

bool CFeatureTypeDB::GetFeatureType(const Geo_string& name, FeatureTypeRec& record) {
  return StoreOperation(false, [&] {
    if (!Usable()) return false;
    const std::optional<TypeTable> table = TableOf(name);
    if (!table) return true;
    // Filled aside, so that an error halfway leaves the record as it was.
    FeatureTypeRec found = record;
    for (CppSQLite3Query row =
             m_db.execQuery("select featherName,featherType from FeatherType where featherName=?",
                            {table->stored});
         !row.eof(); row.nextRow()) {
      found.LayerType = row.getIntField(1);
      if (m_db.tableExists(table->name)) AppendFields(m_db, *table, found);
    }
    record = std::move(found);
    return true;
  });
}

bool CFeatureTypeDB::ListFeatureTypes(std::vector<LayerItem>& list) {
  return StoreOperation(false, [&] {
    if (!Usable()) return false;
    std::vector<LayerItem> found;
    for (CppSQLite3Query row = m_db.execQuery("select featherName,featherType from FeatherType");
         !row.eof(); row.nextRow()) {
      const TypeTable table(row.getStringField(0));
      if (!m_db.tableExists(table.name)) continue;
      LayerItem item;
      item.name = Geo_string(table.stored);
      item.LayerType = row.getIntField(1);
      AppendFields(m_db, table, item);
      found.push_back(std::move(item));
    }
    list.insert(list.end(), found.begin(), found.end());
    return true;
  });
}
