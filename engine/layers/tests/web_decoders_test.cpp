// The texts of the web map services: reply headers and bodies, the
// polyline and base64 variant decoders, the conversion reply and the
// directions reply. All come from outside: none may read past its input.

#include <gtest/gtest.h>

#include <string>

#include "layers/directions_reply.h"
#include "layers/web_decoders.h"
#include "layers/web_reply.h"

using namespace korvath_map;

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Starts from an empty route, so the size of the result is the number of points this text gave.
std::vector<RoutePoint> Decoded(const std::string& text) {
  std::vector<RoutePoint> points;
  DecodePolyline(text, &points);
  return points;
}

// The fatal size check leaves only this function, which keeps the loop from indexing past the
// points; the calling test goes on. The tolerance absorbs rounding and is far below the format's
// step of 0.00001 degrees.
void ExpectPoints(const std::vector<RoutePoint>& points,
                  std::initializer_list<RoutePoint> expected) {
  ASSERT_EQ(points.size(), expected.size());
  size_t i = 0;
  for (const RoutePoint& e : expected) {
    EXPECT_NEAR(points[i].longitude, e.longitude, 1e-9) << i;
    EXPECT_NEAR(points[i].latitude, e.latitude, 1e-9) << i;
    ++i;
  }
}

TEST(Polyline, ThePublishedExampleAsLongitudeLatitude) {
  // The text holds latitude before longitude, and from the second point on only differences: 38.5
  // + 2.2 = 40.7 and -120.2 - 0.75 = -120.95. The decoder has to add them up and swap each pair.
  ExpectPoints(Decoded("_p~iF~ps|U_ulLnnqC_mqNvxq`@"),
               {{-120.2, 38.5}, {-120.95, 40.7}, {-126.453, 43.252}});
  EXPECT_TRUE(Decoded("").empty());
}

TEST(Polyline, ASecondTextExtendsTheRoute) {
  std::vector<RoutePoint> route = {{1, 2}};
  DecodePolyline("_p~iF~ps|U", &route);
  // The sums start at zero for each text and don't go on from the last point of the route;
  // otherwise the new point would be (-119.2, 40.5).
  ExpectPoints(route, {{1, 2}, {-120.2, 38.5}});
}

// Cut inside a value or between a pair's two values: the points before
// stay, nothing is read past the end. A run of continuation characters
// longer than 32 bits stops shifting.
TEST(Polyline, TextsCutShortEndTheDecoding) {
  const struct {
    const char* text;
    size_t points;
  } cases[] = {{"_p~iF~ps|U_ulL", 1},        {"_p~iF~ps|U_", 1},           {"_p~i", 0}, {"~", 0},
               {"~~~~~~~~~~~~~~~~~~~~?", 0}, {"~~~~~~~~~~~~~~~~~~~~??", 1}};
  // Each character carries five bits after 63 is subtracted, plus a bit that says more follow. "~"
  // says so and "?" is a final zero, so the long run with one "?" is a single value without a
  // partner and gives no point; a second "?" completes the pair.
  for (const auto& c : cases) EXPECT_EQ(Decoded(c.text).size(), c.points) << c.text;
}

TEST(Base64Variant, GroupsAndTheEndMark) {
  // Four characters give three bytes, "[" ends the text, and "*" and "-" are the digits 62 and 63.
  // A group cut short without the mark, as in "TWF", gives nothing. A mark right after a full
  // group adds one zero byte, so the last expected string needs its explicit length of 4.
  const struct {
    const wchar_t* text;
    std::string bytes;
  } cases[] = {
      {L"TWFu", "Man"},
      {L"TWE[", "Ma"},
      {L"TQ[", "M"},
      {L"TWF", ""},
      {L"TWFuTWFu", "ManMan"},
      {L"*-*-", "\xFB\xFF\xBF"},
      {L"TWFu[", std::string("Man\0", 4)},
  };
  for (const auto& c : cases) {
    uint8_t out[16] = {};
    const int32_t n = DecodeBase64Variant(c.text, out, sizeof out);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), size_t(n)), c.bytes)
        << std::wstring(c.text).size();
  }
}

TEST(Base64Variant, NeverWritesPastItsRoom) {
  // The fifth byte is a guard behind the room of 4. The room ends inside the second group, so one
  // byte of it is written: "Man" and then "M".
  uint8_t out[5] = {0, 0, 0, 0, 0x55};
  EXPECT_EQ(DecodeBase64Variant(L"TWFuTWFuTWFu", out, 4), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), "ManM");
  EXPECT_EQ(out[4], 0x55);
  EXPECT_EQ(DecodeBase64Variant(L"TWFu", out, 0), 0);
}

TEST(ConvertReply, ValuesKeepTenAndNineCharacters) {
  // "121.50440207" and "31.2401954" in the variant.
  const std::wstring reply = L"{\"error\":0,\"x\":\"MTIxLjUwNDQwMjA3\",\"y\":\"MzEuMjQwMTk1NA==\"}";
  double x = 0, y = 0;
  ASSERT_EQ(ParseConvertReply(reply, &x, &y), 1);
  // x is cut after ten characters, "121.50440207" to "121.504402", and y after nine, "31.2401954"
  // to "31.240195". The nine characters of y fill three whole groups, so its "=" ending plays no
  // part in the value.
  EXPECT_EQ(x, 121.504402);
  EXPECT_EQ(y, 31.240195);
}

TEST(ConvertReply, RefusedRepliesLeaveTheOutputs) {
  const wchar_t* cases[] = {
      L"{\"error\":1,\"x\":\"MTIxLjUwNDQwMjA3\",\"y\":\"MzEuMjQwMTk1NA==\"}",  // status not 0
      L"{\"error\":0,\"x\":\"MTIxLjUwNDQwMjA3\"}",                             // two parts
      L"{\"error\":0,\"x\":\"M\",\"y\":\"MzEuMjQwMTk1NA==\"}",                 // a short part
      L"{\"error\":0,\"x\":\"MTI\",\"y\":\"MzEuMjQwMTk1NA==\"}",               // x gives nothing
      L"",
  };
  for (const wchar_t* reply : cases) {
    // 7 and 8 must survive. In the fourth case only x is bad, so y may not be stored before both
    // values are known to be good.
    double x = 7, y = 8;
    EXPECT_EQ(ParseConvertReply(reply, &x, &y), 0) << reply;
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
  }
}

TEST(ReplyHeader, StatusAndLength) {
  // The header size is the offset of the body: 17 bytes of status line, 19 of length line and 2
  // for the empty line make 38. The length 4294967301 is 2^32 + 5, which a 32-bit read would turn
  // into 5. The field name must match in case.
  const struct {
    const char* name;
    std::string reply;
    int64_t length;
    size_t header;
  } cases[] = {
      {"ok", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", 5, 38},
      {"404", "HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\n\r\nhello", -1, 0},
      {"lower-case name", "HTTP/1.1 200 OK\r\ncontent-length: 5\r\n\r\nhello", -1, 0},
      {"no length", "HTTP/1.1 200 OK\r\nServer: x\r\n\r\nhello", -1, 0},
      {"no empty line", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", -1, 0},
      {"64-bit length", "HTTP/1.1 200 OK\r\nContent-Length: 4294967301\r\n\r\n", 4294967301LL, 47},
      {"beyond 64 bits", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n", -1, 0},
      {"length in the body", "HTTP/1.1 200 OK\r\n\r\nContent-Length: 5\r\n", -1, 0},
  };
  for (const auto& c : cases) {
    size_t header = 0;
    const std::vector<uint8_t> bytes = Bytes(c.reply);
    EXPECT_EQ(ParseReplyHeader(bytes.data(), bytes.size(), &header), c.length) << c.name;
    // The header size is checked only for accepted replies; on refusal the test asks nothing of
    // it.
    if (c.length >= 0) {
      EXPECT_EQ(header, c.header) << c.name;
    }
  }
}

// The body is the Content-Length bytes right after the header, whatever
// follows; replies above the bound or shorter than their length give none.
TEST(ReplyBody, TheLengthAfterTheHeader) {
  const std::string header = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n";
  const std::string body(100, 'b');
  std::vector<uint8_t> got;
  const std::vector<uint8_t> extra = Bytes(header + body + "xy");
  ASSERT_TRUE(ExtractReplyBody(extra.data(), extra.size(), kDefaultMaxReply, &got));
  EXPECT_EQ(std::string(got.begin(), got.end()), body);

  // One byte short of the announced 100.
  const std::vector<uint8_t> shortReply = Bytes(header + body.substr(1));
  const std::vector<uint8_t> exact = Bytes(header + body);
  const std::vector<uint8_t> empty = Bytes("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
  // The single 1 has to outlast all three refusals. A length of 0 is among them, so an empty body
  // counts as no body.
  got = {1};
  EXPECT_FALSE(ExtractReplyBody(shortReply.data(), shortReply.size(), kDefaultMaxReply, &got));
  EXPECT_FALSE(ExtractReplyBody(exact.data(), exact.size(), 99, &got));
  EXPECT_FALSE(ExtractReplyBody(empty.data(), empty.size(), kDefaultMaxReply, &got));
  EXPECT_EQ(got, std::vector<uint8_t>{1});
}

TEST(DirectionsReply, ThePointsOfTheOverviewPolyline) {
  const std::string reply =
      "HTTP/1.1 200 OK\r\n\r\n<DirectionsResponse><route><overview_polyline>"
      "<points>_p~iF~ps|U</points></overview_polyline></route></DirectionsResponse>";
  // The point already in the route must stay in front: the reply's points are appended.
  std::vector<RoutePoint> route = {{5, 6}};
  ASSERT_EQ(ParseDirectionsReply(reply, &route), 1);
  ExpectPoints(route, {{5, 6}, {-120.2, 38.5}});
}

TEST(DirectionsReply, RefusedRepliesLeaveTheRoute) {
  std::string nested;
  for (int i = 0; i < 300; ++i) nested += "<a>";
  // In turn: points outside an overview polyline, a document without the reply header before it,
  // elements left open, and nesting deeper than the limit.
  const std::string cases[] = {
      "HTTP/1.1 200 OK\r\n\r\n<R><route><points>_p~iF~ps|U</points></route></R>",
      "<R><route><overview_polyline><points>_p~iF~ps|U</points></overview_polyline></route></R>",
      "HTTP/1.1 200 OK\r\n\r\n<R><route><overview_polyline>",
      "HTTP/1.1 200 OK\r\n\r\n" + nested,
  };
  for (const std::string& reply : cases) {
    std::vector<RoutePoint> route = {{5, 6}};
    EXPECT_EQ(ParseDirectionsReply(reply, &route), 0) << reply.substr(0, 60);
    EXPECT_EQ(route.size(), 1u);
  }
  // "<a>" has three characters, so the first 3 * 256 of them open 256 elements, which is just
  // allowed, and one more is refused.
  EXPECT_TRUE(XmlNestingWithin(nested.substr(0, 3 * 256), kMaxXmlDepth));
  EXPECT_FALSE(XmlNestingWithin(nested.substr(0, 3 * 257), kMaxXmlDepth));
  // Self-closing elements, instructions, comments and closed siblings add no lasting depth, so a
  // limit of 1 is enough.
  EXPECT_TRUE(XmlNestingWithin("<a/><a/><?x?><!-- c --><b></b>", 1));
}

}  // namespace
