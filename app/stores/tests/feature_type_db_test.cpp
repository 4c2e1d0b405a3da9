/*
 * Runs the feature type store against a real database file in a temporary program folder and reads
 * the result back with the sqlite3 tool, so what is checked is the stored bytes as well as the
 * answers. Constructing a store already creates the file with three built-in types, which the
 * tests then list, extend, replace, delete or damage from outside. One table holds a row per type,
 * and a further table named after the type holds its fields. Names and values are GBK in the rows,
 * while table names are read back as UTF-8. Database errors go to a shared message record, which
 * tells a refusal by the store itself from a failure inside SQLite.
 */
#include <stdlib.h>

#include <functional>

#include "settings_test_files.h"
#include "stores/feature_type_db.h"

namespace {

using namespace settings_test;

// Members other than the kind and the fields keep the defaults of FeatureTypeRec.
FeatureTypeRec Type(std::int32_t kind, std::vector<FieldDef> fields) {
  FeatureTypeRec record;
  record.LayerType = kind;
  record.fields = std::move(fields);
  return record;
}

// Without further arguments this is a character field (stored code 5) with an empty default value
// and an empty domain, so a test spells out just what it is about.
FieldDef Field(const wchar_t* name, const wchar_t* type = L"字符型", const wchar_t* value = L"",
               const wchar_t* domain = L"") {
  return {name, type, value, domain};
}

// Keeps order and duplicates, so one comparison shows a field that is lost, doubled or in the
// wrong place.
std::vector<Geo_string> FieldNames(const FeatureTypeRec& record) {
  std::vector<Geo_string> names;
  for (const FieldDef& field : record.fields) names.push_back(field.name);
  return names;
}

class FeatureTypeDBTest : public TempFolderTest {
 protected:
  // The messages outlive a test's store, so leftovers of an earlier test would otherwise be
  // counted here.
  void SetUp() override { Geo_ClearRecordedMessages(); }
  fs::path File() const { return folder / "feather_sys.fd"; }
  std::string Tables() const {
    // Ordering by rowid gives the order in which the tables were made, so a type written later
    // stands after the built-in ones.
    return SqliteRows(File(), "select name from sqlite_master where type='table' order by rowid");
  }
  std::string TypeRows() const {
    // The names are printed in hex to pin the stored GBK bytes: CFB5 CDB3 B5E3 is 系统点. Printed as
    // text, a change of encoding would be harder to see.
    return SqliteRows(File(), "select hex(featherName), featherType from FeatherType");
  }
  // A type's rows, texts as UTF-8.
  std::string FieldRows(const std::string& table) const {
    // The table name goes between double quotes as it is, so this helper fits names that have no
    // double quote themselves. A row prints as name, type code, default value and domain.
    return Utf8OfGbk(SqliteRows(File(), "select * from \"" + table + "\""));
  }
  // Everything a refused write must leave as it was.
  std::string Contents() const { return Tables() + TypeRows(); }
};

// The file is written by the constructor; Open then reports that the store is usable.
TEST_F(FeatureTypeDBTest, FirstConstructionWritesTheBuiltInTypes) {
  CFeatureTypeDB store;
  EXPECT_TRUE(store.Open());
  EXPECT_TRUE(store.IsReady());
  EXPECT_EQ(TypeRows(), "CFB5CDB3B5E3|1\nCFB5CDB3CFDF|3\nCFB5CDB3C3E6|4\n");
  EXPECT_EQ(Tables(), "FeatherType\n系统点\n系统线\n系统面\n");
  // In "编号|2|0|" the field 编号 has type code 2, default 0 and an empty domain. Lines have a length
  // field (101) more than points, and areas an area field (102) more than lines.
  const struct {
    const char* table;
    const char* rows;
  } cases[] = {
      {"系统点", "编号|2|0|\n名称|5||\n照片|100||\n日期|103||\n备注|5||\n"},
      {"系统线", "编号|2|0|\n名称|5||\n照片|100||\n长度|101||\n日期|103||\n备注|5||\n"},
      {"系统面", "编号|2|0|\n名称|5||\n照片|100||\n长度|101||\n面积|102||\n日期|103||\n备注|5||\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(FieldRows(c.table), c.rows) << c.table;
  // The sqlite3 tool prints NULL and empty text alike, so the rows above can't tell them apart.
  // This query proves that the domain is stored as text.
  EXPECT_EQ(SqliteRows(File(), "select count(*) from \"系统面\" where typeof(Domain) <> 'text'"),
            "0\n");
  EXPECT_TRUE(StoreMessages().empty());
}

TEST_F(FeatureTypeDBTest, LaterConstructionsOnlyOpenAndListInRowOrder) {
  { CFeatureTypeDB first; }
  // Taken after the first store is destroyed, so the file is complete and closed.
  const std::string bytes = ReadBytes(File());
  CFeatureTypeDB store;
  EXPECT_TRUE(store.Open());
  // Comparing the whole file also catches a rewrite of the same rows, which a query would not
  // show.
  EXPECT_EQ(ReadBytes(File()), bytes);

  EXPECT_EQ(store.DeleteFeatureType(L"系统面"), CFeatureTypeDB::kDone);
  // The list starts with one item to show that listing appends: 1 item kept plus the 2 types left
  // after the deletion makes 3.
  std::vector<LayerItem> list(1);
  list[0].name = L"已有";
  ASSERT_TRUE(store.ListFeatureTypes(list));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, L"已有");
  EXPECT_EQ(list[1].name, L"系统点");
  EXPECT_EQ(list[1].LayerType, FeatureKindPoint);
  EXPECT_EQ(FieldNames(list[1]),
            (std::vector<Geo_string>{L"编号", L"名称", L"照片", L"日期", L"备注"}));
  EXPECT_EQ(list[2].name, L"系统线");
  EXPECT_EQ(list[2].LayerType, FeatureKindLine);
  EXPECT_EQ(FieldNames(list[2]),
            (std::vector<Geo_string>{L"编号", L"名称", L"照片", L"长度", L"日期", L"备注"}));
  // The stored codes come back as type names: 2 as 整型 here, and 101 as 长度型 for the fourth field.
  EXPECT_EQ(list[2].fields[0].typeName, L"整型");
  EXPECT_EQ(list[2].fields[0].defaultValue, L"0");
  EXPECT_EQ(list[2].fields[3].typeName, L"长度型");
  EXPECT_TRUE(StoreMessages().empty());
}

// The store a storage card holds under other letters is opened, not
// shadowed by a new empty file of the program's spelling.
TEST_F(FeatureTypeDBTest, AStoreInOtherLettersIsTheStore) {
  { CFeatureTypeDB first; }
  const fs::path upper = folder / "FEATHER_SYS.FD";
  fs::rename(File(), upper);
  {
    // The inner scope ends the store before the folder and the renamed file are looked at. The
    // deletion proves that the built-in types of that very file were found, since a new file would
    // still have all three.
    CFeatureTypeDB store;
    ASSERT_TRUE(store.Open());
    EXPECT_EQ(store.DeleteFeatureType(L"系统面"), CFeatureTypeDB::kDone);
  }
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_EQ(SqliteRows(upper, "select hex(featherName), featherType from FeatherType"),
            "CFB5CDB3B5E3|1\nCFB5CDB3CFDF|3\n");
  EXPECT_TRUE(StoreMessages().empty());
}

// Files that are not a usable store are neither repaired nor changed.
TEST_F(FeatureTypeDBTest, ForeignFilesStayUnusableAndUnchanged) {
  // A recorded message consists of the SQLite result name, its number in brackets and the error
  // text.
  const std::wstring notADatabase = L"SQLITE_NOTADB[26]: file is not a database";
  // SQLite opens another program's database without complaint, and takes an empty file for an
  // empty database, so Open fails there without a message. The missing table is reported when a
  // type is added. Bytes that are no database are reported both times.
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::vector<std::wstring> openMessages;
    std::wstring writeMessage;  // what AddFeatureType meets
  } cases[] = {
      {"another program's database",
       [](const fs::path& file) {
         SqliteRows(file, "create table other(x); insert into other values(1)");
       },
       {},
       L"SQLITE_ERROR[1]: no such table: FeatherType"},
      {"not a database",
       [](const fs::path& file) { WriteBytes(file, std::string(2048, 'x')); },
       {notADatabase},
       notADatabase},
      {"empty file",
       [](const fs::path& file) { WriteBytes(file, ""); },
       {},
       L"SQLITE_ERROR[1]: no such table: FeatherType"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the file of the previous case; in the first round there is none, which fs::remove
    // accepts.
    fs::remove(File());
    c.make(File());
    const std::string bytes = ReadBytes(File());
    CFeatureTypeDB store;
    EXPECT_FALSE(store.Open());
    EXPECT_FALSE(store.IsReady());
    // Reading the messages also empties the record, so the later checks see just what was added
    // since this line.
    EXPECT_EQ(StoreMessages(), c.openMessages);

    std::vector<LayerItem> list;
    FeatureTypeRec record;
    // These calls fail quietly on an unusable store. HasAllTypes answers false even for an empty
    // list of names, which a usable store answers with true.
    EXPECT_FALSE(store.ListFeatureTypes(list));
    EXPECT_FALSE(store.GetFeatureType(L"系统点", record));
    EXPECT_EQ(store.DeleteFeatureType(L"系统点"), CFeatureTypeDB::kFailed);
    EXPECT_FALSE(store.HasAllTypes({}));
    EXPECT_EQ(store.AddField(L"系统点", Field(L"名称")), CFeatureTypeDB::kFailed);
    EXPECT_EQ(store.ReplaceFeatureType(L"系统点", Type(1, {})), CFeatureTypeDB::kFailed);
    EXPECT_EQ(StoreMessages(), std::vector<std::wstring>{});

    // Adding a type does reach the database, so this failure leaves one message, unlike the calls
    // above.
    EXPECT_EQ(store.AddFeatureType(L"河流", Type(3, {Field(L"名称")})), CFeatureTypeDB::kFailed);
    EXPECT_EQ(StoreMessages(), std::vector<std::wstring>{c.writeMessage});
    // A failed read must leave the caller's list and record as they were, and the last check shows
    // that the failed write did not touch the file.
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(record.fields.empty());
    EXPECT_EQ(ReadBytes(File()), bytes);
  }
}

TEST_F(FeatureTypeDBTest, MissingProgramFolderLeavesTheStoreUnusable) {
  const fs::path missing = folder / "none";
  // Must come before the store is constructed, because the constructor already looks for the file
  // in the program folder.
  setenv("OMBRIX_PROGRAM_DIR", missing.c_str(), 1);
  const std::wstring cantOpen = L"SQLITE_CANTOPEN[14]: unable to open database file";
  CFeatureTypeDB store;
  EXPECT_FALSE(store.Open());
  // Construction and Open together leave a single message, not one for each.
  EXPECT_EQ(StoreMessages(), std::vector<std::wstring>{cantOpen});
  FeatureTypeRec record;
  std::vector<LayerItem> list;
  // Adding a type and reading fields each try to open the file again, hence two messages, while
  // listing and HasAllTypes add none.
  EXPECT_EQ(store.AddFeatureType(L"河流", Type(3, {})), CFeatureTypeDB::kFailed);
  EXPECT_FALSE(store.ReadFields(L"系统点", record));
  EXPECT_EQ(StoreMessages(), (std::vector<std::wstring>{cantOpen, cantOpen}));
  EXPECT_FALSE(store.ListFeatureTypes(list));
  EXPECT_FALSE(store.HasAllTypes({}));
  EXPECT_TRUE(StoreMessages().empty());
  // The store does not create the missing program folder.
  EXPECT_FALSE(fs::exists(missing));
}

// Refused types leave no table and no row, and are no database error.
TEST_F(FeatureTypeDBTest, RefusedTypesWriteNothing) {
  CFeatureTypeDB store;
  const std::string before = Contents();
  // 한 has no GBK code, so it is refused as a type name, field name, default value or domain. A
  // repeated field name is refused even when the two fields are not adjacent and differ in type.
  // The digit rule holds for a type without fields too.
  const struct {
    const wchar_t* name;
    FeatureTypeRec record;
    int result;
  } cases[] = {
      {L"", Type(1, {Field(L"名称")}), CFeatureTypeDB::kFailed},
      {L"1abc", Type(1, {Field(L"名称")}), CFeatureTypeDB::kLeadingDigit},
      {L"9号线", Type(3, {}), CFeatureTypeDB::kLeadingDigit},
      {L"系统点", Type(1, {Field(L"名称")}), CFeatureTypeDB::kExists},
      {L"重复", Type(1, {Field(L"编号"), Field(L"名称"), Field(L"编号", L"整型")}),
       CFeatureTypeDB::kExists},
      {L"한국", Type(1, {Field(L"名称")}), CFeatureTypeDB::kFailed},
      {L"字段名", Type(1, {Field(L"名称"), Field(L"한")}), CFeatureTypeDB::kFailed},
      {L"缺省值", Type(1, {Field(L"名称", L"字符型", L"한")}), CFeatureTypeDB::kFailed},
      {L"值域", Type(1, {Field(L"名称", L"字符型", L"", L"甲,한")}), CFeatureTypeDB::kFailed},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(store.AddFeatureType(cases[i].name, cases[i].record), cases[i].result) << i;
    // Checked after each case, so the failing index names the case that wrote something.
    EXPECT_EQ(Contents(), before) << i;
  }
  EXPECT_TRUE(StoreMessages().empty());
  // The name 重复 was refused above because of its fields; it must still be free once the fields are
  // in order. After that even a type without fields is refused under it.
  EXPECT_EQ(store.AddFeatureType(L"重复", Type(1, {Field(L"编号"), Field(L"名称")})),
            CFeatureTypeDB::kDone);
  EXPECT_EQ(store.AddFeatureType(L"重复", Type(1, {})), CFeatureTypeDB::kExists);
}

// A database error halfway through a type rolls back what was written.
TEST_F(FeatureTypeDBTest, DatabaseErrorHalfwayLeavesNothing) {
  { CFeatureTypeDB first; }
  // The trigger refuses the type row of any line type (kind 3), so an operation fails inside
  // SQLite after passing the store's own checks. It is made from outside, once the built-in types
  // are in.
  SqliteRows(File(),
             "create trigger no_lines before insert on FeatherType when new.featherType = 3 "
             "begin select raise(abort, '不收线类型'); end");
  const std::string before = Contents();
  CFeatureTypeDB store;
  EXPECT_EQ(store.AddFeatureType(L"河流", Type(3, {Field(L"名称")})), CFeatureTypeDB::kFailed);
  // Replacing takes the old type away before the new one stands, so the rollback has to bring back
  // 系统线 as well.
  EXPECT_EQ(store.ReplaceFeatureType(L"系统线", Type(3, {Field(L"名称")})),
            CFeatureTypeDB::kFailed);
  // One message per failed call. SQLite reports raise(abort) as constraint error 19 with the
  // trigger's own text.
  EXPECT_EQ(StoreMessages(), std::vector<std::wstring>(2, L"SQLITE_CONSTRAINT[19]: 不收线类型"));
  EXPECT_EQ(Contents(), before);
  // Contents does not show the rows of a type's table, so the six original fields are counted
  // here.
  FeatureTypeRec line;
  ASSERT_TRUE(store.GetFeatureType(L"系统线", line));
  EXPECT_EQ(line.fields.size(), 6u);
}

TEST_F(FeatureTypeDBTest, ReplaceKeepsTheOldTypeUnlessItSucceeds) {
  CFeatureTypeDB store;
  ASSERT_EQ(store.AddFeatureType(
                L"河流", Type(3, {Field(L"名称"), Field(L"宽度", L"浮点型", L"1.5", L"1.5,2")})),
            CFeatureTypeDB::kDone);
  const std::vector<Geo_string> old{L"名称", L"宽度"};
  // The cases run in order on one store. The first three are refused and must leave the two old
  // fields; the last succeeds and swaps them for new ones.
  const struct {
    const wchar_t* name;
    FeatureTypeRec record;
    int result;
    std::vector<Geo_string> fields;  // of "河流" afterwards
  } cases[] = {
      {L"河流", Type(3, {Field(L"甲"), Field(L"乙"), Field(L"甲")}), CFeatureTypeDB::kExists, old},
      {L"河流", Type(3, {Field(L"한")}), CFeatureTypeDB::kFailed, old},
      {L"", Type(3, {}), CFeatureTypeDB::kFailed, old},
      {L"河流",
       Type(3, {Field(L"编号", L"整型", L"0"), Field(L"长度", L"长度型")}),
       CFeatureTypeDB::kDone,
       {L"编号", L"长度"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(store.ReplaceFeatureType(c.name, c.record), c.result);
    // A fresh record per round is needed because GetFeatureType appends fields to what the record
    // already holds.
    FeatureTypeRec record;
    ASSERT_TRUE(store.GetFeatureType(L"河流", record));
    EXPECT_EQ(record.LayerType, FeatureKindLine);
    EXPECT_EQ(FieldNames(record), c.fields);
  }
  // The two line types are 系统线 and 河流, so the replacement left no second row for 河流.
  EXPECT_EQ(SqliteRows(File(), "select count(*) from FeatherType where featherType = 3"), "2\n");
  // Shows that the old fields are gone from the table itself: 名称 and 宽度 are no longer among its
  // rows.
  EXPECT_EQ(FieldRows("河流"), "编号|2|0|\n长度|101||\n");
  EXPECT_TRUE(StoreMessages().empty());
}

TEST_F(FeatureTypeDBTest, QuotesAndStatementTextStayInTheirValues) {
  CFeatureTypeDB store;
  // Both kinds of quote occur in the type name, the field name and the values, since SQL ends text
  // at a single quote and a quoted name at a double quote.
  const Geo_string quoted = L"他's \"引号\"";
  const FieldDef field = Field(L"a'b\"c", L"字符型", L"'x'", L"\"1\",'2'");
  ASSERT_EQ(store.AddFeatureType(quoted, Type(4, {field})), CFeatureTypeDB::kDone);
  FeatureTypeRec record;
  ASSERT_TRUE(store.GetFeatureType(quoted, record));
  ASSERT_EQ(record.fields.size(), 1u);
  EXPECT_EQ(record.fields[0].name, field.name);
  EXPECT_EQ(record.fields[0].defaultValue, field.defaultValue);
  EXPECT_EQ(record.fields[0].domain, field.domain);
  // The search for an existing field must compare the name with its quotes intact, or the
  // duplicate would be let in.
  EXPECT_EQ(store.AddField(quoted, Field(L"a'b\"c")), CFeatureTypeDB::kExists);

  // Put unescaped between double quotes, this name would end the identifier and drop the type
  // table as a second statement. It has to arrive as one odd table name.
  const Geo_string attack = L"a\"; drop table FeatherType; --";
  ASSERT_EQ(store.AddFeatureType(attack, Type(1, {Field(L"名称")})), CFeatureTypeDB::kDone);
  EXPECT_EQ(
      Tables(),
      "FeatherType\n系统点\n系统线\n系统面\n他's \"引号\"\na\"; drop table FeatherType; --\n");
  EXPECT_TRUE(store.HasAllTypes({quoted, attack}));
  std::vector<LayerItem> list;
  ASSERT_TRUE(store.ListFeatureTypes(list));
  // Three built-in types and the two added here, in the order they were added.
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[3].name, quoted);
  EXPECT_EQ(list[4].name, attack);
  EXPECT_EQ(store.DeleteFeatureType(attack), CFeatureTypeDB::kDone);
  // The deletion took one row of five; that the query works at all shows FeatherType still exists.
  EXPECT_EQ(SqliteRows(File(), "select count(*) from FeatherType"), "4\n");
  EXPECT_TRUE(StoreMessages().empty());
}

TEST_F(FeatureTypeDBTest, FieldTypeNamesAndCodes) {
  const struct {
    const wchar_t* name;
    std::int32_t code;
  } pairs[] = {
      {L"整型", 2},     {L"浮点型", 4},   {L"字符型", 5},   {L"照片型", 100},
      {L"长度型", 101}, {L"面积型", 102}, {L"日期型", 103},
  };
  for (const auto& p : pairs) {
    EXPECT_EQ(CFeatureTypeDB::TypeCodeOf(p.name), p.code);
    EXPECT_EQ(CFeatureTypeDB::TypeNameOf(p.code), p.name);
  }
  // The two fallbacks differ: an unknown name becomes code 2 (整型), while an unknown code becomes
  // 字符型. So 文本型 does not survive a round trip but returns as 整型.
  EXPECT_EQ(CFeatureTypeDB::TypeCodeOf(L"文本型"), 2);
  EXPECT_EQ(CFeatureTypeDB::TypeCodeOf(L""), 2);
  for (const std::int32_t code : {0, 1, 3, 99, 104, -2})
    EXPECT_EQ(CFeatureTypeDB::TypeNameOf(code), L"字符型") << code;

  CFeatureTypeDB store;
  ASSERT_EQ(store.AddFeatureType(L"编码", Type(1, {Field(L"甲", L"文本型")})),
            CFeatureTypeDB::kDone);
  // Puts rows into the table that the store itself would not write: an unknown type code and a row
  // of nulls.
  SqliteRows(File(), "insert into \"编码\" values('b', 99, '', ''), ('c', null, null, null)");
  // The third line is empty because the tool prints NULL as nothing.
  EXPECT_EQ(SqliteRows(File(), "select FieldType from \"编码\""), "2\n99\n\n");
  FeatureTypeRec record;
  ASSERT_TRUE(store.ReadFields(L"编码", record));
  ASSERT_EQ(record.fields.size(), 3u);
  EXPECT_EQ(record.fields[0].typeName, L"整型");
  // Code 99 and a null code both read as 字符型, and null texts read as empty ones, so such rows
  // don't make the whole type unreadable.
  EXPECT_EQ(record.fields[1].typeName, L"字符型");
  EXPECT_EQ(record.fields[2].typeName, L"字符型");
  EXPECT_EQ(record.fields[2].defaultValue, L"");
  EXPECT_EQ(record.fields[2].domain, L"");
}

TEST_F(FeatureTypeDBTest, TypeWhoseTableIsGone) {
  CFeatureTypeDB store;
  ASSERT_EQ(store.AddFeatureType(L"道路", Type(3, {Field(L"名称")})), CFeatureTypeDB::kDone);
  // Removes the field table behind the store's back and leaves the type's row in FeatherType.
  SqliteRows(File(), "drop table \"道路\"");
  // Answers done because there is no table to drop, but the row stays, as the query below shows:
  // the three built-in types have rowids 1 to 3, so 道路 is 4. A name without a GBK form counts as
  // done too.
  EXPECT_EQ(store.DeleteFeatureType(L"道路"), CFeatureTypeDB::kDone);
  EXPECT_EQ(store.DeleteFeatureType(L"한국"), CFeatureTypeDB::kDone);
  EXPECT_EQ(Utf8OfGbk(SqliteRows(File(), "select featherName from FeatherType where rowid = 4")),
            "道路\n");
  // The calls differ on a row without its table: HasAllTypes and ReadFields answer false,
  // GetFeatureType succeeds with the kind and no fields, and the listing skips the type.
  EXPECT_FALSE(store.HasAllTypes({L"道路"}));
  FeatureTypeRec record;
  EXPECT_FALSE(store.ReadFields(L"道路", record));
  ASSERT_TRUE(store.GetFeatureType(L"道路", record));
  EXPECT_EQ(record.LayerType, FeatureKindLine);
  EXPECT_TRUE(record.fields.empty());
  std::vector<LayerItem> list;
  ASSERT_TRUE(store.ListFeatureTypes(list));
  EXPECT_EQ(list.size(), 3u);

  EXPECT_EQ(store.DeleteFeatureType(L"系统线"), CFeatureTypeDB::kDone);
  EXPECT_EQ(Tables(), "FeatherType\n系统点\n系统面\n");
  // Four rows less 系统线 makes three; the row of 道路 is still among them.
  EXPECT_EQ(SqliteRows(File(), "select count(*) from FeatherType"), "3\n");
  EXPECT_TRUE(StoreMessages().empty());
}

TEST_F(FeatureTypeDBTest, GetFeatureTypeAppendsAndLeavesUnknownNamesAlone) {
  CFeatureTypeDB store;
  // Kind 9 is none of the built-in kinds, so a kind overwritten by mistake would show.
  FeatureTypeRec record = Type(9, {Field(L"原有")});
  record.LayerVisible = 1;
  for (const wchar_t* unknown : {L"无此类型", L"한국", L""}) {
    // An unknown name is a success that changes nothing, so a caller can't learn from the answer
    // whether the type exists.
    ASSERT_TRUE(store.GetFeatureType(unknown, record));
    EXPECT_EQ(record.LayerType, 9);
    EXPECT_EQ(FieldNames(record), std::vector<Geo_string>{L"原有"});
  }
  // For a known type the kind is overwritten, the fields are added behind those already there, and
  // LayerVisible is left alone.
  ASSERT_TRUE(store.GetFeatureType(L"系统点", record));
  EXPECT_EQ(record.LayerType, FeatureKindPoint);
  EXPECT_EQ(record.LayerVisible, 1);
  EXPECT_EQ(FieldNames(record),
            (std::vector<Geo_string>{L"原有", L"编号", L"名称", L"照片", L"日期", L"备注"}));
}

TEST_F(FeatureTypeDBTest, HasAllTypes) {
  CFeatureTypeDB store;
  // No names at all count as all present. A name without a GBK form and an empty name count as
  // missing.
  const struct {
    std::vector<Geo_string> names;
    bool all;
  } cases[] = {
      {{}, true},
      {{L"系统点", L"系统线", L"系统面"}, true},
      {{L"系统点", L"无此类型"}, false},
      {{L"한국"}, false},
      {{L""}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(store.HasAllTypes(c.names), c.all) << c.names.size();
}

TEST_F(FeatureTypeDBTest, AddFieldAppendsANewNameOnly) {
  CFeatureTypeDB store;
  // The cases share one store, so 高度 from the second stays in the table and appears in the rows at
  // the end.
  const struct {
    const wchar_t* type;
    FieldDef field;
    int result;
  } cases[] = {
      {L"系统点", Field(L"备注"), CFeatureTypeDB::kExists},
      {L"系统点", Field(L"高度", L"浮点型", L"1.5", L"1.5,2"), CFeatureTypeDB::kDone},
      {L"系统点", Field(L"한"), CFeatureTypeDB::kFailed},
      {L"系统点", Field(L"乙", L"字符型", L"", L"한"), CFeatureTypeDB::kFailed},
      {L"한국", Field(L"名称"), CFeatureTypeDB::kFailed},
  };
  for (const auto& c : cases) EXPECT_EQ(store.AddField(c.type, c.field), c.result);
  EXPECT_TRUE(StoreMessages().empty());
  // This name can be written in GBK, so the request gets as far as SQLite and leaves a message; 한국
  // above was refused without one.
  EXPECT_EQ(store.AddField(L"无此类型", Field(L"名称")), CFeatureTypeDB::kFailed);
  EXPECT_EQ(StoreMessages(),
            std::vector<std::wstring>{L"SQLITE_ERROR[1]: no such table: 无此类型"});
  // The new field stands last with code 4, and the comma inside its domain is kept. None of the
  // refused fields left a row.
  EXPECT_EQ(FieldRows("系统点"),
            "编号|2|0|\n名称|5||\n照片|100||\n日期|103||\n备注|5||\n高度|4|1.5|1.5,2\n");
}

}  // namespace
