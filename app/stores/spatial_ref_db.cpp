// The coordinate-system database "spatialRef.sp":
//
//   SpatialRefTable(name text, SptialValue text, RefPara text)
//       one row per coordinate system: its name, its SpatialValue text
//       (the column is spelled so in every file written) and its RefPara
//       text, all three as the bytes of the system code page (GBK).
//
// No key, index or constraint: names are kept unique by AddSpatialRef's
// look-up. The texts are never parsed here.

#include "stores/spatial_ref_db.h"

#include "settings/xml_file.h"
#include "stores/store_operation.h"
#include "stores/store_table.h"

namespace {

const char kTable[] = "SpatialRefTable";

// Texts that the code page cannot hold match no stored row and are never
// written: stored, they would read back altered.
bool CodePageTexts(const Geo_string& name, const Geo_string& spatialValue,
                   const Geo_string& refPara, std::string& nameBytes, std::string& valueBytes,
                   std::string& paraBytes) {
  return XmlToCodePage(name, nameBytes) && XmlToCodePage(spatialValue, valueBytes) &&
         XmlToCodePage(refPara, paraBytes);
}

bool HasName(CppSQLite3DB& db, const std::string& name) {
  return db.execQuery("select count(*) from SpatialRefTable where name=?", {name}).getIntField(0) >
         0;
}

}  // namespace

CSpatialRefDB::CSpatialRefDB() { Open(); }

bool CSpatialRefDB::Open() {
  m_open = OpenSpatialRefs() && OpenControlPoints();
  return m_open;
}

bool CSpatialRefDB::OpenSpatialRefs() {
  return QuietStoreOperation(false, [&] {
    OpenStoreTable(m_spatialRefs, L"spatialRef.sp", kTable,
                   "create table SpatialRefTable(name text,SptialValue text,RefPara text)");
    return true;
  });
}

bool CSpatialRefDB::SpatialRefExists(const Geo_string& name) {
  std::string bytes;
  if (!m_open || !XmlToCodePage(name, bytes)) return false;
  return QuietStoreOperation(
      false, [&] { return m_spatialRefs.tableExists(kTable) && HasName(m_spatialRefs, bytes); });
}

bool CSpatialRefDB::AddSpatialRef(const Geo_string& name, const Geo_string& spatialValue,
                                  const Geo_string& refPara) {
  std::string nameBytes, valueBytes, paraBytes;
  if (!m_open || !CodePageTexts(name, spatialValue, refPara, nameBytes, valueBytes, paraBytes))
    return false;
  return QuietStoreOperation(false, [&] {
    if (HasName(m_spatialRefs, nameBytes)) return false;
    m_spatialRefs.execDML("insert into SpatialRefTable(name,SptialValue,RefPara) values(?,?,?)",
                          {nameBytes, valueBytes, paraBytes});
    return true;
  });
}

bool CSpatialRefDB::UpdateSpatialRef(const Geo_string& name, const Geo_string& spatialValue,
                                     const Geo_string& refPara) {
  std::string nameBytes, valueBytes, paraBytes;
  if (!m_open || !CodePageTexts(name, spatialValue, refPara, nameBytes, valueBytes, paraBytes))
    return false;
  return QuietStoreOperation(false, [&] {
    if (!HasName(m_spatialRefs, nameBytes)) return false;
    m_spatialRefs.execDML("update SpatialRefTable set SptialValue=?,RefPara=? where name=?",
                          {valueBytes, paraBytes, nameBytes});
    return true;
  });
}

bool CSpatialRefDB::DeleteSpatialRef(const Geo_string& name) {
  std::string bytes;
  if (!m_open || !XmlToCodePage(name, bytes)) return false;
  return QuietStoreOperation(false, [&] {
    if (m_spatialRefs.tableExists(kTable)) {
      m_spatialRefs.execDML("delete from SpatialRefTable where name=?", {bytes});
    }
    return true;
  });
}

bool CSpatialRefDB::GetSpatialRef(const Geo_string& name, Geo_string& spatialValue,
                                  Geo_string& refPara) {
  std::string bytes;
  if (!m_open || !XmlToCodePage(name, bytes)) return false;
  return QuietStoreOperation(false, [&] {
    const CppSQLite3Query row = m_spatialRefs.execQuery(
        "select SptialValue,RefPara from SpatialRefTable where name=?", {bytes});
    if (row.eof()) return false;
    spatialValue = Geo_string(row.getStringField(0));
    refPara = Geo_string(row.getStringField(1));
    return true;
  });
}

void CSpatialRefDB::ListSpatialRefs(std::vector<Geo_string>& names,
                                    std::vector<Geo_string>& spatialValues,
                                    std::vector<Geo_string>& refParas) {
  if (!m_open) return;
  QuietStoreOperation(false, [&] {
    for (CppSQLite3Query row = m_spatialRefs.execQuery("select * from SpatialRefTable"); !row.eof();
         row.nextRow()) {
      // Read whole before any is appended, so that the lists stay in step.
      Geo_string name(row.getStringField(0));
      Geo_string spatialValue(row.getStringField(1));
      Geo_string refPara(row.getStringField(2));
      names.push_back(std::move(name));
      spatialValues.push_back(std::move(spatialValue));
      refParas.push_back(std::move(refPara));
    }
    return true;
  });
}

Geo_string CSpatialRefDB::NextSpatialRefName() {
  if (!m_open) return {};
  return QuietStoreOperation(Geo_string(), [&] {
    const CppSQLite3Query row = m_spatialRefs.execQuery("select count(*) from SpatialRefTable");
    const int count = row.eof() ? 0 : row.getIntField(0);
    return Geo_string(L"坐标系统") + Geo_string(count + 1);
  });
}
