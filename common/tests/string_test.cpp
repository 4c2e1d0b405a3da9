// Geo_string: construction, assignment, formatting, numbers, trimming,
// splitting, and the split into lines.

#include <gtest/gtest.h>

#include "geo_split_lines.h"
#include "geo_string.h"

namespace {
// Builds the expected fields from plain literals, so that the tables below stay short and can be
// compared with a whole result vector at once.
std::vector<Geo_string> fields(const std::vector<const wchar_t*>& texts) {
  return {texts.begin(), texts.end()};
}
}  // namespace

TEST(GeoString, NullAndEmptyConstruction) {
  // The casts choose the constructor, as a bare nullptr would fit both the wide and the narrow
  // pointer.
  EXPECT_TRUE(Geo_string(static_cast<const wchar_t*>(nullptr)).empty());
  EXPECT_TRUE(Geo_string(static_cast<const char*>(nullptr)).empty());
  EXPECT_TRUE(Geo_string("").empty());
  EXPECT_EQ(Geo_string("\xB2\xE2\xC1\xBF"), L"测量");  // GBK bytes
  EXPECT_EQ(Geo_string(std::string("\xB2\xE2")), L"测");
}

// A null pointer keeps the content, and so does an empty narrow text; an
// empty wide text is a text like any other and empties the string.
TEST(GeoString, AssigningNullOrEmpty) {
  const struct {
    const char* name;
    // The lambdas capture nothing and so convert to plain function pointers; each one picks its
    // assignment operator by the type of what it assigns.
    void (*assign)(Geo_string&);
    const wchar_t* result;
  } cases[] = {
      {"null narrow", [](Geo_string& s) { s = static_cast<const char*>(nullptr); }, L"keep"},
      {"empty narrow", [](Geo_string& s) { s = ""; }, L"keep"},
      {"null wide", [](Geo_string& s) { s = static_cast<const wchar_t*>(nullptr); }, L"keep"},
      {"empty wide", [](Geo_string& s) { s = L""; }, L""},
      {"empty wide from a buffer", [](Geo_string& s) { s = std::wstring().c_str(); }, L""},
      {"narrow", [](Geo_string& s) { s = "\xB2\xE2"; }, L"测"},
      {"wide", [](Geo_string& s) { s = L"w"; }, L"w"},
  };
  for (const auto& c : cases) {
    // A fresh string for each case, so "keep" can only be there afterwards if this assignment left
    // it alone.
    Geo_string s(L"keep");
    c.assign(s);
    EXPECT_EQ(s, c.result) << c.name;
  }
}

TEST(GeoString, NumberTexts) {
  // The suffixes and the cast choose the constructor. -0.125 lies exactly between two texts and
  // goes to the even digit, "-0.12".
  struct Case {
    Geo_string value;
    const wchar_t* text;
  } cases[] = {
      {Geo_string(2.5, 3), L"2.500"},
      {Geo_string(-7), L"-7"},
      {Geo_string(4294967295u), L"4294967295"},
      {Geo_string(4294967296ull), L"4294967296"},
      {Geo_string(static_cast<std::uint64_t>(18446744073709551615ull)), L"18446744073709551615"},
      {Geo_string(1.0 / 3, 0), L"0"},
      {Geo_string(-0.125, 2), L"-0.12"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value, c.text);
  Geo_string s;
  s.setDouble(1e300, 20);  // longer than 256 characters: kept whole
  // 1e300 has 301 digits before the point; the point and 20 decimals add 21.
  EXPECT_EQ(s.size(), 301u + 21u);
  s.setUInt64(4294967296ull);
  EXPECT_EQ(s, L"4294967296");
  s.setUInt(7u);
  EXPECT_EQ(s, L"7");
  // Written as a difference because 2147483648 does not fit an int.
  s.setInt(-2147483647 - 1);
  EXPECT_EQ(s, L"-2147483648");
}

TEST(GeoString, ReadingNumbers) {
  // Values out of range clamp: 99999999999 gives the largest int and the largest 32-bit unsigned
  // number. A small negative number wraps when read as unsigned, -12 becoming 2^32 - 12 =
  // 4294967284, whereas -99999999999 gives the maximum.
  struct Case {
    const wchar_t* text;
    int asInt;
    std::uint32_t asULong;
    double asDouble;
  } cases[] = {
      {L"", 0, 0, 0.0},
      {L"  42abc", 42, 42, 42.0},
      {L"-12", -12, 4294967284u, -12.0},
      {L"99999999999", 2147483647, 4294967295u, 99999999999.0},
      {L"-99999999999", -2147483647 - 1, 4294967295u, -99999999999.0},
      {L"3.75", 3, 3, 3.75},
      {L"x1", 0, 0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.asInt);
    EXPECT_EQ(Geo_string(c.text).toInt(), c.asInt);
    EXPECT_EQ(Geo_string(c.text).toULong(), c.asULong);
    EXPECT_DOUBLE_EQ(Geo_string(c.text).toDouble(), c.asDouble);
  }
}

TEST(GeoString, FormatLimitKeepsPreviousContent) {
  // The longest result that format accepts; the "!" added further down makes it 8192 characters,
  // which is refused.
  const std::wstring fits(8191, L'x');
  Geo_string s(L"before");
  EXPECT_TRUE(s.format(L"%ls", fits.c_str()));
  EXPECT_EQ(s.size(), 8191u);
  s = L"before";
  EXPECT_FALSE(s.format(L"%ls!", fits.c_str()));
  EXPECT_EQ(s, L"before");
  EXPECT_TRUE(s.appendFormat(L"-%d-%ls", 5, L"层"));
  EXPECT_EQ(s, L"before-5-层");
  // The piece to append is too long by itself; the refusal must not leave a part of it behind.
  EXPECT_FALSE(s.appendFormat(L"%ls!", fits.c_str()));
  EXPECT_EQ(s, L"before-5-层");
  EXPECT_TRUE(s.format(L"QUERY_TIME = %.6lf\n", 0.5));
  EXPECT_EQ(s, L"QUERY_TIME = 0.500000\n");
}

TEST(GeoString, ConcatenationAndConversion) {
  Geo_string a(L"base");
  EXPECT_EQ(a + Geo_string(L".db"), L"base.db");
  EXPECT_EQ(a + static_cast<const wchar_t*>(nullptr), L"base");
  // "basex" also shows that the + before it built a new string and left a as it was.
  EXPECT_EQ(a + L"x", L"basex");
  a += Geo_string(L"!");
  EXPECT_EQ(a, L"base!");
  EXPECT_EQ(a.toWString(), std::wstring(L"base!"));
  EXPECT_EQ(Geo_string(L"MiXeD").toLower(), L"mixed");
  EXPECT_EQ(Geo_string(L"测量").toMultiByte(), "\xB2\xE2\xC1\xBF");
  EXPECT_EQ(Geo_string().toMultiByte(), "");
  EXPECT_EQ(Geo_string(L"a\U0001F600").toMultiByte(), "a?");  // no GBK character
}

TEST(GeoString, Trimming) {
  struct Case {
    const wchar_t* text;
    const wchar_t* left;
    const wchar_t* right;
    const wchar_t* both;
  } cases[] = {
      {L"  ab c \t", L"ab c \t", L"  ab c", L"ab c"},
      {L" \t ", L"", L"", L""},
      {L"", L"", L"", L""},
      {L"abc", L"abc", L"abc", L"abc"},
  };
  for (const auto& c : cases) {
    // Each trim gets its own string, so none works on the result of another.
    EXPECT_EQ(Geo_string(c.text).trimLeft(L" \t"), c.left);
    EXPECT_EQ(Geo_string(c.text).trimRight(L" \t"), c.right);
    EXPECT_EQ(Geo_string(c.text).trim(L" \t"), c.both);
  }
}

TEST(GeoString, Splitting) {
  struct Case {
    const wchar_t* text;
    const wchar_t* separator;
    std::vector<const wchar_t*> fields;
  } cases[] = {
      {L"a,,b,", L",", {L"a", L"", L"b", L""}},
      {L"", L",", {L""}},
      {L"a::b", L"::", {L"a", L"b"}},
      {L"abc", L"", {L"abc"}},  // an empty separator occurs nowhere
  };
  // The old entry must be gone after the first split: the results replace what the vector held.
  std::vector<Geo_string> out{Geo_string(L"stale")};
  for (const auto& c : cases) {
    // Empty fields count here, so n separators give n + 1 fields: "a,,b," has three commas and
    // four fields, the last one empty.
    Geo_string(c.text).split(out, c.separator);
    EXPECT_EQ(out, fields(c.fields));
  }
  // Unlike split, splitAny drops empty fields and takes each character of its second argument as a
  // separator.
  Geo_string(L",,a,,b").splitAny(out, L",");
  EXPECT_EQ(out, fields({L"a", L"b"}));
  Geo_string(L",;,").splitAny(out, L",;");
  EXPECT_TRUE(out.empty());
  // With no separator characters the whole text is one field.
  Geo_string(L"x y").splitAny(out, L"");
  EXPECT_EQ(out, fields({L"x y"}));
}

TEST(GeoSplitLines, DropsEmptyLines) {
  struct Case {
    const wchar_t* text;
    std::vector<const wchar_t*> lines;
  } cases[] = {
      {L"a\r\n\r\nb\r\n", {L"a", L"b"}}, {L"\r\n\n\r", {}}, {L"", {}}, {L"one", {L"one"}},
      {L"x\ny\rz", {L"x", L"y", L"z"}},
  };
  std::vector<Geo_string> lines{Geo_string(L"stale")};
  for (const auto& c : cases) {
    // "\r" and "\n" each end a line by themselves, so "\r\n" leaves an empty line between them,
    // which is dropped like the others.
    Geo_SplitLines(lines, c.text);
    EXPECT_EQ(lines, std::vector<Geo_string>(c.lines.begin(), c.lines.end()));
  }
}
