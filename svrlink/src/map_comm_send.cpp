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
// Keep-alive type ids: the terminal's own and the other terminal type's.
constexpr uint16_t kKeepAliveType = 18;
constexpr uint16_t kKeepAliveTypeOther = 115;

// Shared by every frame builder of the process on every thread; atomic, so
// it is sound from the very first call. 16 bits: after 65535 comes 0.
std::atomic<uint16_t> sendSequence{0};

}  // namespace

void CMapComm::exSendX() {
  if (exitFlag.load() || !takeSend(kTimerLockWaitMs)) {
    return;
  }
  // Frames appended while the link is down are dropped here too. The
  // bytes are taken out whole, so an append meanwhile waits for the next
  // step instead of for the socket.
  std::vector<unsigned char> frames;
  {
    std::lock_guard<std::mutex> hold(bufferLock);
    frames.assign(sendBuf.data(), sendBuf.data() + sendBuf.used);
    if (sendBuf.used > 0) sendBuf.reset();
  }
  if (!frames.empty()) {
    Geo_Socket s = currentSocket();
    if (s.isOpen() && !s.sendAll(frames.data(), static_cast<int32_t>(frames.size()), 0)) {
      loseConnectionLocked(s.getHandle());
    }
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
  head.type = terminalType == 0 ? kKeepAliveType : kKeepAliveTypeOther;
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
