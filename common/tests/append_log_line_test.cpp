// Geo_AppendLogLine on real files of a temporary program folder.

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "geo_append_log_line.h"
#include "geo_datetime.h"
#include "program_folder.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

Geo_string Now() { return Geo_FormatDateTime(static_cast<std::uint32_t>(std::time(nullptr))); }

// Lines are appended, each with its local time stamp, in GBK with CR LF;
// the file is created on the first line and never truncated.
TEST(AppendLogLine, AppendsStampedGbkLines) {
  const ombrix_test::ProgramFolder folder;
  const std::string before = Now().toMultiByte();
  Geo_AppendLogLine(L"OnNewPosition", L"np.log");
  Geo_AppendLogLine(L"天宝", L"np.log");
  const std::string after = Now().toMultiByte();

  const std::string text = ReadAll(folder.join("np.log"));
  const std::regex shape(
      "(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)_____OnNewPosition\r\n"
      "(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)_____\xCC\xEC\xB1\xA6\r\n");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(text, match, shape)) << text;
  for (int stamp : {1, 2}) {
    EXPECT_LE(before, match[stamp].str());
    EXPECT_LE(match[stamp].str(), after);
  }
}

TEST(AppendLogLine, AFileThatCannotBeOpenedIsLeftAlone) {
  const ombrix_test::ProgramFolder folder;
  Geo_AppendLogLine(L"x", L"missing/np.log");
  EXPECT_EQ(ReadAll(folder.join("missing/np.log")), "");
}

}  // namespace
