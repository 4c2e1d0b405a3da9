// The track recorder on real files in a temporary folder: the header's GBK
// bytes, the record lines, one record per interval of ticks, the show and
// record switches apart, reading a file back (and what it refuses), and a
// track file in a folder that does not exist or a pipe or a folder in its
// place.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "answer_in_child.h"
#include "geo_string.h"
#include "hex_text.h"
#include "nmea/nmea_rmc.h"
#include "receiver/track_recorder.h"
#include "temp_folder.h"

namespace {

using korvath_map::Gis_PointXYZ;
namespace fs = std::filesystem;

// "序号,x/经度,y/纬度,h/高程,时间,线长" and a line feed in GBK.
constexpr const char* kHeaderHex =
    "d0f2bac52c782fbeadb6c82c792fceb3b6c82c682fb8dfb3cc2ccab1bce42ccfdfb3a40a";

std::string HeaderBytes() {
  const std::vector<std::uint8_t> bytes = ombrix_test::BytesOfHex(kHeaderHex);
  return std::string(bytes.begin(), bytes.end());
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

CDataGPRMC Rmc(int year, int month, int day, int hour, int minute, int second) {
  CDataGPRMC rmc;
  rmc.year = year;
  rmc.month = month;
  rmc.day = day;
  rmc.hour = hour;
  rmc.minute = minute;
  rmc.second = second;
  return rmc;
}

class TrackRecorderTest : public ::testing::Test {
 protected:
  std::string Path() const { return m_folder.join("P1.csv"); }
  // The recorder opened on a file of the header and `records`.
  void OpenWith(const std::string& records) {
    WriteFile(Path(), HeaderBytes() + records);
    m_recorder.Open(Geo_string(Path()));
  }
  std::string Records() const { return FileBytes(Path()).substr(HeaderBytes().size()); }

  ombrix_test::TempFolder m_folder;
  CTrackRecorder m_recorder;
};

TEST_F(TrackRecorderTest, ANewFileGetsTheHeaderInGbk) {
  m_recorder.Open(Geo_string(Path()));
  EXPECT_EQ(ombrix_test::HexOf(FileBytes(Path()).data(), FileBytes(Path()).size()), kHeaderHex);
  EXPECT_EQ(m_recorder.GetPath(), Geo_string(Path()));
  EXPECT_TRUE(m_recorder.GetPoints().empty());
  EXPECT_FALSE(m_recorder.IsRecording());
  EXPECT_FALSE(m_recorder.IsShown());
}

// Two earlier positions read back, recording and showing: the third is
// numbered 3, unpadded date and time, a closing comma.
TEST_F(TrackRecorderTest, ARecordNumbersThePositionsHeldAndEndsWithAComma) {
  OpenWith(
      "1,500100.00000000,4400100.00000000,40.000,2015-5-3 8:5:0,\n"
      "2,500110.00000000,4400110.00000000,41.000,2015-5-3 8:5:5,\n");
  ASSERT_EQ(m_recorder.GetPoints().size(), 2u);
  m_recorder.SetShown(true);
  m_recorder.Start(5);
  m_recorder.WriteRecord(Rmc(2015, 5, 3, 8, 5, 9), {500123.45, 4400123.5, 45.2});
  EXPECT_EQ(Records().substr(Records().rfind("3,")),
            "3,500123.45000000,4400123.50000000,45.200,2015-5-3 8:5:9,\n");
  ASSERT_EQ(m_recorder.GetPoints().size(), 3u);
  EXPECT_EQ(m_recorder.GetPoints()[2].y, 4400123.5);
}

TEST_F(TrackRecorderTest, EveryFifthTickWritesOneRecord) {
  m_recorder.Open(Geo_string(Path()));
  m_recorder.SetShown(true);
  m_recorder.Start(5);
  for (int tick = 1; tick <= 14; ++tick) m_recorder.Tick(1, Rmc(2024, 1, 2, 3, 4, tick), {1, 2, 3});
  EXPECT_EQ(Records(),
            "1,1.00000000,2.00000000,3.000,2024-1-2 3:4:5,\n"
            "2,1.00000000,2.00000000,3.000,2024-1-2 3:4:10,\n");
  EXPECT_EQ(m_recorder.GetPoints().size(), 2u);
  // A tick of several counts reaches the interval at once.
  m_recorder.Tick(4, Rmc(2024, 1, 2, 3, 4, 20), {1, 2, 3});
  EXPECT_EQ(m_recorder.GetPoints().size(), 3u);
}

// Rows: show, record; whether the line grows and whether a record is
// written, and the number it carries (the two points read back, or three).
TEST_F(TrackRecorderTest, ShowingAndRecordingAreApart) {
  const struct {
    bool show, record;
    size_t points;
    const char* written;
  } cases[] = {
      {true, false, 3, ""},
      {false, true, 2, "2,7.00000000,8.00000000,9.000,2020-10-11 12:13:14,\n"},
      {true, true, 3, "3,7.00000000,8.00000000,9.000,2020-10-11 12:13:14,\n"},
      {false, false, 2, ""},
  };
  const std::string earlier =
      "1,1.5,2.5,3.5,2020-1-1 0:0:0,\n"
      "2,4.5,5.5,6.5,2020-1-1 0:0:5,\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.show) + std::to_string(c.record));
    OpenWith(earlier);
    m_recorder.SetShown(c.show);
    if (c.record) m_recorder.Start(5);
    m_recorder.WriteRecord(Rmc(2020, 10, 11, 12, 13, 14), {7, 8, 9});
    EXPECT_EQ(m_recorder.GetPoints().size(), c.points);
    EXPECT_EQ(Records(), earlier + c.written);
  }
  // Stopped, nothing more is written.
  OpenWith(earlier);
  m_recorder.Start(1);
  m_recorder.Stop();
  m_recorder.WriteRecord(Rmc(2020, 10, 11, 12, 13, 14), {7, 8, 9});
  EXPECT_EQ(Records(), earlier);
}

// Opened again, the positions recorded come back and the line goes on.
TEST_F(TrackRecorderTest, ReopeningReadsThePositionsBack) {
  m_recorder.Open(Geo_string(Path()));
  m_recorder.SetShown(true);
  m_recorder.Start(1);
  m_recorder.Tick(1, Rmc(2021, 6, 7, 8, 9, 10), {100.125, 200.25, 3.5});
  m_recorder.Tick(1, Rmc(2021, 6, 7, 8, 9, 11), {101.125, 201.25, 4.5});
  m_recorder.Open(Geo_string(Path()));
  EXPECT_FALSE(m_recorder.IsRecording());
  EXPECT_FALSE(m_recorder.IsShown());
  ASSERT_EQ(m_recorder.GetPoints().size(), 2u);
  EXPECT_EQ(m_recorder.GetPoints()[1].x, 101.125);
  EXPECT_EQ(m_recorder.GetPoints()[1].z, 4.5);
  m_recorder.SetShown(true);
  m_recorder.Start(1);
  m_recorder.Tick(1, Rmc(2021, 6, 7, 8, 9, 12), {102.125, 202.25, 5.5});
  EXPECT_EQ(m_recorder.GetPoints().size(), 3u);
  EXPECT_EQ(Records().substr(Records().rfind("3,")),
            "3,102.12500000,202.25000000,5.500,2021-6-7 8:9:12,\n");
  // Reset forgets everything and writes nothing more.
  m_recorder.Reset();
  EXPECT_TRUE(m_recorder.GetPath().empty());
  EXPECT_TRUE(m_recorder.GetPoints().empty());
  EXPECT_FALSE(m_recorder.IsRecording());
}

TEST_F(TrackRecorderTest, ReadBackTakesRecordLinesOfSixNumberedFields) {
  const struct {
    const char* name;
    std::string bytes;  // after the header, unless `foreign`
    bool foreign;
    CTrackRecorder::ReadBackCode code;
    size_t points;
  } cases[] = {
      {"records", "1,1,2,3,t,\r\n2,4,5,6,t,\n", false, CTrackRecorder::kReadBack, 2},
      {"short, long and non-numeric lines",
       "1,1,2,3,t\n1,1,2,3,t,,\n1,a,2,3,t,\n1,1,nan,3,t,\n1,1,2,inf,t,\n1,,2,3,t,\n"
       "1,1,2,3 m,t,\n1, 7.5 ,8,9,t,\n",
       false, CTrackRecorder::kReadBack, 1},
      {"header alone", "", false, CTrackRecorder::kReadBack, 0},
      {"line breaks only", "\r\n\n\n", true, CTrackRecorder::kNoLines, 0},
      {"empty file", "", true, CTrackRecorder::kNoLines, 0},
      {"foreign first line", "id,x,y\n1,1,2,3,t,\n", true, CTrackRecorder::kForeign, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(Path(), (c.foreign ? "" : HeaderBytes()) + c.bytes);
    m_recorder.Open(Geo_string(Path()));
    std::vector<Gis_PointXYZ> points{{9, 9, 9}};
    EXPECT_EQ(m_recorder.ReadBack(points), c.code);
    EXPECT_EQ(points.size(), c.points);
    EXPECT_EQ(m_recorder.GetPoints().size(), c.points);
  }
  std::vector<Gis_PointXYZ> points;
  WriteFile(Path(), HeaderBytes() + "1, 7.5 ,8,9,t,\n");
  m_recorder.Open(Geo_string(Path()));
  ASSERT_EQ(m_recorder.ReadBack(points), CTrackRecorder::kReadBack);
  EXPECT_EQ(points[0].x, 7.5);
  // No path, no file, and a folder in the file's place.
  m_recorder.Reset();
  EXPECT_EQ(m_recorder.ReadBack(points), CTrackRecorder::kNoFile);
  fs::remove(Path());
  m_recorder.Open(Geo_string(Path()));
  fs::remove(Path());
  EXPECT_EQ(m_recorder.ReadBack(points), CTrackRecorder::kNoFile);
  fs::create_directory(Path());
  EXPECT_EQ(m_recorder.ReadBack(points), CTrackRecorder::kUnreadable);
  EXPECT_TRUE(points.empty());
}

// A pipe or a folder in the track file's place is no track file: nothing
// is read of it or written into it, nothing waits on the pipe, and the
// line is still kept.
TEST_F(TrackRecorderTest, APipeOrAFolderIsNoTrackFile) {
  ASSERT_EQ(mkfifo(m_folder.join("pipe.csv").c_str(), 0600), 0);
  fs::create_directory(m_folder.join("folder.csv"));
  const struct {
    const char* name;
    CTrackRecorder::ReadBackCode code;
  } cases[] = {{"pipe.csv", CTrackRecorder::kNoFile}, {"folder.csv", CTrackRecorder::kUnreadable}};
  for (const auto& c : cases) {
    const std::optional<int> answer = ombrix_test::AnswerInChild([&] {
      m_recorder.Open(Geo_string(m_folder.join(c.name)));
      m_recorder.SetShown(true);
      m_recorder.Start(1);
      m_recorder.Tick(1, Rmc(2021, 6, 7, 8, 9, 10), {1, 2, 3});
      std::vector<Gis_PointXYZ> points;
      return m_recorder.ReadBack(points) * 10 + int(m_recorder.GetPoints().size());
    });
    // The code, and the one position kept.
    EXPECT_EQ(answer, c.code * 10 + 1) << c.name;
  }
  EXPECT_TRUE(fs::is_fifo(m_folder.join("pipe.csv")));
  EXPECT_TRUE(fs::is_empty(m_folder.join("folder.csv")));
}

// A project folder that is gone: no file is made, nothing is written, and
// the line is still kept.
TEST_F(TrackRecorderTest, AMissingFolderGetsNoFile) {
  const std::string path = m_folder.join("gone/P1.csv");
  m_recorder.Open(Geo_string(path));
  m_recorder.SetShown(true);
  m_recorder.Start(1);
  m_recorder.Tick(1, Rmc(2021, 6, 7, 8, 9, 10), {1, 2, 3});
  EXPECT_FALSE(fs::exists(m_folder.join("gone")));
  EXPECT_TRUE(m_recorder.IsRecording());
  EXPECT_EQ(m_recorder.GetPoints().size(), 1u);
}

}  // namespace
