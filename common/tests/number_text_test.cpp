// The locale-free number texts: the same texts and values as printf and
// strtod under "C", and the same again under a locale with a decimal comma.

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "comma_locale.h"
#include "geo_number_text.h"
#include "geo_string.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

// Prints twice: the first call only measures, the second writes. The buffer has one character more
// for the terminating null, which resize then drops: 200.5 with 2 decimals measures 6, is written
// into 7 and comes back as "200.50". No fixed buffer would do, as some checks ask for more than
// 1000 decimals. The decimal sign is that of the locale in force.
std::string Printf(double value, int decimals) {
  const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// Turns each char into one wide character without decoding, which is right for ASCII only; the
// texts passed here are ASCII.
std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Equal bits, except that any two NaNs of one sign are equal: strtod keeps
// the digits of "nan(123)" in the payload, which no reader of ours sees.
::testing::AssertionResult SameDouble(double expected, double actual) {
  // The bytes are compared because == would take -0.0 for 0.0, and the sign of zero is part of
  // what the readers must give.
  const bool same = std::isnan(expected)
                        ? std::isnan(actual) && std::signbit(expected) == std::signbit(actual)
                        : std::memcmp(&expected, &actual, sizeof expected) == 0;
  if (same) return ::testing::AssertionSuccess();
  // Hexadecimal shows the exact value, so two doubles that differ in the last bit do not print
  // alike.
  return ::testing::AssertionFailure() << std::hexfloat << actual << " instead of " << expected;
}

// The values and decimal counts the checks against printf run through:
// exact halves, values just beside them, the ends of the range.
const std::vector<double> kEdgeValues = {0.0,
                                         -0.0,
                                         200.5,
                                         0.125,
                                         0.375,
                                         2.5,
                                         3.5,
                                         -2.5,
                                         1.005,
                                         0.045,
                                         1e15 + 0.5,
                                         9.995,
                                         0.5,
                                         1.5,
                                         1e22,
                                         1e23,
                                         123456789.987654321,
                                         DBL_MAX,
                                         -DBL_MAX,
                                         DBL_MIN,
                                         DBL_TRUE_MIN,
                                         4503599627370495.5,
                                         1.0 / 3,
                                         kInf,
                                         -kInf,
                                         kNaN,
                                         -kNaN};

}  // namespace

TEST(NumberText, FixedTextTable) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {200.5, 2, "200.50"},
      {-0.0, 2, "-0.00"},
      {0.0, 0, "0"},
      {0.125, 2, "0.12"},  // an exact half goes to the even digit
      {0.375, 2, "0.38"},
      {2.5, 0, "2"},
      {-3.5, 0, "-4"},
      {1.005, 2, "1.00"},  // held as 1.00499999...
      {1e21, 1, "1000000000000000000000.0"},
      {1.5, -1, "1.500000"},  // a negative count is printf's default of six
      {kInf, 2, "inf"},
      {-kInf, 0, "-inf"},
      {kNaN, 3, "nan"},
      {-kNaN, 3, "-nan"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Geo_FixedText(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
  // DBL_MAX has 309 digits before the point; the point and two decimals add 3.
  EXPECT_EQ(Geo_FixedText(DBL_MAX, 2).size(), 309u + 3u);
  // The smallest double is 2 to the power -1074 and has exactly 1074 decimals, so 1100 asks for
  // all of them and for zeros behind them.
  EXPECT_EQ(Geo_FixedText(-DBL_TRUE_MIN, 1100), Printf(-DBL_TRUE_MIN, 1100));
}

TEST(NumberText, FixedTextIsPrintfUnderC) {
  for (double value : kEdgeValues)
    for (int decimals : {0, 1, 2, 3, 6, 9, 13, 17, 20, 330, 1080})
      ASSERT_EQ(Geo_FixedText(value, decimals), Printf(value, decimals))
          << std::hexfloat << value << " " << decimals;
  // Random bit patterns, and short binary fractions, which land on halves.
  std::mt19937_64 random(17);
  // The generator has a fixed seed, so a failing value comes up again in the next run.
  for (int i = 0; i < 200000; ++i) {
    double value;
    const std::uint64_t bits = random();
    // Odd rounds take the bits as they are, which reaches NaNs, infinities and very large or small
    // exponents that a range of ordinary numbers would miss.
    if (i % 2) {
      std::memcpy(&value, &bits, sizeof value);
    } else {
      // The shift leaves a signed integer of 24 bits, which is divided by a power of two from 2^0
      // to 2^23. Such fractions end after a few decimals and so often lie exactly between two
      // texts: 5 / 2^3 is 0.625, and with 2 decimals it must go to the even digit, "0.62".
      value = std::ldexp(static_cast<double>(static_cast<std::int64_t>(bits) >> 40),
                         -static_cast<int>(bits % 24));
    }
    const int decimals = static_cast<int>(random() % 24);
    ASSERT_EQ(Geo_FixedText(value, decimals), Printf(value, decimals))
        << std::hexfloat << value << " " << decimals;
  }
}

TEST(NumberText, ShortestTextTable) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {39.75, "39.75"},
      {4.84813681109536e-06, "0.00000484813681109536"},
      {-0.0, "-0"},
      {0.0, "0"},
      {1e21, "1000000000000000000000"},
      {-200.5, "-200.5"},
      {1.0 / 3, "0.3333333333333333"},
      {kInf, "inf"},
      {-kInf, "-inf"},
      {kNaN, "nan"},
      {-kNaN, "-nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(Geo_ShortestText(c.value), c.text) << c.value;
  // All 309 digits are the exact ones of the value, not the 17 leading digits filled up with
  // zeros.
  EXPECT_EQ(Geo_ShortestText(-DBL_MAX), Printf(-DBL_MAX, 0));
  // The smallest double is about 4.94e-324, and the single digit of 5e-324 is enough to read it
  // back. Written without an exponent, the 5 stands at the 324th decimal, behind 323 zeros.
  EXPECT_EQ(Geo_ShortestText(DBL_TRUE_MIN), "0." + std::string(323, '0') + "5");
}

TEST(NumberText, ShortestTextReadsBackAsTheSameDouble) {
  for (double value : kEdgeValues) {
    const std::string text = Geo_ShortestText(value);
    // The text has to stay free of an exponent at both ends of the range; "inf" and "nan" have no
    // "e" either.
    EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
    EXPECT_TRUE(SameDouble(value, Geo_TextToDouble(text))) << text;
  }
  std::mt19937_64 random(23);
  for (int i = 0; i < 20000; ++i) {
    double value;
    const std::uint64_t bits = random();
    std::memcpy(&value, &bits, sizeof value);
    const std::string text = Geo_ShortestText(value);
    ASSERT_TRUE(SameDouble(value, Geo_TextToDouble(text))) << text;
    // One digit fewer would no longer read back: shortest.
    const auto point = text.find('.');
    // Only texts with two decimals or more are tried, since dropping the only decimal would drop
    // the point too. "39.75" has size 5 and its point at 2, so it is printed again with 5 - 2 - 2
    // = 1 decimal; "39.8" reads as another double, so the second decimal was needed.
    if (point != std::string::npos && text.size() > point + 2 && std::isfinite(value)) {
      const std::string shorter = Geo_FixedText(value, static_cast<int>(text.size() - point - 2));
      ASSERT_FALSE(SameDouble(value, Geo_TextToDouble(shorter))) << text;
    }
  }
}

// Stricter than Geo_TextToDouble: blanks around the number are accepted, but a rest such as "abc"
// refuses the whole field, as do hexadecimal, "inf", "nan" and a number too large for a double.
TEST(NumberText, FieldNumberTakesWholeFieldsOnly) {
  const struct {
    const wchar_t* field;
    bool isNumber;
    double value;
  } cases[] = {
      {L"39.75", true, 39.75}, {L" \t-12.5e2 ", true, -1250},
      {L"+7", true, 7},        {L"4428000.123", true, 4428000.123},
      {L"", false, 0},         {L"  ", false, 0},
      {L"+", false, 0},        {L"+-1", false, 0},
      {L"12abc", false, 0},    {L"abc", false, 0},
      {L"1,5", false, 0},      {L"0x10", false, 0},
      {L"inf", false, 0},      {L"nan", false, 0},
      {L"1e999", false, 0},    {L"\uFF11", false, 0},  // a full-width digit
  };
  for (const auto& c : cases) {
    // The start value occurs in no case, so finding it afterwards proves that a refused field
    // leaves the caller's variable untouched.
    double value = -99;
    EXPECT_EQ(Geo_FieldNumber(c.field, value), c.isNumber) << c.field;
    EXPECT_EQ(value, c.isNumber ? c.value : -99);
  }
}

TEST(NumberText, IntText) {
  EXPECT_EQ(Geo_IntText(0), "0");
  EXPECT_EQ(Geo_IntText(INT_MIN), "-2147483648");
  // Above INT_MAX: passed through an int, it would come out as "-1".
  EXPECT_EQ(Geo_IntText(4294967295u), "4294967295");
  EXPECT_EQ(Geo_IntText(LLONG_MIN), "-9223372036854775808");
  EXPECT_EQ(Geo_IntText(ULLONG_MAX), "18446744073709551615");
}

// Every text is checked against strtod and wcstod under "C" as well as
// against the value beside it.
TEST(NumberText, ReadsAsStrtod) {
  // With 400 zeros a number leaves the range of a double without an exponent: "1" and the zeros is
  // 1e400, read as infinity, and "0.", the zeros and "1" is 1e-401, read as 0.
  const std::string zeros(400, '0');
  // Cases worth knowing: an exponent without digits is left out, so "0x1p+-3" is 1 and "1e+" is 1.
  // "0x1p-1075" is exactly half the smallest double and goes to the even neighbour, 0, while
  // "0x1.8p-1075" is three quarters of it and rounds up.
  struct Case {
    std::string text;
    double value;
  } cases[] = {
      {"  +1.5e3xyz", 1500},
      {"", 0},
      {"abc", 0},
      {".5", 0.5},
      {"5.", 5},
      {".", 0},
      {"1,5", 1},
      {"\t\n\v\f\r 7", 7},
      {"-0", -0.0},
      {"-", 0},  // no number: zero without a sign
      {"-x", 0},
      {"+-1", 0},
      {"--1", 0},
      {"- 1", 0},
      {"1e", 1},
      {"1e+", 1},
      {"2E-2", 0.02},
      {"0x1p3", 8},
      {"-0X1.8P1", -3},
      {"0x.8", 0.5},
      {"0x1p", 1},
      {"0x1p+-3", 1},
      {"0xd1dddde1p+-994", 3520978401.0},
      {"0x", 0},
      {"0xg", 0},
      {"0xinf", 0},
      {"inf", kInf},
      {"-Infinity", -kInf},
      {"infinit", kInf},
      {"nan", kNaN},
      {"-NaN", -kNaN},
      {"nan(123)", kNaN},
      {"1e400", kInf},
      {"-1e400", -kInf},
      {"1" + zeros, kInf},
      {"0x1p1024", kInf},
      {"1e99999999999999999999", kInf},
      {"1e-400", 0},
      {"-1e-400", -0.0},
      {"0." + zeros + "1", 0},
      {"0x1p-1075", 0},
      {"0x1.8p-1075", DBL_TRUE_MIN},
      {"4e-324", DBL_TRUE_MIN},
      {"1.7976931348623157e308", DBL_MAX},
      {"1.7976931348623159e308", kInf},
      {"0.1000000000000000055511151231257827021181583404541015625000000000001", 0.1},
  };
  for (const auto& c : cases) {
    // The value in the table is checked apart from strtod's below, so a failure shows whether the
    // reader or the table is at odds with the C library.
    EXPECT_TRUE(SameDouble(c.value, Geo_TextToDouble(c.text))) << c.text;
    EXPECT_TRUE(SameDouble(std::strtod(c.text.c_str(), nullptr), Geo_TextToDouble(c.text)))
        << c.text;
    const std::wstring wide = Widen(c.text);
    EXPECT_TRUE(SameDouble(std::wcstod(wide.c_str(), nullptr), Geo_TextToDouble(wide))) << c.text;
  }
}

// Wide text: only the blanks of "C" are skipped, only ASCII digits count.
TEST(NumberText, ReadsWideAsWcstod) {
  const wchar_t* texts[] = {L"\u3000 5",  L"\u00a05",  L"5\u00b2", L"\uff11\uff12",
                            L"2.5\u20ac", L"\u2028 1", L"-\u0661"};
  for (const wchar_t* text : texts) {
    EXPECT_TRUE(SameDouble(std::wcstod(text, nullptr), Geo_TextToDouble(text)));
    EXPECT_EQ(std::wcstol(text, nullptr, 10), Geo_TextToLong(text));
  }
}

TEST(NumberText, ReadsLongAsStrtol) {
  // The cases show where reading stops and how it clamps: "0x10" gives 0, since "x" is no decimal
  // digit, and "1e3" gives 1. -2147483649 lies just below INT_MIN and must not be cut to 32 bits;
  // 99999999999999999999 does not even fit 64 bits and becomes LONG_MAX.
  struct Case {
    const char* text;
    long value;
  } cases[] = {
      {" +42x", 42},
      {"-2147483649", -2147483649L},
      {"9223372036854775807", LONG_MAX},
      {"99999999999999999999", LONG_MAX},
      {"-99999999999999999999", LONG_MIN},
      {"+-1", 0},
      {"-+1", 0},
      {"--1", 0},
      {"- 1", 0},
      {"", 0},
      {"0x10", 0},
      {"1e3", 1},
      {"1,5", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Geo_TextToLong(c.text), c.value) << c.text;
    EXPECT_EQ(Geo_TextToLong(c.text), std::strtol(c.text, nullptr, 10)) << c.text;
    const std::wstring wide = Widen(c.text);
    EXPECT_EQ(Geo_TextToLong(wide), std::wcstol(wide.c_str(), nullptr, 10)) << c.text;
  }
}

// Texts made of what numbers are made of, in random order: whatever a file
// holds, the reading is strtod's.
TEST(NumberText, RandomTextsReadAsStrtod) {
  // Characters listed more than once are drawn more often. Digits, points, exponents and signs are
  // frequent enough to form real numbers, and the letters can spell "inf", "nan" and hexadecimal
  // texts.
  const char alphabet[] = "0123456789012345678900000.......eEeE++--xXpPinfatyINFATY()_ \t,a";
  std::mt19937 random(29);
  for (int i = 0; i < 100000; ++i) {
    std::string text(random() % 16, ' ');
    // The count leaves out the array's terminating null. Drawn into a text, it would end the text
    // for strtod, which gets only c_str(), but not for the reader, which gets the whole string.
    for (char& c : text) c = alphabet[random() % (sizeof alphabet - 1)];
    const std::wstring wide = Widen(text);
    ASSERT_TRUE(SameDouble(std::strtod(text.c_str(), nullptr), Geo_TextToDouble(text))) << text;
    ASSERT_TRUE(SameDouble(std::wcstod(wide.c_str(), nullptr), Geo_TextToDouble(wide))) << text;
    ASSERT_EQ(std::strtol(text.c_str(), nullptr, 10), Geo_TextToLong(text)) << text;
  }
}

// What the texts are for: printf and strtod turn to the comma, these never.
TEST(NumberText, DecimalCommaLocaleChangesNothing) {
  // These texts are taken before the locale changes and serve as the expected ones, because Printf
  // itself writes a comma afterwards.
  std::vector<std::string> underC;
  for (double value : kEdgeValues) underC.push_back(Geo_FixedText(value, 9));

  CommaLocale comma;
  // Whether such a locale can be set depends on the machine, so its absence skips the test instead
  // of failing it.
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma: " << comma.failure();
  // Without this check a locale that did not take hold would let all that follows pass without
  // testing anything.
  ASSERT_EQ(Printf(200.5, 2), "200,50");  // the locale is in force

  for (std::size_t i = 0; i < kEdgeValues.size(); ++i)
    EXPECT_EQ(Geo_FixedText(kEdgeValues[i], 9), underC[i]);
  EXPECT_EQ(Geo_string(200.5, 2), L"200.50");
  EXPECT_EQ(Geo_string(L"200.50").toDouble(), 200.5);
  EXPECT_EQ(Geo_TextToDouble(std::string("200.50")), 200.5);
  // The comma still ends the number; a reader that followed the locale would give 1.5.
  EXPECT_EQ(Geo_TextToDouble(std::string("1,5")), 1.0);
  EXPECT_EQ(Geo_string(L"\u3000 7").toInt(), 0);  // blanks stay those of "C"
  EXPECT_EQ(Geo_string(-1234567).toInt(), -1234567);
}
