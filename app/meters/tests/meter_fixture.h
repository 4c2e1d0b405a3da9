#pragma once
// What the meter tests share: a temporary program folder for each test, the
// codec library beside it for links, and the sqlite3 tool as the reader of
// the store.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "comm_meter_records.h"
#include "data_server.h"
#include "geo_gbk_field.h"
#include "geo_path.h"
#include "link_fixture.h"
#include "peer_program.h"
#include "program_folder.h"
#include "ui/message_box.h"

namespace meter_test {

namespace fs = std::filesystem;

class MeterTest : public ::testing::Test {
 protected:
  // Before the members of derived fixtures: a link loads the codec when it
  // is made.
  MeterTest() {
    const fs::path codec = folder / "libmsgcodec_ce.so";
    if (!fs::exists(codec))
      fs::create_symlink(fs::path(OMBRIX_BIN_DIR) / "libmsgcodec_ce.so", codec);
  }

  void SetUp() override { ClearMessageBoxScript(); }

  fs::path Store() const { return folder / "meter_db.dat"; }

  // What the sqlite3 tool prints for `sql` on `file`: a line a row,
  // columns joined by "|".
  static std::string Rows(const fs::path& file, const std::string& sql) {
    const ombrix_test::ProgramRun run = ombrix_test::RunProgram({"sqlite3", file.string(), sql});
    EXPECT_EQ(run.status, 0) << sql << ": " << run.errors;
    return run.output;
  }
  std::string Rows(const std::string& sql) const { return Rows(Store(), sql); }

  // The texts of the message boxes shown since the last call.
  static std::vector<std::wstring> Boxes() {
    std::vector<std::wstring> texts;
    for (const Geo_MessageBoxRecord& box : ShownMessageBoxes()) texts.push_back(box.text);
    ClearMessageBoxScript();
    return texts;
  }

  // Tests run in parallel: each has a program folder and store of its own.
  ombrix_test::ProgramFolder programFolder;
  const fs::path folder{Geo_PathToNative(Geo_GetProgramFolder())};
};

// A link of the test's own to the data-server simulator.
class MeterLinkTest : public MeterTest {
 protected:
  // `options`: what the simulator answers with (its --options object).
  void Connect(bool logged, const std::string& options = {}) {
    server = std::make_unique<DataServer>(std::vector<std::string>{}, std::string{}, options);
    ASSERT_TRUE(link.connSvr(L"127.0.0.1", server->port(), false));
    link.setLog(logged);
  }
  bool PumpUntil(const std::function<bool()>& done) { return pumpUntil(link, done); }
  // The simulator's log lines of received frames of that type.
  std::vector<std::string> FramesOfType(int type) const {
    std::vector<std::string> lines;
    for (const std::string& line : server->framesIn())
      if (ombrix_test::JsonField(line, "type") == std::to_string(type)) lines.push_back(line);
    return lines;
  }

  std::unique_ptr<DataServer> server;
  CMapComm link;
};

// Every field of the two records holds the same bytes (the padding between
// them aside).
inline void ExpectSameFields(const Comm_Meter& a, const Comm_Meter& b) {
  for (const Comm_FieldSpec& field : Comm_LayoutFor<Comm_Meter>().fields) {
    EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&a) + field.recordOffset,
                          reinterpret_cast<const char*>(&b) + field.recordOffset, field.width),
              0)
        << field.name;
  }
}

// A customer's record as the server gives it.
inline Comm_Meter Customer(const wchar_t* gid, int year, int month) {
  Comm_Meter meter;
  Geo_FillGbkField(meter.gid, sizeof meter.gid, gid);
  Geo_FillGbkField(meter.groupid, sizeof meter.groupid, L"B0012");
  Geo_FillGbkField(meter.usr, sizeof meter.usr, L"王秀英");
  Geo_FillGbkField(meter.addr, sizeof meter.addr, L"人民路12号3栋402室");
  Geo_FillGbkField(meter.phone, sizeof meter.phone, L"13812345678");
  meter.ratio1 = 0.7f;
  meter.ratio2 = 0.3f;
  meter.ratio3 = 0.125f;
  meter.price1 = 2.5f;
  meter.price2 = 1.0f;
  meter.price3 = 0.2f;
  meter.numpre = 100.0f;
  meter.numthis = 112.5f;
  meter.amtthis = 12.5f;
  meter.amtpre = 10.0f;
  meter.amtpre2 = 11.0f;
  meter.amtpre3 = 13.0f;
  meter.myear = year;
  meter.mmonth = month;
  return meter;
}

}  // namespace meter_test
