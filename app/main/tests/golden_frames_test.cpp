// The frames the main frame builds itself, checked byte by byte by a
// decoder written from the protocol (frame_decoder.py), not by our codec.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "comm_session_records.h"
#include "geo_gbk_field.h"
#include "hex_text.h"
#include "main/position_report.h"
#include "peer_program.h"
#include "upload/server_frames.h"

namespace {

TEST(GoldenFrames, PositionReportAndTaskAnswerAsTheServerReadsThem) {
  // The receiver's local date follows the handheld's zone, UTC + 8.
  setenv("OMBRIX_UTC_OFFSET", "28800", 1);
  CDataGPGGA gga;
  CDataGPRMC rmc;
  ASSERT_TRUE(gga.Parse(L"163000,3030.0000,S,11630.0000,E,4,12,0.8,45.2,M,-3.1,M,1.0,0128"));
  ASSERT_TRUE(rmc.Parse(L"163000,A,3030.0000,S,11630.0000,E,1.50,90.00,311224,,,A"));
  unsetenv("OMBRIX_UTC_OFFSET");
  const Comm_PosOrReport report = MakePositionReport(0x0102, gga, rmc);
  const std::vector<std::uint8_t> position =
      MakeServerFrame(Comm_LayoutFor<Comm_PosOrReport>(), 11, 1, 0x0102, kCommServerId, &report);

  Comm_DownTaskAck answer;
  Geo_FillGbkField(answer.taskName, sizeof answer.taskName, L"任务一");
  answer.result = 25;
  const std::vector<std::uint8_t> taskAnswer =
      MakeServerFrame(Comm_LayoutFor<Comm_DownTaskAck>(), 8, 2, 0x0102, kCommServerId, &answer);

  const ombrix_test::ProgramRun run = ombrix_test::RunProgram(
      {"/usr/bin/python3", std::string(OMBRIX_SOURCE_DIR) + "/app/main/tests/frame_decoder.py"},
      "position " + ombrix_test::HexOf(position) + "\ntask_answer " +
          ombrix_test::HexOf(taskAnswer) + "\n");
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  EXPECT_EQ(position.size(), 100u);
  EXPECT_EQ(taskAnswer.size(), 147u);
}

}  // namespace
