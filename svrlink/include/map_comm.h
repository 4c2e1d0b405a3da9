#pragma once
// The server link: the terminal's one connection to the data server.
//
// The main program links this class by name, calls its operations from its
// one-second timer and its upload worker, appends whole frames to `sendBuf`
// through appendSendBuf only, and reads `id` through getID. Both deliverables compile
// this one declaration, so member order and the observer slot are binding.
//
// Threads: the user-interface thread runs the timer steps (exKeepLiveX,
// exRecvX, exSendX), connSvr, disCon and every decoded-message notice; the
// upload worker runs isSendSta, lockSend, sendMemery, abortSend and
// unlockSend. The send lock guards the socket's output; it is not
// re-entrant. `sendBuf` has a lock of its own, so that a frame builder on
// the interface thread never waits for the worker, which holds the send
// lock for a whole record: appendSendBuf takes it alone, and the send step
// takes the bytes out under it and sends them outside it. Whoever needs
// both takes the send lock first.
// Each hold of the send lock is bound to the connection that stood when the
// lock was taken: a worker still streaming a record when that connection
// goes never writes the rest into the next one. For the same reason a
// descriptor is closed only by a thread that holds the send lock, so its
// number cannot be reused by the next connection meanwhile. The
// connection-lost notice (value 0xFFFFFFFF, type 0, no record, ids 0) is
// given once per lost connection and never while the send lock is held, so
// the observer may append frames from it.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "geo_buffer.h"
#include "geo_socket.h"
#include "geo_string.h"
#include "geo_sync.h"
#include "obsver.h"

#define SVRLINK_EXPORT __attribute__((visibility("default")))
#define SVRLINK_INTERNAL __attribute__((visibility("hidden")))

// Bounds of the link that the main program may tighten.
struct CMapCommLimits {
  // Largest `length` a received frame head may declare; a larger one drops
  // the connection. Far above the largest task file, and it keeps a corrupt
  // or hostile head from growing the receive buffer without end.
  std::uint32_t maxFrameLength = 64u * 1024u * 1024u;
  // A receive step that keeps reading this long sends a keep-alive and
  // starts counting again, so the server does not time the terminal out.
  double receiveKeepAliveSeconds = 20.0;
  // Bytes one receive step takes at most; the rest waits for the next
  // step, so a server that keeps sending cannot hold the caller's thread
  // (the user interface) in one step.
  std::int64_t receiveStepBytes = 1024 * 1024;
};

class SVRLINK_EXPORT CMapComm : public obsver {
 public:
  CMapComm();
  ~CMapComm();
  CMapComm(const CMapComm&) = delete;
  CMapComm& operator=(const CMapComm&) = delete;

  // Observers and the relay.
  bool regObsver(obsver* observer);
  bool unregObsver(obsver* observer);
  bool update(uint32_t value, int32_t type, void* record, uint16_t idFrom, uint16_t idTo) override;

  // Small state.
  bool isLog();
  void setLog(bool flag);
  uint16_t getID();
  void setIdFrom(uint16_t newId);
  void setTerminalType(int32_t newType);
  void willExit(bool flag);
  bool willExit();
  void setLimits(const CMapCommLimits& newLimits);

  // Connecting.
  bool connSvr(Geo_string host, uint16_t port, bool viaCellular);
  bool disCon();
  bool connGprs();
  bool disConnGprs();
  bool createUDPClient();
  bool sendUDPack(Geo_string host, uint16_t port, const unsigned char* data, uint32_t len);
  // Each connection bears a number no other connection of the link bears,
  // greater than those of the connections before it; 0 is none. The
  // server answers the frames of one connection on it alone, so a frame
  // and its answer are matched by the connection's number.
  // For the send lock's holder: the connection the hold is bound to, which
  // its frame goes on; 0 once it is gone (nothing more goes out then).
  uint32_t heldConnection();
  // Interface thread, during a notice: the connection the frame told of
  // came on.
  uint32_t receivedConnection();

  // Receiving.
  void exRecvX();
  bool processData(Geo_Buffer<2048>& recv, Geo_Buffer<2048>& tmp);

  // Sending.
  void exSendX();
  bool sendMemery(unsigned char* data, int32_t len);
  // For the send lock's holder that cannot finish what it began to send:
  // drops the connection as a failed sendMemery does, so that no frame of
  // a wrong length is ever whole on the wire; the notice follows
  // unlockSend. A connection made after the lock was taken stays.
  void abortSend();
  bool appendSendBuf(unsigned char* data, int32_t len);
  bool lockSend(uint32_t ms);
  void unlockSend();
  bool isSendSta();
  void exKeepLiveX();
  uint16_t get_sendSeq();
  void beforeDiscon();

 private:
  SVRLINK_INTERNAL bool takeSend(uint32_t ms);
  SVRLINK_INTERNAL Geo_Socket currentSocket();
  // The connection the receive step reads, for the interface thread: bytes
  // kept from a connection that has since been replaced or dropped are
  // emptied out of the receive buffers first.
  SVRLINK_INTERNAL Geo_Socket receivingSocket();
  SVRLINK_INTERNAL void installSocket(const Geo_Socket& fresh);
  // `which`: the connection meant; GEO_INVALID_SOCKET for whichever stands.
  SVRLINK_INTERNAL bool dropConnection(uint32_t which);
  SVRLINK_INTERNAL void closeDroppedIfFree();
  SVRLINK_INTERNAL void closeDropped();
  SVRLINK_INTERNAL void releaseSend();
  SVRLINK_INTERNAL void resetSendBuf();
  SVRLINK_INTERNAL void announceLoss();
  SVRLINK_INTERNAL void loseConnection(uint32_t which);
  SVRLINK_INTERNAL void loseConnectionLocked(uint32_t which);

  std::vector<obsver*> observers;  // registration order; not owned
  Geo_Socket sock;                 // the connection; written under stateLock
  std::atomic<bool> exitFlag;      // set: the pump steps and sendMemery do nothing
  bool logged;                     // logged in; under stateLock
  bool udpMode;                    // createUDPClient made the socket

 public:
  Geo_Buffer<2048> sendBuf;  // whole frames waiting for exSendX; under bufferLock

 private:
  Geo_Event sendLock;        // auto-reset; signalled means free
  Geo_Buffer<2048> recvBuf;  // received bytes not yet parsed
  Geo_Buffer<2048> tmpBuf;   // scratch for moving the unparsed tail

 public:
  // Terminal id from the login answer, 0 before. The answer is handled on
  // the interface thread while the upload worker puts the id into each
  // record it streams, so it is atomic; the same size as the plain id.
  std::atomic<uint16_t> id;

 private:
  int32_t terminalType;                  // 0: keep-alive kMsgHeart, else kMsgHeartOther
  Geo_Lock stateLock;                    // guards logged, sock and droppedHandles
  CMapCommLimits limits;                 // bounds of the receive path
  std::vector<uint32_t> droppedHandles;  // shut down, to be closed under the send lock
  std::atomic<bool> lossPending;         // a loss met under the send lock, told on release
  std::atomic<uint32_t> heldHandle;      // the connection the current send-lock hold is bound to
  std::mutex bufferLock;                 // guards sendBuf; taken after the send lock, never before
  uint32_t connectionSerial;             // counts connections made and dropped; under stateLock
  uint32_t receivedSerial;  // the connection recvBuf's bytes came from; interface thread only
};
