// The frames of the login, upload-queue and task requests as a real link
// queues them: byte for byte those of a generator written from the protocol
// (request_frames.py), and read back whole by the real codec library.

#include <gtest/gtest.h>

#include "codec_library.h"
#include "hex_text.h"
#include "map_comm.h"
#include "request_cases.h"
#include "upload/server_requests.h"

namespace {

struct Sent {
  const RequestCase* request;
  std::uint16_t seq;
  std::vector<std::uint8_t> frame;
};

// Every case through its builder, with the sequence number it must carry:
// the numbers are process-wide, so the next one is read off the counter.
std::vector<Sent> SendEveryCase(CMapComm& link) {
  std::vector<Sent> sent;
  for (const RequestCase& c : RequestCases()) {
    const auto seq = static_cast<std::uint16_t>(link.get_sendSeq() + 1);
    EXPECT_TRUE(SendCase(link, c)) << c.name;
    sent.push_back({&c, seq, TakeQueued(link)});
  }
  return sent;
}

TEST(RequestFrames, EveryBuilderGivesTheGeneratorsBytes) {
  CMapComm link;
  const std::vector<Sent> sent = SendEveryCase(link);
  std::vector<GeneratorInput> inputs;
  for (const Sent& s : sent) inputs.push_back({s.request, s.seq});
  const std::vector<std::vector<std::uint8_t>> expected = GeneratedFrames(inputs);
  ASSERT_EQ(expected.size(), sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i)
    EXPECT_EQ(ombrix_test::HexOf(sent[i].frame), ombrix_test::HexOf(expected[i]))
        << sent[i].request->name;
}

TEST(RequestFrames, TaskQueryOfTerminal7WithSequence1IsTheProtocolsExample) {
  CMapComm link;
  // The counter is 16 bits: drawn up to 0, the next frame takes 1.
  while (link.get_sendSeq() != 0) {
  }
  link.setIdFrom(7);
  Comm_TaskQuery query;
  query.value1 = 1;
  query.terminalId = 7;
  ASSERT_TRUE(SendTaskQuery(&link, kCommServerId, 3, query));
  const std::string example =
      "7b0000001e00030001000703e8000000010007" + std::string(24, '0') + "f67d";
  EXPECT_EQ(ombrix_test::HexOf(TakeQueued(link)), example);
  const RequestCase& generated = RequestCaseNamed("task query");
  EXPECT_EQ(ombrix_test::HexOf(GeneratedFrames({{&generated, 1}}).at(0)), example);
}

// Keeps a copy of the record the codec decodes.
template <class Rec>
class RecordCopy : public obsver {
 public:
  bool update(uint32_t, int32_t type, void* record, uint16_t idFrom, uint16_t idTo) override {
    copies.push_back(*static_cast<Rec*>(record));
    head = {type, idFrom, idTo};
    return true;
  }
  std::vector<Rec> copies;
  std::tuple<int32_t, uint16_t, uint16_t> head{};
};

class RequestDecoding : public CodecLibrary {
 protected:
  // The record the library's object of the frame's type decodes from it.
  template <class Rec>
  void ExpectDecodes(const Sent& s, const Rec& record) {
    Comm_IData* object = create(s.request->type);
    RecordCopy<Rec> copy;
    object->AttachObserver(&copy);
    std::vector<std::uint8_t> bytes = s.frame;
    std::int32_t pos = 0;
    EXPECT_EQ(object->ParseFrames(0, bytes.data(), std::int32_t(bytes.size()), &pos), 1);
    destroy(object);
    EXPECT_EQ(pos, std::int32_t(bytes.size()));
    ASSERT_EQ(copy.copies.size(), 1u);
    EXPECT_EQ(copy.head,
              std::make_tuple(std::int32_t{s.request->type}, s.request->idFrom, kCommServerId));
    EXPECT_EQ(FieldDump(copy.copies[0]), FieldDump(record));
  }
};

TEST_F(RequestDecoding, DecodesEveryBuiltFrameBackToItsRecordFieldByField) {
  CMapComm link;
  for (const Sent& s : SendEveryCase(link)) {
    SCOPED_TRACE(s.request->name);
    WithRecord(*s.request, [&](const auto& record) { ExpectDecodes(s, record); });
  }
}

}  // namespace
