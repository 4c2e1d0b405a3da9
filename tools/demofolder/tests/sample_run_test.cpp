// "make run" without a display, on a sample folder made as the build makes
// it: the map it saves shows the base map, the three work layers in their
// colours and the receiver's marker where the walk starts, and the
// satellite status is saved after it. The receiver plays the first 20
// seconds of the sample's own scenario, all of them standing at the start,
// so it stays on its first fix however long a loaded machine takes to get
// there.

#include <stdlib.h>

#include <QImage>
#include <QRect>
#include <fstream>
#include <string>

#include "free_port.h"
#include "gtest/gtest.h"
#include "peer_program.h"
#include "temp_folder.h"

namespace {

using ombrix_test::RunProgram;
using ombrix_test::TempFolder;

const std::string kSource = OMBRIX_SOURCE_DIR;
const std::string kBin = OMBRIX_BIN_DIR;

// The scenario's lines before its 21st position.
void WriteStandingScenario(const std::string& from, const std::string& to) {
  std::ifstream in(from);
  std::ofstream out(to);
  std::string line;
  int positions = 0;
  while (std::getline(in, line)) {
    if (line.find(" position ") != std::string::npos && ++positions > 20) break;
    out << line << "\n";
  }
}

// Pixels of exactly that colour inside the box.
int CountColour(const QImage& picture, const QRect& box, QRgb colour) {
  int count = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if ((picture.pixel(x, y) & 0xFFFFFF) == colour) ++count;
  return count;
}

TEST(SampleRun, TheMapShowsTheSampleLayersAndTheReceiverAtTheStartOfItsWalk) {
  if (ombrix_test::FindProgram("Xvfb").empty() || ombrix_test::FindProgram("xdotool").empty())
    GTEST_SKIP() << "Xvfb or xdotool is missing";
  TempFolder run;
  const std::string folder = run.join("demo");
  ASSERT_EQ(RunProgram({kSource + "/scripts/link-program-files.sh", kBin, folder}).status, 0);
  const ombrix_test::ProgramRun made =
      RunProgram({kBin + "/demofolder", folder, kSource + "/tools/rasterpair/rasterpair.py"});
  ASSERT_EQ(made.status, 0) << made.errors;
  WriteStandingScenario(folder + "/receiver.scenario", run.join("standing.scenario"));

  // Without a display, on ports and settings of the test's own.
  unsetenv("DISPLAY");
  setenv("OMBRIX_RECEIVER_SCENARIO", run.join("standing.scenario").c_str(), 1);
  setenv("OMBRIX_GNSS_BRIDGE_PORT", std::to_string(ombrix_test::FreePort()).c_str(), 1);
  setenv("XDG_CONFIG_HOME", run.join("config").c_str(), 1);
  const ombrix_test::ProgramRun shown = RunProgram({kSource + "/scripts/run.sh", kBin, folder});
  ASSERT_EQ(shown.status, 0) << shown.output << shown.errors;

  const QImage map(QString::fromStdString(run.join("ombrix-screen.png")));
  ASSERT_EQ(map.size(), QSize(480, 640));
  struct Expected {
    const char* what;
    QRect box;
    QRgb colour;
    int least;
  };
  const Expected expected[] = {
      {"the GNSS marker at the start of the walk", QRect(60, 362, 50, 50), 0x1F5FBF, 100},
      {"a pole on the ring road", QRect(140, 366, 24, 20), 0xD00000, 10},
      {"the ring road", QRect(300, 383, 100, 12), 0xFFA500, 50},
      {"the second parcel", QRect(150, 299, 60, 40), 0xF4E6A0, 1000},
      {"the river of the base map", QRect(100, 179, 300, 50), 0x4A86B8, 50},
  };
  for (const Expected& e : expected)
    EXPECT_GE(CountColour(map, e.box, e.colour), e.least) << e.what;

  const QImage satellites(QString::fromStdString(run.join("ombrix-satellites.png")));
  ASSERT_EQ(satellites.size(), QSize(480, 640));
  EXPECT_NE(satellites, map);
}

}  // namespace
