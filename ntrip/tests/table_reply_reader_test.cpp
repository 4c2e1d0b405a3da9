// The caster's answer to the table request, read as it streams.

#include <gtest/gtest.h>

#include <string>

#include "table_reply_reader.h"

namespace {

using Status = TableReplyReader::Status;

// A table without its end marker, which would end the reading at the piece
// that brings it.
const std::string kBody = "STR;MOUNT;\r\nSTR;B;x;\r\n";
const std::string kTable = kBody + "ENDSOURCETABLE\r\n";

std::string Chunked(const std::string& body, std::size_t size) {
  std::string out;
  for (std::size_t i = 0; i < body.size(); i += size) {
    const std::string piece = body.substr(i, size);
    char line[32];
    std::snprintf(line, sizeof line, "%zx\r\n", piece.size());
    out += line + piece + "\r\n";
  }
  return out + "0\r\n\r\n";
}

// Feeds `reply` in pieces of `piece` bytes (0: at once), then, unless it was
// already done or failed, closes.
Status Read(const std::string& reply, std::size_t piece, std::string& table) {
  TableReplyReader reader;
  Status status = Status::More;
  const std::size_t step = piece == 0 ? reply.size() : piece;
  for (std::size_t i = 0; i < reply.size() && status == Status::More; i += step) {
    status = reader.feed(reply.data() + i, std::min(step, reply.size() - i));
  }
  if (status == Status::More) status = reader.close();
  table = reader.table();
  return status;
}

const std::string kV2Head = "HTTP/1.1 200 OK\r\nNtrip-Version: Ntrip/2.0\r\n";

}  // namespace

// Version 1 answers are kept as they came, header lines included; version 2
// headers are skipped; a chunked body comes out de-chunked, whatever the
// pieces the bytes arrive in.
TEST(TableReplyReader, KeepsV1AsItCameAndSkipsOrDechunksV2) {
  const std::string v1 = "SOURCETABLE 200 OK\r\nContent-Length: 22\r\n\r\n" + kBody;
  struct Case {
    const char* name;
    std::string reply;
    std::string table;
  };
  const Case cases[] = {
      {"v1", v1, v1},
      {"v1 short", "STR", "STR"},
      {"length", kV2Head + "Content-Length: 22\r\n\r\n" + kBody, kBody},
      {"LF header", "HTTP/1.1 200 OK\nContent-Length: 22\n\n" + kBody, kBody},
      {"chunked", kV2Head + "Transfer-Encoding: chunked\r\n\r\n" + Chunked(kBody, 5), kBody},
      {"chunk extensions",
       kV2Head + "transfer-encoding: Chunked\r\n\r\n16;name=v\r\n" + kBody + "\r\n0\r\n\r\n",
       kBody},
      {"no length", kV2Head + "\r\n" + "STR;X;\r\n", "STR;X;\r\n"},
  };
  for (const Case& c : cases) {
    for (std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
      std::string table;
      EXPECT_EQ(Read(c.reply, piece, table), Status::Done) << c.name << " " << piece;
      EXPECT_EQ(table, c.table) << c.name << " " << piece;
    }
  }
}

// The table ends where it says so, even with the connection left open: at
// the end marker (the piece that brings it kept whole), at the end of a
// Content-Length body, or at the last chunk.
TEST(TableReplyReader, EndsWithoutTheConnectionClosing) {
  struct Case {
    const char* name;
    std::string reply;
    std::string table;
  };
  const Case cases[] = {
      {"marker", "SOURCETABLE 200 OK\r\n\r\n" + kTable, "SOURCETABLE 200 OK\r\n\r\n" + kTable},
      {"length", kV2Head + "Content-Length: 6\r\n\r\nSTR;A;more", "STR;A;"},
      {"empty length", kV2Head + "Content-Length: 0\r\n\r\n", ""},
      {"last chunk", kV2Head + "Transfer-Encoding: chunked\r\n\r\n3\r\nSTR\r\n0\r\n", "STR"},
  };
  for (const Case& c : cases) {
    TableReplyReader reader;
    EXPECT_EQ(reader.feed(c.reply.data(), c.reply.size()), Status::Done) << c.name;
    EXPECT_EQ(reader.table(), c.table) << c.name;
  }
}

// A table over 6144 bytes is kept up to that size, and its end marker,
// beyond the kept bytes, still ends it.
TEST(TableReplyReader, KeepsAtMost6144BytesAndStillSeesTheEnd) {
  std::string body;
  while (body.size() < 7000) body += "STR;" + std::to_string(body.size()) + ";\r\n";
  body += "ENDSOURCETABLE\r\n";
  const std::string reply = kV2Head + "Transfer-Encoding: chunked\r\n\r\n" + Chunked(body, 1000);
  TableReplyReader reader;
  Status status = Status::More;
  for (std::size_t i = 0; i < reply.size() && status == Status::More; i += 256) {
    status = reader.feed(reply.data() + i, std::min<std::size_t>(256, reply.size() - i));
  }
  EXPECT_EQ(status, Status::Done);
  EXPECT_EQ(reader.table(), body.substr(0, kRawSourceTableSize));
}

// Malformed version 2 answers fail, and nothing is allocated by a size: a
// chunk that claims terabytes and then closes fails as a table cut short.
TEST(TableReplyReader, FailsMalformedAnswersWithoutTrustingSizes) {
  const std::string chunked = kV2Head + "Transfer-Encoding: chunked\r\n\r\n";
  struct Case {
    const char* name;
    std::string reply;
  };
  const Case cases[] = {
      {"header over 8 KiB", kV2Head + "X: " + std::string(9000, 'x') + "\r\n\r\n" + kTable},
      {"header never ends", kV2Head + "Server: x\r\n"},
      {"not hexadecimal", chunked + "1g\r\nSTR\r\n0\r\n\r\n"},
      {"empty size", chunked + "\r\nSTR\r\n0\r\n\r\n"},
      {"size line too long", chunked + std::string(70, '0') + "3\r\nSTR\r\n0\r\n\r\n"},
      {"size overflows", chunked + "10000000000000000\r\nSTR\r\n"},
      {"size without CR", chunked + "3\nSTR\r\n0\r\n\r\n"},
      {"data without CR LF", chunked + "3\r\nSTRX\r\n0\r\n\r\n"},
  };
  for (const Case& c : cases) {
    std::string table;
    EXPECT_EQ(Read(c.reply, 0, table), Status::Failed) << c.name;
    EXPECT_EQ(Read(c.reply, 1, table), Status::Failed) << c.name;
  }
}

// A version 2 body closed before the end its header announced did not
// arrive whole, whatever records came: a Content-Length not reached (one of
// more digits than a count holds included), a chunk cut, or no last chunk.
// Its end marker still ends it, however long the length or chunk claimed.
TEST(TableReplyReader, ABodyClosedShortOfItsAnnouncedEndFails) {
  const std::string chunked = kV2Head + "Transfer-Encoding: chunked\r\n\r\n";
  const std::string huge = kV2Head + "Content-Length: 100000000000000000000\r\n\r\n";
  struct Case {
    const char* name;
    std::string reply;
    Status status;
  };
  const Case cases[] = {
      {"length not reached", kV2Head + "Content-Length: 5000\r\n\r\n" + kBody, Status::Failed},
      {"length of 21 digits", huge + kBody, Status::Failed},
      {"chunk of 2^60 - 1 bytes", chunked + "fffffffffffffff\r\n" + kBody, Status::Failed},
      {"no last chunk", chunked + "16\r\n" + kBody + "\r\n", Status::Failed},
      {"chunk's CR LF missing", chunked + "16\r\n" + kBody, Status::Failed},
      {"marker in a length of 21 digits", huge + kTable, Status::Done},
      {"marker in a chunk of 2^60 - 1 bytes", chunked + "fffffffffffffff\r\n" + kTable,
       Status::Done},
  };
  for (const Case& c : cases) {
    for (std::size_t piece : {std::size_t{0}, std::size_t{1}}) {
      std::string table;
      EXPECT_EQ(Read(c.reply, piece, table), c.status) << c.name << " " << piece;
    }
  }
}
