// The gnss_bridge program as the main program meets it: a process started
// from a temporary program folder, its sentences read over 127.0.0.1, its
// logs, its clients coming and going, and its exit.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "bridge_process.h"
#include "peer_program.h"

namespace {

using namespace bridge_test;

// The receiver fixes at the end of 2013 and one second later, with
// satellites, status and a VRS link.
const std::string kNewYear =
    "0 status 0 5 fix\n"
    "0 position 2013-12-31T23:59:59 31.5 121.25 12.5 8 0.02\n"
    "0 satellites 5,45,120,40,1 12,30,200,35,1 29,10,300,20,0\n"
    "0 vrslink 7 1\n"
    "1000 position 2014-01-01T00:00:00 31.5 121.25 12.5 8 0.02\n";

// A position every 20 ms for a minute: the sentence thread stays busy.
std::string Busy() {
  std::string scenario;
  for (int ms = 0; ms < 60000; ms += 20) {
    scenario += std::to_string(ms) +
                " position 2014-03-15T08:23:" + (ms / 1000 % 60 < 10 ? "0" : "") +
                std::to_string(ms / 1000 % 60) + " 31.5 121.25 12.5 8 0.02\n";
  }
  return scenario;
}

// pynmea2's reading of each line, one output line per sentence.
std::vector<std::string> ReadWithPynmea2(const std::vector<std::string>& lines) {
  std::string input;
  for (const std::string& line : lines) input += line + "\r\n";
  const ombrix_test::ProgramRun run = ombrix_test::RunProgram(
      {"/usr/bin/python3", OMBRIX_SOURCE_DIR "/bridge/tests/pynmea2_reader.py"}, input);
  EXPECT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> readings;
  std::istringstream out(run.output);
  for (std::string line; std::getline(out, line);) readings.push_back(line);
  return readings;
}

TEST(BridgeService, StreamsEverySentenceOnLoopbackOnly) {
  BridgeProcess bridge;
  ASSERT_TRUE(bridge.StartServing(kNewYear));
  Geo_Socket other;
  EXPECT_FALSE(other.connectTcp(L"127.0.0.2", bridge.port()));

  Client client(bridge.port());
  ASSERT_TRUE(client.connected());
  client.Send(kOpen);
  ASSERT_TRUE(client.ReadUntil([](const std::string& bytes) {
    return bytes.find("$GPGGA,000000.00") != std::string::npos &&
           bytes.find("$GPRMC,000000.00") != std::string::npos;
  })) << client.bytes();

  const std::vector<std::string> gga = client.Lines("$GPGGA");
  const std::vector<std::string> rmc = client.Lines("$GPRMC");
  ASSERT_EQ(gga.size(), 2u) << client.bytes();
  ASSERT_EQ(rmc.size(), 2u) << client.bytes();
  EXPECT_EQ(gga[0].substr(0, 17), "$GPGGA,235959.00,");
  EXPECT_EQ(gga[1].substr(0, 17), "$GPGGA,000000.00,");
  EXPECT_NE(rmc[0].find(",311213,"), std::string::npos) << rmc[0];
  EXPECT_NE(rmc[1].find(",010114,"), std::string::npos) << rmc[1];

  std::vector<std::string> lines = {gga[0], rmc[0], gga[1], rmc[1]};
  for (const char* prefix : {"$GPGSA", "$GPGSV", "$GPRTC"}) {
    const std::vector<std::string> found = client.Lines(prefix);
    ASSERT_FALSE(found.empty()) << prefix << " in " << client.bytes();
    lines.push_back(found.back());
  }
  const std::vector<std::string> readings = ReadWithPynmea2(lines);
  ASSERT_EQ(readings.size(), lines.size());
  EXPECT_NE(readings[0].find("timestamp=23:59:59"), std::string::npos) << readings[0];
  EXPECT_NE(readings[0].find("latitude=31.5"), std::string::npos) << readings[0];
  EXPECT_NE(readings[1].find("datestamp=2013-12-31"), std::string::npos) << readings[1];
  EXPECT_NE(readings[2].find("timestamp=00:00:00"), std::string::npos) << readings[2];
  EXPECT_NE(readings[3].find("datestamp=2014-01-01"), std::string::npos) << readings[3];
  EXPECT_EQ(readings[4].rfind("GSA\t", 0), 0u) << readings[4];
  EXPECT_NE(readings[4].find("sv_id02=012"), std::string::npos) << readings[4];
  EXPECT_EQ(readings[5].rfind("GSV\t", 0), 0u) << readings[5];
  EXPECT_NE(readings[5].find("num_sv_in_view=03"), std::string::npos) << readings[5];
  // Our own sentence: the checksum passes, then pynmea2 does not know it.
  EXPECT_EQ(readings[6], "SentenceTypeError");
  EXPECT_EQ(lines[6].substr(0, 13), "$GPRTC,7,0,1,");

  client.Send(kExit);
  EXPECT_EQ(bridge.WaitExit(), 0);
}

// "svrexit" ends the process with 0 after every worker has ended and the
// receiver was closed; the log tells the steps in order.
TEST(BridgeService, SvrexitJoinsEveryWorkerAndExitsWithZero) {
  BridgeProcess bridge;
  ASSERT_TRUE(bridge.StartServing(Busy()));
  Client client(bridge.port());
  client.Send(kOpen);
  ASSERT_TRUE(client.ReadUntil([](const std::string& b) { return CountOf(b, "$GPGGA") >= 3; }));
  client.Send(kExit);
  EXPECT_EQ(bridge.WaitExit(), 0);
  EXPECT_TRUE(client.ReadUntilEnd());
  EXPECT_FALSE(bridge.Listening());

  const std::string errors = bridge.Errors();
  EXPECT_NE(errors.find("发送线程正常退出！"), std::string::npos) << errors;
  EXPECT_NE(errors.find("重连线程正常退出！"), std::string::npos) << errors;
  const std::string log = bridge.Log();
  const std::size_t closed = log.find(Gbk(L":用户关闭GPS！\r\n"));
  const std::size_t asked = log.find(Gbk(L":用户请求关闭GPS服务！\r\n"));
  const std::size_t done = log.find(Gbk(L":服务器成功退出！\r\n"));
  ASSERT_NE(closed, std::string::npos) << log;
  EXPECT_LT(closed, asked);
  EXPECT_LT(asked, done);
  EXPECT_EQ(log.size(), done + std::string(Gbk(L":服务器成功退出！\r\n")).size());
}

TEST(BridgeService, AReceiverThatCannotBeCreatedEndsTheProcess) {
  BridgeProcess bridge;
  bridge.Start("create fail\n");
  EXPECT_EQ(bridge.WaitExit(), 0);
  const std::string log = bridge.Log();
  EXPECT_NE(log.find(Gbk(L":加载天宝SDK失败！\r\n")), std::string::npos) << log;
  EXPECT_EQ(log.find(Gbk(L"创建服务器成功！")), std::string::npos) << log;
  EXPECT_FALSE(bridge.Listening());
}

// Its port held by another listener (a bridge of an earlier run, any
// program): the bridge says so in its log and ends with 1, so it never
// lingers where no client can reach it.
TEST(BridgeService, ABridgeThatCannotListenEnds) {
  BridgeProcess bridge;
  Geo_Socket holder;
  ASSERT_TRUE(holder.createTcpServerOn(L"127.0.0.1", bridge.port()));
  bridge.Start(kNewYear);
  EXPECT_EQ(bridge.WaitExit(), 1);
  const std::string log = bridge.Log();
  EXPECT_NE(log.find(Gbk(L":创建服务器失败！\r\n")), std::string::npos) << log;
  EXPECT_NE(log.find(Gbk(L":服务器成功退出！\r\n")), std::string::npos) << log;
  holder.close(false);
}

// gpsLog.txt starts anew at every run; np.log and nq.log keep growing by
// one line per position and status event; no value of setconfig is logged.
TEST(BridgeService, LogsOfTwoRuns) {
  BridgeProcess bridge;
  const std::string scenario =
      "0 status 3 6\n0 position 2014-03-15T08:23:01 31.5 121.25 12.5 8 0.02\n"
      "0 status 0 6\n100 position 2014-03-15T08:23:02 31.5 121.25 12.5 8 0.02\n"
      "200 position 2014-03-15T08:23:03 31.5 121.25 12.5 8 0.02\n";
  const std::string setconfig =
      "$GPCMD,setconfig,4,9600,0,7,2101,10.0.0.9,0,1,MOUNTPT,\xB2\xE2\xC1\xBF\xD4\xB1,pw5ecret,0,$"
      "GPEND";
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(bridge.StartServing(scenario));
    Client client(bridge.port());
    client.Send(setconfig);
    ASSERT_TRUE(client.ReadUntil([](const std::string& b) { return b.find("$GPRCG") == 0; }));
    client.Send(kOpen);
    ASSERT_TRUE(Eventually([&] {
      return CountOf(bridge.Log("np.log"), "OnNewPosition") == 3u * run &&
             CountOf(bridge.Log("nq.log"), "OnNewGPSStatus") == 2u * run;
    }));
    client.Send(kExit);
    ASSERT_EQ(bridge.WaitExit(), 0);

    EXPECT_EQ(CountOf(bridge.Log(), Gbk(L"加载天宝sdk成功！")), 1u);
    EXPECT_EQ(CountOf(bridge.Log(), Gbk(L"用户初始化GPS端口配置！")), 1u);
    const std::regex line(
        "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d_____OnNew(Position|GPSStatus)\r");
    for (const char* name : {"np.log", "nq.log"}) {
      std::istringstream lines(bridge.Log(name));
      for (std::string text; std::getline(lines, text);) {
        EXPECT_TRUE(std::regex_match(text, line)) << name << ": " << text;
      }
    }
    for (const char* name : {"gpsLog.txt", "np.log", "nq.log"}) {
      for (const char* value : {"pw5ecret", "MOUNTPT", "10.0.0.9", "\xB2\xE2\xC1\xBF\xD4\xB1"}) {
        EXPECT_EQ(bridge.Log(name).find(value), std::string::npos) << name << " holds " << value;
      }
    }
  }
  const std::regex gpsLogLine("\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d:[^\r\n]+\r");
  std::istringstream lines(bridge.Log());
  for (std::string text; std::getline(lines, text);) {
    EXPECT_TRUE(std::regex_match(text, gpsLogLine)) << text;
  }
}

// A new client replaces the served one, which reads the end of its stream;
// a client that goes away leaves the bridge serving the next one.
TEST(BridgeService, ClientsReplaceAndLeave) {
  BridgeProcess bridge;
  ASSERT_TRUE(bridge.StartServing(Busy()));
  Client first(bridge.port());
  first.Send(kOpen);
  ASSERT_TRUE(first.ReadUntil([](const std::string& b) { return CountOf(b, "$GPGGA") >= 2; }));

  Client second(bridge.port());
  EXPECT_TRUE(first.ReadUntilEnd());
  const std::size_t firstHad = first.bytes().size();
  EXPECT_TRUE(second.ReadUntil([](const std::string& b) { return CountOf(b, "$GPGGA") >= 2; }));
  EXPECT_EQ(first.bytes().size(), firstHad);
  // What `first` got ends with a whole sentence.
  EXPECT_EQ(first.bytes().substr(first.bytes().size() - 2), "\r\n");

  second.Close();
  Client third(bridge.port());
  EXPECT_TRUE(third.ReadUntil([](const std::string& b) { return CountOf(b, "$GPGGA") >= 2; }));
  third.Send(kExit);
  EXPECT_EQ(bridge.WaitExit(), 0);
  EXPECT_EQ(CountOf(bridge.Log(), Gbk(L"用户请求连接GPS服务！")), 3u);
}

// A command the replaced client sent before the new one came is still run.
TEST(BridgeService, TheReplacedClientsLastCommandIsRun) {
  BridgeProcess bridge;
  ASSERT_TRUE(bridge.StartServing(Busy()));
  Client first(bridge.port());
  first.Send(kOpen);
  ASSERT_TRUE(first.ReadUntil([](const std::string& b) { return b.find("$GPGGA") != b.npos; }));
  first.Send("$GPCMD,closegps,$GPEND");
  Client second(bridge.port());
  ASSERT_TRUE(
      Eventually([&] { return bridge.Log().find(Gbk(L"用户关闭GPS！")) != std::string::npos; }));
  second.Send(kExit);
  EXPECT_EQ(bridge.WaitExit(), 0);
  // Closed by the command, so the exit has nothing to close.
  EXPECT_EQ(CountOf(bridge.Log(), Gbk(L"用户关闭GPS！")), 1u);
}

// A client of another user is closed at once; the served one keeps its
// stream.
TEST(BridgeService, AClientOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
  const std::string setpriv = ombrix_test::FindProgram("setpriv");
  if (setpriv.empty()) GTEST_SKIP() << "setpriv (util-linux) is not installed";
  BridgeProcess bridge;
  ASSERT_TRUE(bridge.StartServing(Busy()));
  Client first(bridge.port());
  first.Send(kOpen);
  ASSERT_TRUE(first.ReadUntil([](const std::string& b) { return b.find("$GPGGA") != b.npos; }));

  // It asks for the configuration and prints what it got before the end.
  const std::string script =
      "import socket,sys\n"
      "s=socket.create_connection(('127.0.0.1'," +
      std::to_string(bridge.port()) +
      "))\n"
      "try:\n  s.sendall(b'$GPCMD,setgps,$GPEND')\nexcept OSError:\n  pass\n"
      "data=b''\n"
      "while True:\n"
      "  try:\n    piece=s.recv(4096)\n  except ConnectionResetError:\n    break\n"
      "  if not piece: break\n"
      "  data+=piece\n"
      "sys.stdout.write(repr(data))\n";
  const ombrix_test::ProgramRun run =
      ombrix_test::RunProgram({setpriv, "--reuid=65534", "--regid=65534", "--clear-groups",
                               "/usr/bin/python3", "-c", script});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "b''");
  EXPECT_NE(bridge.Log().find(Gbk(L"拒绝其他用户的连接！")), std::string::npos);
  EXPECT_EQ(bridge.Log().find(Gbk(L"用户设置GPS端口！")), std::string::npos);

  const std::size_t had = CountOf(first.bytes(), "$GPGGA");
  EXPECT_TRUE(
      first.ReadUntil([&](const std::string& b) { return CountOf(b, "$GPGGA") > had + 2; }));
  first.Send(kExit);
  EXPECT_EQ(bridge.WaitExit(), 0);
}

// 200 clients connect and drop while sentences flow; the bridge stays
// whole (the sanitizers watch) and exits cleanly.
TEST(BridgeService, ConnectAndDropCyclesWhileSending) {
  BridgeProcess bridge;
  ASSERT_TRUE(bridge.StartServing(Busy()));
  {
    Client opener(bridge.port());
    opener.Send(kOpen);
    ASSERT_TRUE(opener.ReadUntil([](const std::string& b) { return b.find("$GPGGA") != b.npos; }));
  }
  for (int cycle = 0; cycle < 200; ++cycle) {
    Client client(bridge.port());
    ASSERT_TRUE(client.connected()) << cycle;
    if (cycle % 2 == 0) client.Pump(5);
  }
  Client last(bridge.port());
  ASSERT_TRUE(last.ReadUntil([](const std::string& b) { return b.find("$GPGGA") != b.npos; }));
  last.Send(kExit);
  EXPECT_EQ(bridge.WaitExit(), 0);
}

// The watchdog restarts a link whose differential counter stands still.
TEST(BridgeService, TheWatchdogRestartsAStalledVrsLink) {
  BridgeProcess bridge;
  ASSERT_TRUE(
      bridge.StartServing("0 counter 5\n0 vrslink 7 1\n", {{"OMBRIX_VRS_WATCHDOG_S", "1"}}));
  Client client(bridge.port());
  client.Send(kOpen);
  ASSERT_TRUE(client.ReadUntil([](const std::string& b) {
    return b.find("$GPRTC,7,0,2,") != std::string::npos;
  })) << client.bytes();
  const std::string log = bridge.Log();
  EXPECT_NE(log.find(Gbk(L":第1次差分重连！\r\n")), std::string::npos) << log;
  // The link state is 2 now: no second restart without a new link event.
  EXPECT_EQ(log.find(Gbk(L"第2次差分重连！")), std::string::npos) << log;
  client.Send(kExit);
  EXPECT_EQ(bridge.WaitExit(), 0);
}

}  // namespace
