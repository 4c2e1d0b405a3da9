// Code-page conversions checked against the iconv tool.

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "geo_string.h"
#include "geo_utf8.h"
#include "peer_program.h"

namespace {

std::string iconvTool(const char* from, const char* to, const std::string& input) {
  const ombrix_test::ProgramRun r =
      ombrix_test::RunProgram({"iconv", "-c", "-f", from, "-t", to}, input);
  EXPECT_NE(r.status, -1) << "iconv could not be run";
  return r.output;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    out.push_back(line);
  }
  return out;
}

std::string bufToUtf8(const std::string& gbk, int size) {
  std::string out(static_cast<std::size_t>(size), '\x7f');
  const int n = Geo_AnsiToUTF8Buf(out.data(), size, gbk.data(), static_cast<int>(gbk.size()));
  EXPECT_EQ(out[static_cast<std::size_t>(n)], '\0');
  return out.substr(0, static_cast<std::size_t>(n));
}

std::string bufToAnsi(const std::string& utf8, int size) {
  std::string out(static_cast<std::size_t>(size), '\x7f');
  const int n = Geo_UTF8ToAnsiBuf(out.data(), size, utf8.data(), static_cast<int>(utf8.size()));
  EXPECT_EQ(out[static_cast<std::size_t>(n)], '\0');
  return out.substr(0, static_cast<std::size_t>(n));
}

}  // namespace

// Every two-byte code of rows A1 to F7, one per line, through iconv -c
// (which leaves a line empty for a code that has no character).
TEST(CodePage, EveryGb2312CodeMatchesIconv) {
  std::string codes;
  for (int row = 0xA1; row <= 0xF7; ++row) {
    for (int col = 0xA1; col <= 0xFE; ++col) {
      codes += static_cast<char>(row);
      codes += static_cast<char>(col);
      codes += '\n';
    }
  }
  const std::vector<std::string> expected = lines(iconvTool("GBK", "UTF-8", codes));
  const std::vector<std::string> input = lines(codes);
  ASSERT_EQ(expected.size(), input.size());
  std::string validGbk;
  std::string validUtf8;
  for (std::size_t i = 0; i < input.size(); ++i) {
    SCOPED_TRACE(testing::Message()
                 << "code " << std::hex << (input[i][0] & 0xFF) << (input[i][1] & 0xFF));
    if (expected[i].empty()) {
      EXPECT_EQ(Geo_GB2312ToUTF8(input[i]), "");
      continue;
    }
    EXPECT_EQ(Geo_GB2312ToUTF8(input[i]), expected[i]);
    EXPECT_EQ(Geo_UTF8ToGB2312(expected[i]), input[i]);
    validGbk += input[i] + "\n";
    validUtf8 += expected[i] + "\n";
  }
  EXPECT_GE(validGbk.size() / 3, 7445u);  // at least every character of GB2312
  // The own converters over all valid codes at once (compared quietly: the
  // texts are long).
  EXPECT_TRUE(bufToUtf8(validGbk, static_cast<int>(validGbk.size() * 3 + 1)) == validUtf8);
  EXPECT_TRUE(Geo_UTF8ToAnsi(validUtf8.c_str()) == validGbk);
  EXPECT_TRUE(Geo_string(validGbk).toMultiByte() == validGbk);
}

// Strict GB2312 maps these two codes elsewhere; the system code page is GBK.
TEST(CodePage, GbkNotStrictGb2312ForA1A4AndA1AA) {
  for (const char* code : {"\xA1\xA4", "\xA1\xAA"}) {
    const std::string gbk = iconvTool("GBK", "UTF-8", code);
    EXPECT_EQ(Geo_GB2312ToUTF8(code), gbk);
    EXPECT_NE(iconvTool("GB2312", "UTF-8", code), gbk);
  }
}

// Characters of names that GBK has and GB2312 lacks: none cuts the text.
TEST(CodePage, GbkOnlyCharactersConvertBothWays) {
  for (const char* text :
       {"朱镕基", "张堃", "陶喆", "王玥", "李赟", "刘昇", "温珺", "瑄", "测点镕-01", "ABC镕def"}) {
    SCOPED_TRACE(text);
    const std::string gbk = iconvTool("UTF-8", "GBK", text);
    ASSERT_FALSE(gbk.empty());
    EXPECT_NE(iconvTool("UTF-8", "GB2312", text).size(), gbk.size());
    EXPECT_EQ(Geo_UTF8ToGB2312(text), gbk);
    EXPECT_EQ(Geo_GB2312ToUTF8(gbk), text);
    const std::string utf16 = iconvTool("UTF-8", "UTF-16LE", text);
    EXPECT_EQ(Geo_string(gbk), Geo_FromUTF16LE(utf16.data(), utf16.size()));
    EXPECT_EQ(Geo_string(gbk).toMultiByte(), gbk);
    EXPECT_EQ(Geo_UTF8ToAnsi(text), gbk);
    EXPECT_EQ(bufToUtf8(gbk, 256), text);
  }
}

// Texts around the sizes where a fixed buffer would give way to an
// allocated one convert whole in both directions.
TEST(CodePage, LongTextsConvertWhole) {
  const std::string unit = iconvTool("UTF-8", "GBK", "巡检线路");  // 8 bytes of GBK
  for (std::size_t length : {340u, 341u, 1023u, 1024u, 2000u}) {
    SCOPED_TRACE(length);
    std::string gbk;
    while (gbk.size() + unit.size() <= length) gbk += unit;
    gbk.append(length - gbk.size(), 'x');
    ASSERT_EQ(gbk.size(), length);
    const std::string utf8 = iconvTool("GBK", "UTF-8", gbk);
    EXPECT_EQ(Geo_GB2312ToUTF8(gbk), utf8);
    EXPECT_EQ(bufToUtf8(gbk, static_cast<int>(3 * (length + 1))), utf8);

    std::string u;  // UTF-8 of exactly `length` bytes (12 per unit)
    const std::string unit8 = iconvTool("GBK", "UTF-8", unit);
    while (u.size() + unit8.size() <= length) u += unit8;
    u.append(length - u.size(), 'y');
    const std::string back = iconvTool("UTF-8", "GBK", u);
    EXPECT_EQ(Geo_UTF8ToGB2312(u), back);
    EXPECT_EQ(Geo_UTF8ToAnsi(u.c_str()), back);
    EXPECT_EQ(bufToAnsi(u, static_cast<int>(length + 1)), back);
  }
}

// Characters below U+0800 are two bytes of UTF-8, not overlong three.
// The euro sign is GBK's one single byte above ASCII (0x80).
TEST(CodePage, OwnConvertersUseShortestUtf8) {
  struct Case {
    const char* utf8;
  } cases[] = {{"°"},  {"±"},           {"×"}, {"÷"},  {"αβγΩ"},
               {"¤§"}, {"坐标 12°34′"}, {"a"}, {"9€"}, {"€中"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    const std::string gbk = iconvTool("UTF-8", "GBK", c.utf8);
    EXPECT_EQ(bufToUtf8(gbk, 64), c.utf8);
    EXPECT_EQ(bufToAnsi(c.utf8, 64), gbk);
  }
}

// The buffer bounds: never a cut character, never past the input length.
TEST(CodePage, OwnConvertersStayInBounds) {
  const std::string path = iconvTool("UTF-8", "GBK", "/data/项目/巡检任务/线路/杆塔/");
  std::string longPath;
  while (longPath.size() < 400) longPath += path;
  const std::string converted = bufToUtf8(longPath, 256);
  EXPECT_LE(converted.size(), 255u);
  EXPECT_GE(converted.size(), 253u);
  EXPECT_EQ(Geo_UTF8ToGB2312(converted), longPath.substr(0, Geo_UTF8ToGB2312(converted).size()));
  EXPECT_EQ(iconvTool("UTF-8", "UTF-16LE", converted).size() % 2, 0u);
  EXPECT_EQ(converted, Geo_GB2312ToUTF8(Geo_UTF8ToGB2312(converted)));  // whole characters only

  // Input lengths that end inside a character: the tail is not read.
  const std::string cut = std::string("ab") + "\xE4\xB8";  // a cut UTF-8 sequence
  EXPECT_EQ(bufToAnsi(cut, 16), "ab??");
  EXPECT_EQ(bufToUtf8("ab\xD6", 16), "ab?");          // a cut GBK lead byte
  EXPECT_EQ(bufToAnsi("\xC0\xAF", 16), "??");         // overlong '/'
  EXPECT_EQ(bufToAnsi("\xF0\x9F\x98\x80", 16), "?");  // outside GBK
  EXPECT_EQ(bufToAnsi("€中", 3), "\x80");             // 中 does not fit whole
  char one[1];
  EXPECT_EQ(Geo_AnsiToUTF8Buf(one, 1, "abc", 0), 0);
  EXPECT_EQ(one[0], '\0');
  EXPECT_EQ(Geo_UTF8ToAnsiBuf(one, 0, "abc", 0), 0);
  EXPECT_EQ(Geo_UTF8ToAnsi(nullptr), "");
}

TEST(CodePage, StrictConversionsReturnTheConvertedPrefix) {
  const std::string gbk = iconvTool("UTF-8", "GBK", "测量");
  EXPECT_EQ(Geo_GB2312ToUTF8(gbk + "\xFF\xFF" + gbk), "测量");
  EXPECT_EQ(Geo_UTF8ToGB2312("测量\xFF测量"), gbk);
  char in[] = "abc";
  char* src = in;
  std::size_t inLeft = 3;
  char out[8];
  char* dst = out;
  std::size_t outLeft = sizeof out;
  EXPECT_EQ(Geo_CodeConvert("NO-SUCH-CODE", "UTF-8", &src, &inLeft, &dst, &outLeft),
            static_cast<std::size_t>(-1));
  EXPECT_EQ(inLeft, 3u);
}

// Wide text to UTF-8 without the code page: what GBK holds converts as
// through it, and what it does not hold (Latin-1 letters beyond it, signs
// outside the BMP) is kept rather than cut.
TEST(CodePage, WideToUtf8Directly) {
  const struct {
    const wchar_t* wide;
    const char* utf8;
  } cases[] = {{L"", ""},
               {L"系统点", "系统点"},
               {L"°C", "°C"},
               {L"café ÿ", "café ÿ"},
               {L"图层\U0001F600", "图层\U0001F600"}};
  for (const auto& c : cases) EXPECT_EQ(Geo_ToUTF8(c.wide), c.utf8) << c.utf8;
  EXPECT_EQ(Geo_ToUTF8(L"坐标 12°"), Geo_GB2312ToUTF8(Geo_string(L"坐标 12°").toMultiByte()));
  std::string appended = "台账";
  Geo_AppendUTF8(appended, L"图层\U0001F600");
  EXPECT_EQ(appended, "台账图层\U0001F600");
}

// UTF-8 to wide text without the code page: a character GBK lacks stays
// whole, and a broken sequence becomes U+FFFD without ending the text.
TEST(CodePage, Utf8ToWideDirectly) {
  const struct {
    std::string utf8;
    std::wstring wide;
  } cases[] = {{"", L""},
               {"系统点", L"系统点"},
               {"한국 50%", L"한국 50%"},
               {"图层\U0001F600", L"图层\U0001F600"},
               {"a\xE4\xB8"
                "b",
                L"a\uFFFD\uFFFDb"},            // cut by the next letter
               {"\xC0\xAF", L"\uFFFD\uFFFD"},  // overlong '/'
               {std::string("x\0y", 3), std::wstring(L"x\0y", 3)}};
  for (const auto& c : cases) EXPECT_EQ(Geo_FromUTF8(c.utf8), c.wide) << c.utf8;
  EXPECT_EQ(Geo_ToUTF8(Geo_FromUTF8("坐标 12°")), "坐标 12°");
}

TEST(CodePage, Utf16LeRoundTrip) {
  const Geo_string text = L"图层A\U0001F600";
  const std::string bytes = Geo_ToUTF16LE(text);
  EXPECT_EQ(bytes, iconvTool("UTF-8", "UTF-16LE", "图层A\U0001F600"));
  EXPECT_EQ(Geo_FromUTF16LE(bytes.data(), bytes.size()), text);
  EXPECT_EQ(Geo_FromUTF16LE(bytes.data(), bytes.size() - 1),
            L"图层A\uFFFD");  // odd byte, lone surrogate
  EXPECT_EQ(Geo_FromUTF16LE("\x00\xDC", 2), L"\uFFFD");
  std::wstring appended = L"台账";
  Geo_AppendFromUTF16LE(appended, bytes.data(), bytes.size());
  EXPECT_EQ(appended, L"台账" + text);
}
