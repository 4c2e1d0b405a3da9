// The widths and header values of the request frames at their edges, the
// packers' buffers, and what the builders leave alone.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "geo_gbk_field.h"
#include "hex_text.h"
#include "map_comm.h"
#include "request_cases.h"
#include "upload/server_requests.h"

namespace {

// A frame opens with the 0x7B byte, then 4 bytes of length and 2 each of type, sequence number,
// sender id and receiver id: 1 + 4 + 2 + 2 + 2 + 2 = 13. Two more bytes follow the body, so a
// 44-byte login body makes a 59-byte frame, and the length field holds the size less 3, here 56
// (hex 38).
constexpr std::size_t kBody = 13;  // frame offset of the body

std::string Hex(const std::string& bytes) { return ombrix_test::HexOf(bytes.data(), bytes.size()); }
// `n` counts bytes, not digits: Zeros(4) is eight '0' characters.
std::string Zeros(std::size_t n) { return std::string(2 * n, '0'); }
// The count the fill returns becomes the string's length, so the buffer's padding zeros stay out
// of the expected bytes.
std::string Gbk(const Geo_string& text) {
  char field[512] = {};
  return std::string(field, Geo_FillGbkField(field, sizeof field, text));
}

// `hex` names only the stretches a case is about. Its offsets count bytes from the opening 0x7B,
// while its strings hold two lowercase digits for each byte.
struct EdgeCase {
  const char* name;
  std::function<bool(CMapComm&)> send;
  std::size_t size;                                      // bytes on the wire
  std::vector<std::pair<std::size_t, std::string>> hex;  // frame offset, bytes expected there
};

// The texts go through LoginRecord first, so these cases cover its cutting together with the
// packing.
bool Login(CMapComm& link, const Geo_string& user, const Geo_string& password) {
  return SendLoginData(&link, kCommServerId, 1, LoginRecord(user, password));
}

bool CheckRequest(CMapComm& link, const Geo_string& project) {
  return SendCheckRequest(&link, kCommServerId, 41, CheckRequestRecord(project));
}

const std::vector<EdgeCase>& EdgeCases() {
  static const std::vector<EdgeCase> cases = {
      {"a 12-byte user name fills its field without a terminator",
       [](CMapComm& l) { return Login(l, L"abcdefghijkl", L"pw"); },
       59,
       {{1, "000000380001"}, {kBody, Hex("abcdefghijkl") + Hex("pw") + Zeros(30)}}},
      {"a longer user name is cut to 12 bytes",
       [](CMapComm& l) { return Login(l, L"abcdefghijklmn", L""); },
       59,
       {{kBody, Hex("abcdefghijkl") + Zeros(32)}}},
      {"a user name whose 12th byte would split a character is cut to 11",
       [](CMapComm& l) { return Login(l, L"a测量员甲乙丙", L""); },
       59,
       {{kBody, Hex(Gbk(L"a测量员甲乙")) + "00"}}},
      {"a 40-byte password gives 28 bytes and 4 zeros",
       [](CMapComm& l) { return Login(l, L"u", Geo_string(std::wstring(40, L'p'))); },
       59,
       {{kBody + 12, Hex(std::string(28, 'p')) + Zeros(4)}}},
      {"a password field filled to 32 bytes goes out as its whole characters in 28",
       [](CMapComm& l) {
         Comm_Login login;
         const std::string typed = std::string(27, 'x') + Gbk(L"密码") + "a";
         // The typed bytes are 27 + 4 + 1 = 32, so the field is full and has no terminator. Byte
         // 28 is the first half of 密: the 28 bytes that may go out must stop at 27, and five zeros
         // complete the field. Filling the record directly, without LoginRecord, leaves that cut
         // to the builder.
         std::memcpy(login.password, typed.data(), sizeof login.password);
         return SendLoginData(&l, kCommServerId, 1, login);
       },
       59,
       {{kBody + 12, Hex(std::string(27, 'x')) + Zeros(5)}}},
      {"a project name over 255 bytes gives 255",
       [](CMapComm& l) { return CheckRequest(l, Geo_string(std::wstring(300, L'p'))); },
       529,
       {{1, "0000020e0029"}, {kBody, Zeros(4) + Hex(std::string(255, 'p')) + Zeros(255)}}},
      {"a project name whose 255th byte would split a character gives 254",
       [](CMapComm& l) { return CheckRequest(l, Geo_string(std::wstring(150, L'巡'))); },
       529,
       {{kBody + 4, Hex(Gbk(Geo_string(std::wstring(127, L'巡')))) + "00"}}},
      {"a 6-byte download name lies in body bytes 4 to 9, zeros to 131, length 148",
       [](CMapComm& l) {
         Comm_DownTask request;
         // The body is 4 zeros, the name with its padding up to byte 131 and 4 more zeros, 136
         // bytes; with the 15 around it the frame has 151, and the length field 148 (hex 94).
         Geo_FillGbkField(request.taskName, sizeof request.taskName, L"abcdef");
         return SendTaskDownload(&l, kCommServerId, 6, request);
       },
       151,
       {{1, "00000094"}, {kBody, Zeros(4) + Hex("abcdef") + Zeros(122) + Zeros(4)}}},
      {"a submission with taskState 26 has length 459 and 00 00 00 1A at body 427",
       [](CMapComm& l) {
         Comm_UpTaskAck submit;
         // The expected stretch begins 8 bytes ahead of the state, at 419, and runs on to the end
         // of the 447-byte body, so a value written into a neighbouring number shows too.
         submit.taskState = 26;
         return SendTaskSubmit(&l, kCommServerId, 9, submit);
       },
       462,
       {{1, "000001cb0009"}, {kBody + 419, Zeros(8) + "0000001a" + Zeros(16)}}},
      {"an arrival report has length 280 and its numbers at body 256",
       [](CMapComm& l) {
         Comm_Defect_InPlace report;
         // Four different bytes show the order on the wire, high byte first; a swapped number
         // would read 0d0c0b0a.
         report.geoId = 0x0A0B0C0D;
         report.state = 1;
         return SendInPlaceData(&l, kCommServerId, 34, report);
       },
       283,
       {{1, "000001180022"}, {kBody + 256, "0a0b0c0d" + Zeros(4) + "00000001"}}},
      {"a frame before the first login answer carries idFrom 0",
       [](CMapComm& l) { return SendTaskQuery(&l, kCommServerId, 3, Comm_TaskQuery{}); },
       33,
       {{9, "000003e8"}}},
  };
  return cases;
}

TEST(RequestEdges, EachFrameHasItsSizeAndBytes) {
  for (const EdgeCase& c : EdgeCases()) {
    SCOPED_TRACE(c.name);
    // A new link for each case has no terminal id set, which the idFrom 0 case relies on.
    CMapComm link;
    ASSERT_TRUE(c.send(link));
    const std::vector<std::uint8_t> frame = TakeQueued(link);
    // Stops the test on a wrong size, since the reads below index into the frame by fixed offsets.
    ASSERT_EQ(frame.size(), c.size);
    EXPECT_EQ(frame.front(), 0x7B);
    EXPECT_EQ(frame.back(), 0x7D);
    const std::string hex = ombrix_test::HexOf(frame);
    for (const auto& [offset, expected] : c.hex)
      EXPECT_EQ(hex.substr(2 * offset, expected.size()), expected) << "at " << offset;
  }
}

// Only the step from one frame to the next is checked, not the first number, because the counter
// is shared by the whole process and other tests move it.
TEST(RequestEdges, FramesBuiltOneAfterTheOtherCarryConsecutiveSequenceNumbers) {
  CMapComm link;
  const auto seqOf = [](const std::vector<std::uint8_t>& frame) {
    return std::uint16_t(frame.at(7) << 8 | frame.at(8));
  };
  std::vector<std::uint16_t> seqs;
  for (const RequestCase& c : RequestCases()) {
    ASSERT_TRUE(SendCase(link, c));
    // Taking each frame out before the next is sent leaves one frame in the buffer, so the
    // sequence number is read at its fixed offset.
    seqs.push_back(seqOf(TakeQueued(link)));
  }
  for (std::size_t i = 1; i < seqs.size(); ++i)
    EXPECT_EQ(seqs[i], std::uint16_t(seqs[i - 1] + 1)) << RequestCases()[i].name;
}

TEST(RequestEdges, ANullLinkAppendsNothingAndAnswersFalse) {
  for (const RequestCase& c : RequestCases())
    WithRecord(c, [&](const auto& record) {
      EXPECT_FALSE(SendRecord(nullptr, c.type, record)) << c.name;
    });
}

TEST(RequestEdges, BuildersLeaveTheCallersRecordAsItWas) {
  CMapComm link;
  for (const RequestCase& c : RequestCases())
    WithRecord(c, [&](const auto& record) {
      // The dump is compared as text, field by field, so a builder that converted numbers or cut
      // texts in place would show here.
      const std::string before = FieldDump(record);
      EXPECT_TRUE(SendRecord(&link, c.type, record));
      EXPECT_EQ(FieldDump(record), before) << c.name;
    });
}

TEST(RequestEdges, PackersFillAFrameSizedBufferAndRefuseAShorterOne) {
  Comm_MsgHead head;
  head.type = 1;
  head.seq = 5;
  head.idFrom = 0x0102;
  head.idTo = kCommServerId;
  // Hides the record type of each packer, so one loop can run all three.
  struct Packer {
    std::size_t size;
    std::function<std::size_t(std::span<std::uint8_t>)> pack;
  };
  const std::vector<Packer> packers = {
      {59, [&](std::span<std::uint8_t> out) { return PackLoginFrame(out, head, Comm_Login{}); }},
      {529,
       [&](std::span<std::uint8_t> out) {
         return PackCheckSendRequest(out, head, Comm_DataSendInfo_Request{});
       }},
      {283,
       [&](std::span<std::uint8_t> out) {
         return BuildInPlaceFrame(out, head, Comm_Defect_InPlace{});
       }},
  };
  for (const Packer& p : packers) {
    // One byte longer than the frame and filled with 0xEE, so that any write past the frame's end,
    // or into a refused buffer, can be seen.
    std::vector<std::uint8_t> buffer(p.size + 1, 0xEE);
    // One byte short, such as 58 for the login: the packer answers 0 and leaves the first byte
    // alone.
    EXPECT_EQ(p.pack(std::span(buffer).first(p.size - 1)), 0u);
    EXPECT_EQ(buffer[0], 0xEE);
    // Given a byte to spare, the packer returns the frame's size, not the buffer's.
    EXPECT_EQ(p.pack(buffer), p.size);
    EXPECT_EQ(buffer[p.size - 1], 0x7D);
    EXPECT_EQ(buffer[p.size], 0xEE);
  }
}

}  // namespace
