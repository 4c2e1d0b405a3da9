// The receive path: reading the socket and splitting the bytes into frames.

#include "comm_frame_head.h"
#include "data_obj_registry.h"
#include "geo_stopwatch.h"
#include "map_comm.h"

namespace {

// Bytes one read takes; every read is followed by a split.
constexpr int32_t kReadBlock = 1024;
// How long a receive step waits for the first or the next bytes.
constexpr int64_t kReadWaitMicroseconds = 100;

}  // namespace

void CMapComm::exRecvX() {
  if (exitFlag.load()) {
    return;
  }
  if (!receivingSocket().isOpen()) {
    recvBuf.reset();
    return;
  }
  Geo_Stopwatch watch;
  unsigned char block[kReadBlock];
  for (int64_t taken = 0; taken < limits.receiveStepBytes;) {
    // The observer may have closed or replaced the link during the last
    // split.
    Geo_Socket s = receivingSocket();
    if (s.waitReadable(kReadWaitMicroseconds) <= 0) {
      break;
    }
    watch.mark(1);
    if (watch.elapsed(0, 1) > limits.receiveKeepAliveSeconds) {
      exKeepLiveX();
      watch.mark(0);
    }
    const int32_t n = s.recv(block, kReadBlock, 0);
    if (n <= 0) {
      loseConnection(s.getHandle());
      break;
    }
    if (!recvBuf.append(block, n)) {
      break;
    }
    taken += n;
    processData(recvBuf, tmpBuf);
  }
}

bool CMapComm::processData(Geo_Buffer<2048>& recv, Geo_Buffer<2048>& tmp) {
  const uint32_t handle = currentSocket().getHandle();  // what parsers pass on as value
  DataObjRegistry* registry = DataObjRegistry::instance();
  Comm_IData* parser = nullptr;  // out of the registry while frames of its type follow
  uint16_t parserType = 0;
  int32_t pos = 0;
  Comm_MsgHead head{};
  bool accepted = false;
  while (recv.used > pos &&
         CheckFrameHead(head, recv.data() + pos, static_cast<uint32_t>(recv.used - pos))) {
    accepted = true;
    if (head.length > limits.maxFrameLength) {
      if (parser != nullptr) {
        registry->PutDataObj(parserType, parser);
      }
      recv.reset();
      loseConnection(handle);
      return false;
    }
    const bool catalogued = Comm_IsCatalogueType(head.type);
    if (catalogued && (parser == nullptr || parserType != head.type)) {
      if (parser != nullptr) {
        registry->PutDataObj(parserType, parser);
      }
      parserType = head.type;
      parser = registry->GetDataObj(head.type, this);
    }
    if (!catalogued || parser == nullptr) {
      // No parser serves this frame: its type is unknown, or the codec was
      // unloaded under the link. Parsers leave a frame of a type they do
      // not take to the splitter: it steps over the frame here, once the
      // frame is whole, so the frames behind it are read and the buffer
      // holds at most one frame.
      const int64_t size = int64_t{head.length} + kCommFrameOverhead;
      if (recv.used - pos < size) {
        break;
      }
      pos += static_cast<int32_t>(size);
      continue;
    }
    const int32_t before = pos;
    parser->ParseFrames(handle, recv.data(), recv.used, &pos);
    // Nothing consumed: the frame is still arriving. A frame consumed
    // without a record (a failed check) does not stop the walk, so the
    // frames behind it are not held back until the server sends again; a
    // frame of another type that ended the parser's walk gets its own.
    if (pos == before) {
      break;
    }
  }
  if (parser != nullptr) {
    registry->PutDataObj(parserType, parser);
  }
  if (!accepted) {
    // The first bytes of a frame may arrive alone; keep them until the
    // rest of the head is there.
    if (recv.used > 0 && recv.used < static_cast<int32_t>(kCommFrameHeadBytes) &&
        recv.data()[0] == kCommFrameOpen) {
      return true;
    }
    recv.reset();
    return false;
  }
  // Nothing consumed (a large frame still arriving): leave it in place, so
  // receiving a frame costs time linear in its size.
  if (pos > recv.used || pos == 0) {
    return true;
  }
  if (tmp.assign(recv.data() + pos, recv.used - pos)) {
    recv.assign(tmp.data(), tmp.used);
  } else {
    recv.reset();
  }
  return true;
}
