// The send path: the send lock, the buffered frames, direct sends of large
// records, the keep-alive and the process-wide sequence numbers.

#include <atomic>

#include "comm_frame_head.h"
#include "comm_frame_writer.h"
#include "map_comm.h"

namespace {

// How long the timer's steps wait for the send lock: the timer never
// blocks on the upload worker.
constexpr uint32_t kTimerLockWaitMs = 1;
// Shared by every frame builder of the process on every thread; atomic, so
// it is sound from the very first call. 16 bits: after 65535 comes 0.
std::atomic<uint16_t> sendSequence{0};

// Takes out of `buffer` the frames that may leave now: all of them once
// logged in, else only login frames (kMsgLogin), the one kind that leaves
// before the login. The others stay, in their order.
// Writers append whole frames, so a head stands at every boundary; bytes
// that are no readable head stay with everything after them.
std::vector<unsigned char> TakeSendable(Geo_Buffer<2048>& buffer, bool loggedIn) {
  const unsigned char* bytes = buffer.data();
  const uint32_t used = static_cast<uint32_t>(buffer.used);
  if (loggedIn) {
    std::vector<unsigned char> all(bytes, bytes + used);
    if (used > 0) buffer.reset();
    return all;
  }
  std::vector<unsigned char> sendable, waiting;
  uint32_t at = 0;
  Comm_MsgHead head;
  while (at < used && CheckFrameHead(head, bytes + at, used - at) &&
         head.length + kCommFrameOverhead <= used - at) {
    const uint32_t end = at + head.length + kCommFrameOverhead;
    std::vector<unsigned char>& to = head.type == kMsgLogin ? sendable : waiting;
    to.insert(to.end(), bytes + at, bytes + end);
    at = end;
  }
  if (sendable.empty()) return sendable;
  waiting.insert(waiting.end(), bytes + at, bytes + used);
  buffer.reset();
  buffer.append(waiting.data(), static_cast<int32_t>(waiting.size()));
  return sendable;
}

}  // namespace

// A data frame leaves only while logged in, and nothing is dropped for
// want of a connection: what cannot go now waits for the next step.
void CMapComm::exSendX() {
  if (exitFlag.load() || !takeSend(kTimerLockWaitMs)) {
    return;
  }
  Geo_Socket s = currentSocket();
  // The bytes are taken out whole, so an append meanwhile waits for the
  // next step instead of for the socket.
  std::vector<unsigned char> frames;
  if (s.isOpen()) {
    const bool loggedIn = isLog();
    std::lock_guard<std::mutex> hold(bufferLock);
    frames = TakeSendable(sendBuf, loggedIn);
  }
  if (!frames.empty() && !s.sendAll(frames.data(), static_cast<int32_t>(frames.size()), 0)) {
    loseConnectionLocked(s.getHandle());
  }
  releaseSend();
}

bool CMapComm::sendMemery(unsigned char* data, int32_t len) {
  if (exitFlag.load()) {
    return false;
  }
  // A connection made after the lock was taken is not this hold's: the
  // rest of a record never goes into it.
  Geo_Socket s = currentSocket();
  const bool bound = s.isOpen() && s.getHandle() == heldHandle.load();
  if (bound && s.sendAll(data, len, 0)) {
    return true;
  }
  if (bound) {
    loseConnectionLocked(s.getHandle());
  }
  resetSendBuf();
  return false;
}

void CMapComm::abortSend() {
  Geo_Socket s = currentSocket();
  if (s.isOpen() && s.getHandle() == heldHandle.load()) {
    loseConnectionLocked(s.getHandle());
  }
  resetSendBuf();
}

bool CMapComm::appendSendBuf(unsigned char* data, int32_t len) {
  if (data == nullptr) {
    return false;
  }
  std::lock_guard<std::mutex> hold(bufferLock);
  return sendBuf.append(data, len);
}

bool CMapComm::lockSend(uint32_t ms) { return takeSend(ms); }

bool CMapComm::takeSend(uint32_t ms) {
  if (!sendLock.waitFor(ms)) {
    return false;
  }
  heldHandle.store(currentSocket().getHandle());
  return true;
}

void CMapComm::unlockSend() { releaseSend(); }

bool CMapComm::isSendSta() {
  if (!takeSend(kTimerLockWaitMs)) {
    return true;
  }
  releaseSend();
  return false;
}

void CMapComm::exKeepLiveX() {
  if (exitFlag.load()) {
    return;
  }
  Comm_MsgHead head;
  head.length = kCommHeaderSize;  // header only
  head.type = terminalType == 0 ? kMsgHeart : kMsgHeartOther;
  head.seq = get_sendSeq();  // drawn even when nothing goes out
  head.idFrom = id;
  head.idTo = kCommServerId;
  std::vector<uint8_t> frame = Comm_WriteFrame(head);
  if (!currentSocket().isOpen() || !isLog() || !takeSend(kTimerLockWaitMs)) {
    return;
  }
  sendMemery(frame.data(), static_cast<int32_t>(frame.size()));
  releaseSend();
}

uint16_t CMapComm::get_sendSeq() { return static_cast<uint16_t>(sendSequence.fetch_add(1) + 1); }

void CMapComm::beforeDiscon() { resetSendBuf(); }

void CMapComm::resetSendBuf() {
  std::lock_guard<std::mutex> hold(bufferLock);
  sendBuf.reset();
}

// Called by the thread that holds the send lock: descriptors dropped by any
// thread are closed now, before the lock is free, and a loss met under the
// lock is told once it is free.
void CMapComm::releaseSend() {
  closeDropped();
  sendLock.set();
  if (lossPending.exchange(false)) {
    announceLoss();
  }
}
