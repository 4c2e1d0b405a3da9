// The caster's answer to the session request, read as it streams.

#include <gtest/gtest.h>

#include <string>

#include "session_reply_reader.h"

namespace {

using Status = SessionReplyReader::Status;

const std::string kData("\xd3\x00\x13\x3e\xd0\x00\x03\r\n\x00\xff", 11);
const std::string kV2Head =
    "HTTP/1.1 200 OK\r\nNtrip-Version: Ntrip/2.0\r\nTransfer-Encoding: chunked\r\n\r\n";

struct Outcome {
  Status status;
  std::string data;
  CasterConnectStatus refusal;
};

// Feeds `reply` in pieces of `piece` bytes while the answer goes on, then
// closes when `closes`.
Outcome Read(const std::string& reply, std::size_t piece, bool closes) {
  SessionReplyReader reader;
  Outcome out{Status::Awaiting, {}, kConnectNone};
  for (std::size_t i = 0; i < reply.size(); i += piece) {
    out.status = reader.feed(reply.data() + i, std::min(piece, reply.size() - i), out.data);
    if (out.status != Status::Awaiting && out.status != Status::Accepted) break;
  }
  if (closes) out.status = reader.close();
  out.refusal = reader.connectStatus();
  return out;
}

}  // namespace

// Correction bytes that come with the status line are data; a version 2
// body is de-chunked; whatever the pieces, the same bytes come out.
TEST(SessionReplyReader, DataAfterTheStatusLineIsKept) {
  struct Case {
    const char* name;
    std::string reply;
  };
  const Case cases[] = {
      {"icy", "ICY 200 OK\r\n" + kData},
      {"icy, LF only", "ICY 200 OK\n" + kData},
      {"chunked",
       kV2Head + "3\r\n" + kData.substr(0, 3) + "\r\n8;ext=1\r\n" + kData.substr(3) + "\r\n"},
      {"plain v2 body", "HTTP/1.1 200 OK\r\nServer: x\r\n\r\n" + kData},
  };
  for (const Case& c : cases) {
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, c.reply.size()}) {
      const Outcome out = Read(c.reply, piece, false);
      EXPECT_EQ(out.status, Status::Accepted) << c.name << " " << piece;
      EXPECT_EQ(out.data, kData) << c.name << " " << piece;
    }
  }
}

// Status lines that refuse the session say why; nothing of them is data.
TEST(SessionReplyReader, RefusalsAreJudgedByTheirLine) {
  struct Case {
    std::string reply;
    CasterConnectStatus refusal;
  };
  const Case cases[] = {
      {"ERROR - Bad Password\r\n", kConnectBadPassword},
      {"ERROR - Mount Point Taken\r\n", kConnectNone},
      {"HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic\r\n\r\n", kConnectUnauthorized},
      {"SOURCETABLE 200 Fine\r\n", kConnectOtherReply},
      {"\x8f\x01\xfe garbage\n200 OK\r\n", kConnectOtherReply},
      // A status line without an end is judged at its 256th byte.
      {std::string(256, 'x') + "200 OK\r\n", kConnectOtherReply},
  };
  for (const Case& c : cases) {
    const Outcome out = Read(c.reply, 5, false);
    EXPECT_EQ(out.status, Status::Refused) << c.reply;
    EXPECT_EQ(out.refusal, c.refusal) << c.reply;
    EXPECT_TRUE(out.data.empty()) << c.reply;
  }
}

// A caster that closes: before 4 bytes the answer just ends; from 4 bytes
// on a line without its end is judged; an accepted stream ends.
TEST(SessionReplyReader, ClosingCasters) {
  struct Case {
    std::string reply;
    Status status;
    CasterConnectStatus refusal;
  };
  const Case cases[] = {
      {"", Status::Ended, kConnectNone},
      {"IC", Status::Ended, kConnectNone},
      {"ERROR - Bad Password", Status::Refused, kConnectBadPassword},
      {"ICY 200 OK\r\n" + kData, Status::Ended, kConnectNone},
  };
  for (const Case& c : cases) {
    const Outcome out = Read(c.reply, 3, true);
    EXPECT_EQ(out.status, c.status) << c.reply;
    EXPECT_EQ(out.refusal, c.refusal) << c.reply;
  }
}

// A malformed version 2 answer breaks off and a last chunk ends the
// stream: no byte of the bad chunk, or after either, is data.
TEST(SessionReplyReader, MalformedOrEndedBodiesStop) {
  struct Case {
    const char* name;
    std::string reply;
    Status status;
    std::string data;
  };
  const Case cases[] = {
      {"bad size", kV2Head + "zz\r\n" + kData + "\r\n", Status::Broken, ""},
      {"size without CR", kV2Head + "3\n" + kData, Status::Broken, ""},
      {"data overruns its size", kV2Head + "3\r\n" + kData + "\r\n", Status::Broken,
       kData.substr(0, 3)},
      {"header past 8 KiB", "HTTP/1.1 200 OK\r\nX: " + std::string(9000, 'a') + "\r\n\r\n",
       Status::Broken, ""},
      {"last chunk", kV2Head + "0\r\n\r\n" + kData, Status::Ended, ""},
  };
  for (const Case& c : cases) {
    const Outcome out = Read(c.reply, 4, false);
    EXPECT_EQ(out.status, c.status) << c.name;
    EXPECT_EQ(out.data, c.data) << c.name;
  }
}
