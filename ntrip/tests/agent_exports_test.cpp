// The library's exports, reached by name in the loaded library: what it
// exports, the exports' argument checks, the source table handed out in
// slots, and the settings kept over an unload.

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "agent_fixture.h"
#include "free_port.h"
#include "hex_text.h"
#include "peer_program.h"
#include "wait_until.h"
#include "win/window_messages.h"

namespace {

// Each byte of the buffers a getter must leave alone.
constexpr char kUntouched = '\x5A';

const AgentSettings kConfigured{"10.0.0.1", 2101, "rover", "pa:ss", "RTCM32"};

}  // namespace

// All 21 names resolve, and the symbol table holds them and nothing else:
// no class or helper of the code linked into the library.
TEST_F(AgentTest, ExportsTheTwentyOneFunctionsOnly) {
  Load();
  for (const char* name : kAgentExports) EXPECT_NE(GetProcAddress(m_module, name), nullptr) << name;

  const ombrix_test::ProgramRun nm =
      ombrix_test::RunProgram({"nm", "-D", "--defined-only", LibraryPath()});
  ASSERT_EQ(nm.status, 0) << nm.errors;
  std::set<std::string> defined;
  std::istringstream lines(nm.output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string address, kind, name;
    words >> address >> kind >> name;
    EXPECT_EQ(kind, "T") << name;
    defined.insert(name);
  }
  EXPECT_EQ(defined, std::set<std::string>(std::begin(kAgentExports), std::end(kAgentExports)));
}

// 1 to 100 seconds are kept; any other value becomes 5, whatever was set.
TEST_F(AgentTest, GgaIntervalKeepsOneToHundredSeconds) {
  Load();
  const auto set = Export<SetSendGGAIntervalProc>("SetSendGGAInterval");
  const auto get = Export<GetSendGGAIntervalProc>("GetSendGGAInterval");
  const struct { int given, kept; } cases[] = {{0, 5}, {101, 5}, {-3, 5}, {100, 100}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    set(42);
    set(c.given);
    EXPECT_EQ(get(), c.kept);
  }
}

// A missing text or a negative port is refused with the status text and
// leaves the settings; a port of 0 is taken.
TEST_F(AgentTest, ConfigNtripRefusesMissingTextsAndNegativePorts) {
  Load();
  ASSERT_EQ(Configure("10.0.0.1", 2101, "rover", "pa:ss"), 1);
  ASSERT_EQ(Export<ConfigMountPointProc>("ConfigMountPoint")("RTCM32"), 1);
  const auto stop = Export<StopProc>("Stop");
  const struct {
    const char *address, *user, *password;
    int port;
  } refused[] = {{"10.0.0.2", "u", "p", -1},
                 {nullptr, "u", "p", 2102},
                 {"10.0.0.2", nullptr, "p", 2102},
                 {"10.0.0.2", "u", nullptr, 2102}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.port);
    stop(0);
    EXPECT_EQ(Configure(c.address, c.port, c.user, c.password), 0);
    EXPECT_EQ(Hint(), "Invalid Ntrip Para,please reinput!");
    EXPECT_EQ(Settings(), kConfigured);
  }
  stop(0);
  EXPECT_EQ(Configure("10.0.0.3", 0, "", ""), 1);
  EXPECT_EQ(Settings(), (AgentSettings{"10.0.0.3", 0, "", "", "RTCM32"}));
  EXPECT_EQ(Hint(), "User Stop");
}

// Texts longer than their fields are cut to 31 (the address) or 63
// bytes, never inside a double-byte character; a missing mount point is
// refused and keeps the one set.
TEST_F(AgentTest, ConfigTextsAreCutToTheirFields) {
  Load();
  const auto mount = Export<ConfigMountPointProc>("ConfigMountPoint");
  const std::string long100(100, 'M');
  // 62 letters and one GBK character ("站") would need 64 bytes.
  const std::string split = std::string(62, 'N') + "\xD5\xBE";
  ASSERT_EQ(mount(long100.c_str()), 1);
  EXPECT_EQ(Settings().mount, std::string(63, 'M'));
  EXPECT_EQ(mount(nullptr), 0);
  EXPECT_EQ(Settings().mount, std::string(63, 'M'));
  ASSERT_EQ(mount(split.c_str()), 1);
  EXPECT_EQ(Settings().mount, std::string(62, 'N'));

  const std::string address(40, '1'), user(70, 'u'), password(64, 'p');
  ASSERT_EQ(Configure(address.c_str(), 2101, user.c_str(), password.c_str()), 1);
  const AgentSettings s = Settings();
  EXPECT_EQ(s.address, std::string(31, '1'));
  EXPECT_EQ(s.user, std::string(63, 'u'));
  EXPECT_EQ(s.password, std::string(63, 'p'));
}

// A getter given a null pointer writes into none of the others.
TEST_F(AgentTest, GettersWithAMissingPointerWriteNothing) {
  Load();
  ASSERT_EQ(Configure("10.0.0.1", 2101, "rover", "pa:ss"), 1);
  const auto para = Export<GetNtripParaProc>("GetNtripPara");
  for (int missing = 0; missing < 5; ++missing) {
    SCOPED_TRACE(missing);
    std::vector<std::string> buffers = {std::string(32, kUntouched), std::string(64, kUntouched),
                                        std::string(64, kUntouched), std::string(64, kUntouched)};
    int port = -7;
    char* texts[4] = {buffers[0].data(), buffers[1].data(), buffers[2].data(), buffers[3].data()};
    int* portPointer = &port;
    if (missing == 4)
      portPointer = nullptr;
    else
      texts[missing] = nullptr;
    para(texts[0], portPointer, texts[1], texts[2], texts[3]);
    EXPECT_EQ(port, -7);
    for (const std::string& b : buffers) EXPECT_EQ(b, std::string(b.size(), kUntouched));
  }

  const auto size = Export<GetSTSizeProc>("GetSTSize");
  int count = -7, itemSize = -7;
  size(&count, nullptr);
  size(nullptr, &itemSize);
  EXPECT_EQ(count, -7);
  EXPECT_EQ(itemSize, -7);
  Export<GetSourceTableProc>("GetSourceTable")(nullptr);
  Export<GetNtripHintProc>("GetNtripHint")(nullptr);
}

TEST_F(AgentTest, StopWhileIdleSaysUserStop) {
  Load();
  EXPECT_EQ(Export<StopProc>("Stop")(0), 1);
  EXPECT_EQ(Export<GetWorkedProc>("GetWorked")(), 0);
  EXPECT_EQ(Hint(), "User Stop");
}

// 300 short STR lines: 256 are kept and handed out, in table order, one
// zero-terminated name a slot of 32 bytes, long names cut to 31; the
// library writes nothing past the slots it reported.
TEST_F(AgentTest, SourceTableOfThreeHundredLinesFillsTwoHundredFiftySixSlots) {
  std::vector<std::string> names;
  std::string table;
  for (int i = 0; i < 300; ++i) {
    names.push_back((i % 37 == 0 ? std::string(40, 'L') : "M") + std::to_string(i));
    table += "STR;" + names.back() + ";\r\n";
  }
  ASSERT_LT(table.size() + 200, 6144u);
  const CasterTool caster(table);
  Load();
  ASSERT_EQ(Configure("127.0.0.1", caster.port(), "", ""), 1);
  ASSERT_EQ(Export<StartGetSourceTableProc>("StartGetSourceTable")(m_window.GetSafeHwnd()), 1);
  ASSERT_TRUE(RunUntil([&] { return !m_window.reports.empty(); }));
  EXPECT_EQ(m_window.reports[0].message, UINT{NTRIP_MSG_TABLE_OK});
  EXPECT_EQ(Hint(), "Update SourceTable Successfully.");

  ASSERT_EQ(TableSize(), std::make_pair(256, 32));
  const std::string slots = SourceTableBytes(257);
  for (std::size_t i = 0; i < 256; ++i) {
    SCOPED_TRACE(i);
    const std::string name = names[i].substr(0, 31);
    std::string expected = name + '\0';
    expected.resize(32, kUntouched);
    EXPECT_EQ(slots.substr(i * 32, 32), expected);
  }
  EXPECT_EQ(slots.substr(256 * 32), std::string(32, kUntouched));
}

// A second download that lands between GetSTSize and GetSourceTable does
// not reach the caller's buffer: GetSourceTable copies the table as
// GetSTSize reported it, and only that many slots.
TEST_F(AgentTest, SourceTableCopiesWhatTheLastSizeReported) {
  std::string longer = "SOURCETABLE 200 OK\r\n\r\n";
  for (int i = 0; i < 10; ++i) longer += "STR;LATER" + std::to_string(i) + ";\r\n";
  longer += "ENDSOURCETABLE\r\n";
  const CasterTool caster(
      "STR;A;\r\nSTR;B;\r\nSTR;C;\r\n",
      {R"({"table":"v1"})",
       R"({"reply_hex":")" + ombrix_test::HexOf(longer.data(), longer.size()) + R"("})"});
  Load();
  ASSERT_EQ(Configure("127.0.0.1", caster.port(), "", ""), 1);
  const auto download = [&] {
    const std::size_t before = m_window.reports.size();
    ASSERT_EQ(Export<StartGetSourceTableProc>("StartGetSourceTable")(m_window.GetSafeHwnd()), 1);
    ASSERT_TRUE(RunUntil([&] { return m_window.reports.size() > before; }));
    EXPECT_EQ(m_window.reports.back().message, UINT{NTRIP_MSG_TABLE_OK});
  };
  download();
  ASSERT_EQ(TableSize(), std::make_pair(3, 32));
  download();
  const std::string slots = SourceTableBytes(4);
  for (std::size_t i = 0; i < 3; ++i) {
    std::string expected = std::string(1, static_cast<char>('A' + i)) + '\0';
    expected.resize(32, kUntouched);
    EXPECT_EQ(slots.substr(i * 32, 32), expected) << i;
  }
  EXPECT_EQ(slots.substr(3 * 32), std::string(32, kUntouched));
  // The next size reports the new table, and the copy follows it.
  ASSERT_EQ(TableSize(), std::make_pair(10, 32));
  EXPECT_EQ(SourceTableBytes(10).substr(9 * 32, 7), std::string("LATER9\0", 7));
}

// A start saves the settings given before it: a fresh load reads them
// back. Settings only configured are lost with the library.
TEST_F(AgentTest, SettingsSavedByAStartOutliveTheLibrary) {
  const ombrix_test::ClosedPort closed;
  const struct {
    const char* start;
    UINT report;
  } starts[] = {{"StartGetSourceTable", NTRIP_MSG_TABLE_FAILED}, {"StartNtrip", NTRIP_MSG_STOPPED}};
  int board = 0;
  for (const auto& s : starts) {
    SCOPED_TRACE(s.start);
    ++board;
    const AgentSettings given{"127.0.0.1", closed.port(), "user" + std::to_string(board), "secret",
                              "MOUNT" + std::to_string(board)};
    const auto readBack = [&] {
      EXPECT_EQ(Settings(), given);
      EXPECT_EQ(Export<GetBoardTypeProc>("GetBoardType")(), board);
      EXPECT_EQ(Export<GetSendGGAIntervalProc>("GetSendGGAInterval")(), 10 + board);
    };
    m_window.reports.clear();
    RunLifetime([&] {
      Configure(given.address.c_str(), given.port, given.user.c_str(), given.password.c_str());
      Export<ConfigMountPointProc>("ConfigMountPoint")(given.mount.c_str());
      Export<SetBoardTypeProc>("SetBoardType")(board);
      Export<SetSendGGAIntervalProc>("SetSendGGAInterval")(10 + board);
      ASSERT_EQ(Export<StartNtripProc>(s.start)(m_window.GetSafeHwnd()), 1);
      // The caster's port is closed: the worker ends at once.
      const auto worked = Export<GetWorkedProc>("GetWorked");
      EXPECT_TRUE(ombrix_test::WaitUntil([&] { return worked() == 0; }, std::chrono::seconds(20)));
    });
    ASSERT_TRUE(RunUntil([&] { return !m_window.reports.empty(); }));
    EXPECT_EQ(m_window.reports[0].message, s.report);

    RunLifetime([&] {
      readBack();
      Configure("10.9.9.9", 9, "other", "other");
      Export<ConfigMountPointProc>("ConfigMountPoint")("OTHER");
      Export<SetBoardTypeProc>("SetBoardType")(7);
      Export<SetSendGGAIntervalProc>("SetSendGGAInterval")(99);
    });
    RunLifetime(readBack);
  }
  EXPECT_EQ(RegistryText().find("secret"), std::string::npos);
}
