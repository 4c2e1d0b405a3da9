// The engine's text helpers and set_EngineWorkspace.

#include <gtest/gtest.h>

#include <cstdlib>

#include "carto_exports.h"
#include "core/engine_text.h"

using namespace korvath_map;

namespace {

// The space trimmers take every blank at their side but no tab or line end. TrimLineEnds takes at
// most one character from each side, so "\r\nab\r\n" keeps its inner "\n" and "\r", and a lone
// "\n" must not be taken twice.
TEST(EngineText, Trims) {
  struct Case {
    std::wstring text, left, right, both, lineEnds;
  } cases[] = {
      {L"  a b  ", L"a b  ", L"  a b", L"a b", L"  a b  "},
      {L"\tword ", L"\tword ", L"\tword", L"\tword", L"\tword "},  // tabs stay
      {L"   ", L"", L"", L"", L"   "},
      {L"\r\nab\r\n", L"\r\nab\r\n", L"\r\nab\r\n", L"\r\nab\r\n", L"\nab\r"},
      {L"\n", L"\n", L"\n", L"\n", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimLeftSpaces(c.text), c.left);
    EXPECT_EQ(TrimRightSpaces(c.text), c.right);
    EXPECT_EQ(TrimSpaces(c.text), c.both);
    EXPECT_EQ(TrimLineEnds(c.text), c.lineEnds);
  }
}

// The text is cut at "\n", then each line loses at most one "\r" per side: "\r\rx\r\r\ny" is cut
// into "\r\rx\r\r" and "y", and the first becomes "\rx\r". An empty line in the middle counts, but
// a final line end adds none.
TEST(EngineText, SplitLines) {
  struct Case {
    std::wstring text;
    std::vector<std::wstring> lines;
  } cases[] = {
      {L"one\ntwo\nthree", {L"one", L"two", L"three"}},
      {L"one\r\ntwo\r\n", {L"one", L"two"}},  // no lost last character, no empty tail
      {L"a\n\nb", {L"a", L"", L"b"}},
      {L"\r\rx\r\r\ny", {L"\rx\r", L"y"}},  // one line end off each side
      {L"", {}},
  };
  // Narrowing character by character works only because the case texts are ASCII; GBK bytes are
  // tested separately below.
  const auto narrow = [](const std::wstring& text) {
    return std::string(text.begin(), text.end());
  };
  for (const Case& c : cases) {
    // The old entry must be gone afterwards: splitting replaces the list and does not append to
    // it.
    std::vector<std::wstring> lines = {L"stale"};
    SplitLines(c.text, lines);
    EXPECT_EQ(lines, c.lines);
    std::vector<std::string> narrowLines = {"stale"}, expected;
    SplitLinesNarrow(narrow(c.text), narrowLines);
    for (const std::wstring& line : c.lines) expected.push_back(narrow(line));
    EXPECT_EQ(narrowLines, expected);
  }
  std::vector<std::string> bytes;
  SplitLinesNarrow("\xB5\xD8\r\n\xCD\xBC", bytes);
  EXPECT_EQ(bytes, (std::vector<std::string>{"\xB5\xD8", "\xCD\xBC"}));
  std::vector<std::wstring> lines;
  SplitLinesAnsi("\xB5\xD8\n\xCD\xBC", lines);
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"地", L"图"}));

  // The two getters differ on an index past the end: GetLineW leaves the target as it was, while
  // GetLineAnsi empties it. Both answer 0.
  std::wstring w = L"kept";
  EXPECT_EQ(GetLineW(lines, 2, w), 0);
  EXPECT_EQ(w, L"kept");
  EXPECT_EQ(GetLineW(lines, 1, w), 1);
  EXPECT_EQ(w, L"图");
  std::string a = "old";
  EXPECT_EQ(GetLineAnsi(lines, 0, a), 1);
  EXPECT_EQ(a, "\xB5\xD8");
  EXPECT_EQ(GetLineAnsi(lines, 5, a), 0);
  EXPECT_EQ(a, "");
}

TEST(EngineText, Numbers) {
  EXPECT_EQ(TextToInt("  -42abc"), -42);
  EXPECT_EQ(TextToInt("x"), 0);
  EXPECT_EQ(TextToDouble(" 2.5e1z"), 25.0);
  // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
  // would not give an int.
  EXPECT_EQ(IntToText(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(DoubleToText(0.5), "0.500000");
  EXPECT_EQ(DoubleToText(-1.0 / 3), "-0.333333");
  std::string big = DoubleToText(1e300);
  char expected[400];
  std::snprintf(expected, sizeof expected, "%f", 1e300);
  EXPECT_EQ(big, expected);
  // 1e300 has 301 digits before the point, and the point with six decimals adds 7, so the result
  // cannot be built in a small fixed buffer.
  EXPECT_EQ(big.size(), 301u + 7u);
}

TEST(EngineText, Conversions) {
  EXPECT_EQ(AnsiToWide("\xB5\xD8\xCD\xBC"), L"地图");
  EXPECT_EQ(WideToAnsi(L"地图"), "\xB5\xD8\xCD\xBC");
  EXPECT_EQ(AnsiToUtf8String("a\xB5\xD8"), "a\xE5\x9C\xB0");
  EXPECT_EQ(Utf8ToAnsiString("a\xE5\x9C\xB0"), "a\xB5\xD8");
  std::string ascii(1024, 'x');
  EXPECT_EQ(Utf8ToAnsiString(ascii.c_str()), ascii);
  // 600 characters are 1200 bytes in GBK and 1800 in UTF-8, so a conversion that cuts long texts
  // would fail the round trip.
  std::string longGbk;
  for (int i = 0; i < 600; ++i) longGbk += "\xB5\xD8";
  EXPECT_EQ(Utf8ToAnsiString(AnsiToUtf8String(longGbk).c_str()), longGbk);

  wchar_t* wide = nullptr;
  // The count includes the terminator: one character and the zero make 2. Below, two GBK bytes,
  // one ASCII byte and the zero make 4. The caller releases either result with std::free.
  EXPECT_EQ(AnsiToWideAlloc("\xB5\xD8", &wide), 2);
  EXPECT_STREQ(wide, L"地");
  std::free(wide);
  char* narrow = nullptr;
  EXPECT_EQ(WideToAnsiAlloc(L"地a", &narrow), 4);
  EXPECT_STREQ(narrow,
               "\xB5\xD8"
               "a");
  std::free(narrow);
  EXPECT_EQ(AnsiToWideAlloc(nullptr, &wide), 0);
}

TEST(EngineText, FindAndDirectory) {
  EXPECT_EQ(FindCharW(L"abcb", L'b'), 1);
  EXPECT_EQ(FindCharW(L"abc", L'z'), -1);
  EXPECT_EQ(FindLastChar("abcb", 'b'), 3);
  EXPECT_EQ(FindLastChar("abc", 'z'), -1);

  // The last separator and what follows it are dropped, so a path ending in a separator loses only
  // that, and a bare file name gives an empty directory. The GBK case needs a scan by whole
  // characters: a plain search for the last 5C byte would cut 乗 in half.
  struct Case {
    std::string path, directory;
  } cases[] = {
      {"file.txt", ""},
      {"\\a\\b\\", "\\a\\b"},
      {"\\a\\b\\c", "\\a\\b"},
      {"/tmp/x/map.cfg", "/tmp/x"},         // this system's own separator too
      {"\\a\\\xB5\xD8\x81\x5C.db", "\\a"},  // "\a\地乗.db": a 5C byte inside 乗
  };
  for (const Case& c : cases) EXPECT_EQ(DirectoryPart(c.path), c.directory) << c.path;
  EXPECT_EQ(DirectoryPartW(L"\\地图\\图层\\a.db"), L"\\地图\\图层");
}

// Each call replaces the stored directory, so a path without one, or null, leaves it empty and
// does not keep the earlier value.
TEST(EngineText, EngineWorkspace) {
  set_EngineWorkspace(L"\\Storage\\Maps\\city.map");
  EXPECT_EQ(GetEngineWorkspace(), L"\\Storage\\Maps");
  set_EngineWorkspace(L"plain.map");
  EXPECT_EQ(GetEngineWorkspace(), L"");
  set_EngineWorkspace(nullptr);
  EXPECT_EQ(GetEngineWorkspace(), L"");
}

}  // namespace
