#pragma once
// The program-wide data dictionary: the feature types from which new
// projects make their work layers, each a name, a geometry kind and an
// ordered list of fields, kept in "feather_sys.fd" in the program folder.
//
// Every user opens its own instance for one dialog or operation; the
// instance's destruction closes the database. No operation throws: a
// database error is shown in a message box and answered with the
// operation's failure value. No statement stays open between operations.

#include <cstdint>
#include <vector>

#include "geo_string.h"
#include "settings/field_records.h"
#include "stores/cpp_sqlite3_db.h"

class CFeatureTypeDB {
 public:
  // Results of the operations that answer a number.
  enum Result : int {
    kDone = 0,
    kExists = 1,        // a type of that name, or a field of that name, is there already
    kFailed = 3,        // empty name or text without a code-page form, not open, database error
    kLeadingDigit = 5,  // the type name begins with a digit
  };

  // Opens the store (Open).
  CFeatureTypeDB();

  // Opens the database, making it with the built-in types when the file
  // is missing. True when the store is usable. Runs once: later calls
  // answer as the first did.
  bool Open();
  // Open, with the type table present.
  bool IsReady();
  // Drops the type table when there is one and makes it empty.
  bool CreateTypeTable();
  // Adds the built-in type of each kind that has one, with every standard
  // field its kind is offered; false at the first that fails.
  bool CreateSystemTypes();

  // A field type's code; the integer's for a name outside the table.
  static std::int32_t TypeCodeOf(const Geo_string& typeName);
  // A field type's name; the text's for a code outside the table.
  static Geo_string TypeNameOf(std::int32_t code);

  // A new type of the record's kind and fields, written whole or not at
  // all. kExists also for a field name given twice. Runs even when the
  // store is not usable, and fails there on the database.
  int AddFeatureType(const Geo_string& name, const FeatureTypeRec& record);
  // The type removed and added again with the record, in one transaction:
  // AddFeatureType's results, and the old type left as it was on any
  // result but kDone.
  int ReplaceFeatureType(const Geo_string& name, const FeatureTypeRec& record);
  // Appends a field to a type's table.
  int AddField(const Geo_string& typeName, const FieldDef& field);
  // kDone also when the type has no table (its row then stays).
  int DeleteFeatureType(const Geo_string& name);
  // Whether every name has its table; true for no names.
  bool HasAllTypes(const std::vector<Geo_string>& names);
  // Appends the type's fields to the record; false when it has no table.
  // Runs even when the store is not usable.
  bool ReadFields(const Geo_string& typeName, FeatureTypeRec& record);
  // Sets the record's kind and appends the fields of the type of that
  // name. True when the store is usable, also when no type has the name
  // (the record is then unchanged).
  bool GetFeatureType(const Geo_string& name, FeatureTypeRec& record);
  // Appends every type that has its table, in stored order, with its kind
  // and fields.
  bool ListFeatureTypes(std::vector<LayerItem>& list);

 private:
  // Open, with the type table present; throws CppSQLite3Exception.
  bool Usable();

  Geo_string m_path;         // the database file
  bool m_openTried = false;  // Open has run
  bool m_open = false;       // the store is usable
  CppSQLite3DB m_db;         // the connection
};
