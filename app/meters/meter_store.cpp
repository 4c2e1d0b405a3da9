// The meter store "meter_db.dat":
//
//   MeterInfo(id integer PRIMARY KEY AUTOINCREMENT,
//             gid text, groupid text, usr text, addr text, phone text,
//             ratio1 double, ratio2 double, ratio3 double,
//             price1 double, price2 double, price3 double,
//             numthis double, numpre double, amtthis double, amtpre double,
//             myear int, mmonth int, tim int, snd int)
//
// One row per gid, myear and mmonth (the operations keep it so; no
// constraint does). Texts are UTF-8. Coefficients and prices are kept as
// written with three decimals, readings and usages with one. tim is always
// 0; snd is 1 once the server acknowledged the reading, else 0. The row id
// travels to the server in the record's id and comes back in the
// acknowledgement. The usages two and three months before are not kept.

#include "meters/meter_store.h"

#include "geo_gbk_field.h"
#include "geo_path.h"
#include "geo_utf8.h"
#include "meters/meter_text.h"
#include "settings/find_file_in_folder.h"
#include "stores/cpp_sqlite3_db.h"
#include "stores/store_operation.h"
#include "stores/stored_decimals.h"

namespace {

const wchar_t kFileName[] = L"meter_db.dat";
const char kTable[] = "MeterInfo";

template <std::size_t N>
std::string Utf8Of(const char (&field)[N]) {
  return Geo_ToUTF8(MeterFieldText(field));
}

template <std::size_t N>
void FillFrom(char (&field)[N], const std::string& utf8) {
  Geo_FillGbkField(field, N, Geo_FromUTF8(utf8));
}

double Coefficient(float value) { return RoundedToDecimals(value, 3); }
double Amount(float value) { return RoundedToDecimals(value, 1); }

}  // namespace

MeterStore::MeterStore() { Open(); }

MeterStore::~MeterStore() = default;

bool MeterStore::Open() {
  Geo_string path = Geo_JoinPath(Geo_GetProgramFolder(), kFileName);
  const std::optional<Geo_string> existing = FindFileInFolder(path);
  if (existing) path = *existing;
  m_db = std::make_unique<CppSQLite3DB>();
  m_usable = StoreOperation(false, [&] {
    m_db->open(path);
    return true;
  });
  if (!m_usable) return false;
  // A file without the table is someone else's: it is neither repaired nor
  // changed.
  m_usable = existing ? TableExists() : CreateTable();
  return m_usable;
}

bool MeterStore::TableExists() {
  if (!m_usable) return false;
  return StoreOperation(false, [&] { return m_db->tableExists(kTable); });
}

bool MeterStore::CreateTable() {
  if (!m_usable) return false;
  return StoreOperation(false, [&] {
    if (m_db->tableExists(kTable)) m_db->execDML("drop table 'MeterInfo'");
    m_db->execDML(
        "create table MeterInfo(id integer PRIMARY KEY AUTOINCREMENT,gid text,groupid text,"
        "usr text,addr text,phone text,ratio1 double,ratio2 double,ratio3 double,price1 double,"
        "price2 double,price3 double,numthis double,numpre double,amtthis double,amtpre double,"
        "myear int,mmonth int,tim int,snd int)");
    return true;
  });
}

bool MeterStore::FindId(Comm_Meter& meter) {
  if (!m_usable) return false;
  return StoreOperation(false, [&] {
    CppSQLite3Query row =
        m_db->execQuery("select id from MeterInfo where gid=? and myear=? and mmonth=?",
                        {Utf8Of(meter.gid), std::int64_t(meter.myear), std::int64_t(meter.mmonth)});
    if (row.eof()) return false;
    meter.id = row.getIntField(0);
    return true;
  });
}

bool MeterStore::SaveReading(Comm_Meter& meter) {
  if (!m_usable) return false;
  Comm_Meter found = meter;
  const bool exists = FindId(found);
  const bool written = StoreOperation(false, [&] {
    if (exists) {
      m_db->execDML("update MeterInfo set numthis=?,amtthis=?,snd=0 where id=?",
                    {Amount(meter.numthis), Amount(meter.amtthis), std::int64_t(found.id)});
    } else {
      m_db->execDML(
          "insert into MeterInfo(gid,groupid,usr,addr,phone,ratio1,ratio2,ratio3,price1,price2,"
          "price3,numthis,numpre,amtthis,amtpre,myear,mmonth,tim,snd) "
          "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0)",
          {Utf8Of(meter.gid), Utf8Of(meter.groupid), Utf8Of(meter.usr), Utf8Of(meter.addr),
           Utf8Of(meter.phone), Coefficient(meter.ratio1), Coefficient(meter.ratio2),
           Coefficient(meter.ratio3), Coefficient(meter.price1), Coefficient(meter.price2),
           Coefficient(meter.price3), Amount(meter.numthis), Amount(meter.numpre),
           Amount(meter.amtthis), Amount(meter.amtpre), std::int64_t(meter.myear),
           std::int64_t(meter.mmonth)});
    }
    return true;
  });
  return written && FindId(meter);
}

bool MeterStore::MarkSent(std::int32_t id) {
  if (!m_usable) return false;
  return StoreOperation(false, [&] {
    m_db->execDML("update MeterInfo set snd=1 where id=?", {std::int64_t(id)});
    return true;
  });
}

bool MeterStore::LoadReadings(std::vector<Comm_Meter>& list, int year, int month, bool sent) {
  if (!m_usable) return false;
  return StoreOperation(false, [&] {
    for (CppSQLite3Query row = m_db->execQuery(
             "select id,gid,groupid,usr,addr,phone,ratio1,ratio2,ratio3,price1,price2,price3,"
             "numthis,numpre,amtthis,amtpre,myear,mmonth from MeterInfo "
             "where snd=? and myear=? and mmonth=?",
             {std::int64_t(sent ? 1 : 0), std::int64_t(year), std::int64_t(month)});
         !row.eof(); row.nextRow()) {
      Comm_Meter meter;
      meter.id = row.getIntField(0);
      FillFrom(meter.gid, row.getStringField(1));
      FillFrom(meter.groupid, row.getStringField(2));
      FillFrom(meter.usr, row.getStringField(3));
      FillFrom(meter.addr, row.getStringField(4));
      FillFrom(meter.phone, row.getStringField(5));
      float* const numbers[] = {&meter.ratio1,  &meter.ratio2, &meter.ratio3,  &meter.price1,
                                &meter.price2,  &meter.price3, &meter.numthis, &meter.numpre,
                                &meter.amtthis, &meter.amtpre};
      int column = 6;
      for (float* number : numbers) *number = float(row.getFloatField(column++));
      meter.myear = row.getIntField(16);
      meter.mmonth = row.getIntField(17);
      list.push_back(meter);
    }
    return true;
  });
}

void MeterStore::Close() {
  m_db.reset();
  m_usable = false;
}
