// Opening and closing the link's socket, and losing the connection.

#include <sys/socket.h>

#include <mutex>

#include "conn_mgr_link.h"
#include "map_comm.h"
#include "ras_connection_manager.h"

namespace {
// The value of the connection-lost notice: the handle of no socket.
constexpr uint32_t kLostValue = 0xFFFFFFFFu;
// Longest wait for a server to accept a connection.
constexpr int32_t kConnectSeconds = 10;
}  // namespace

Geo_Socket CMapComm::currentSocket() {
  std::lock_guard<Geo_Lock> guard(stateLock);
  return sock;
}

// A half frame of one connection never completes with the bytes of
// another: the receive buffers hold one connection's bytes only.
Geo_Socket CMapComm::receivingSocket() {
  std::lock_guard<Geo_Lock> guard(stateLock);
  if (receivedSerial != connectionSerial) {
    recvBuf.reset();
    tmpBuf.reset();
    receivedSerial = connectionSerial;
  }
  return sock;
}

void CMapComm::installSocket(const Geo_Socket& fresh) {
  std::lock_guard<Geo_Lock> guard(stateLock);
  sock = fresh;
  ++connectionSerial;
}

// Takes a live connection out of use at once: no further byte leaves on it
// and a blocked send or receive returns. The descriptor itself stays open
// (its number cannot be reused yet) until a holder of the send lock closes
// it. True only for the caller that took the connection down, so each
// loss is told once. A failure met on one connection never takes down a
// later one that another thread made meanwhile.
bool CMapComm::dropConnection(uint32_t which) {
  std::lock_guard<Geo_Lock> guard(stateLock);
  if (!sock.isOpen() || (which != GEO_INVALID_SOCKET && sock.getHandle() != which)) {
    return false;
  }
  sock.shutdown(SHUT_RDWR);
  droppedHandles.push_back(sock.detach());
  ++connectionSerial;
  return true;
}

void CMapComm::closeDropped() {
  std::vector<uint32_t> handles;
  {
    std::lock_guard<Geo_Lock> guard(stateLock);
    handles.swap(droppedHandles);
  }
  for (uint32_t handle : handles) {
    Geo_Socket::closeHandle(handle);
  }
}

// For a thread that does not hold the send lock: when it is free, take it
// and close; otherwise its holder closes on release.
void CMapComm::closeDroppedIfFree() {
  if (takeSend(0)) {
    releaseSend();
  }
}

void CMapComm::announceLoss() { update(kLostValue, 0, nullptr, 0, 0); }

void CMapComm::loseConnection(uint32_t which) {
  if (dropConnection(which)) {
    closeDroppedIfFree();
    announceLoss();
  }
}

void CMapComm::loseConnectionLocked(uint32_t which) {
  if (dropConnection(which)) {
    lossPending.store(true);
  }
}

bool CMapComm::connSvr(Geo_string host, uint16_t port, bool viaCellular) {
  if (viaCellular && !connGprs()) {
    return false;
  }
  disCon();
  Geo_Socket fresh;
  // The reconnect runs on the user-interface thread: a silent address must
  // not hold it for the minutes a blocking connect can take.
  if (!fresh.connectTimeout(host, port, kConnectSeconds)) {
    return false;
  }
  installSocket(fresh);
  return true;
}

bool CMapComm::disCon() {
  if (dropConnection(GEO_INVALID_SOCKET)) {
    closeDroppedIfFree();
    setLog(false);
    announceLoss();
  }
  return true;
}

// The held connection's descriptor stays open while the lock is held, so
// no later connection has its number meanwhile: the connection standing is
// the held one when it bears that descriptor.
uint32_t CMapComm::heldConnection() {
  std::lock_guard<Geo_Lock> guard(stateLock);
  return sock.isOpen() && sock.getHandle() == heldHandle.load() ? connectionSerial : 0;
}

uint32_t CMapComm::receivedConnection() { return receivedSerial; }

bool CMapComm::connGprs() { return Svr_ConnectGprs(Ras_Provider()); }

bool CMapComm::disConnGprs() { return Svr_DisconnectGprs(Ras_Provider()); }

bool CMapComm::createUDPClient() {
  if (dropConnection(GEO_INVALID_SOCKET)) {
    closeDroppedIfFree();
  }
  Geo_Socket fresh;
  udpMode = fresh.createUdpClient();
  if (udpMode) {
    installSocket(fresh);
  }
  return udpMode;
}

bool CMapComm::sendUDPack(Geo_string host, uint16_t port, const unsigned char* data, uint32_t len) {
  Geo_Socket s = currentSocket();
  if (host.empty() || port == 0 || !udpMode || !s.isOpen()) {
    return false;
  }
  return s.sendToHost(host, port, data, static_cast<int32_t>(len), 0) > 0;
}
