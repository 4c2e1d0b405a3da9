// The link object: construction, destruction, observers and small state.

#include "map_comm.h"

#include <algorithm>
#include <mutex>

#include "comm_frame_head.h"
#include "data_obj_registry.h"
#include "geo_error.h"

namespace {
// The main program compiles the same declaration: the id keeps the place
// and size of a plain 16-bit field.
static_assert(sizeof(std::atomic<uint16_t>) == sizeof(uint16_t));
}  // namespace

CMapComm::CMapComm()
    : exitFlag(false),
      logged(false),
      udpMode(false),
      sendLock(false),
      id(0),
      terminalType(0),
      lossPending(false),
      heldHandle(GEO_INVALID_SOCKET),
      connectionSerial(0),
      receivedSerial(0) {
  Geo_SocketStartup(GEO_SOCKET_VERSION);
  DataObjRegistry* registry = DataObjRegistry::instance();
  if (!registry->load(L"msgcodec_ce.dll")) {
    throw Geo_Exception(L"load msgcodec_ce.dll fail", 0);
  }
  // The parsers of the catalogue's first run of ids, from its lowest id up
  // to its first gap, are made now; the later ids get theirs on demand.
  for (uint32_t type = kCommTypeIds[0]; Comm_IsCatalogueType(type); ++type) {
    registry->PutDataObj(type, registry->GetDataObj(type, this));
  }
  sendLock.set();
}

CMapComm::~CMapComm() {
  disCon();
  Geo_SocketCleanup();
  DataObjRegistry::destroy();
  // No other thread uses the link any more: whatever is still waiting for
  // the send lock's holder is closed now.
  closeDropped();
}

bool CMapComm::regObsver(obsver* observer) {
  if (observer == nullptr) {
    return false;
  }
  if (std::find(observers.begin(), observers.end(), observer) == observers.end()) {
    observers.push_back(observer);
  }
  return true;
}

bool CMapComm::unregObsver(obsver* observer) {
  if (observer == nullptr) {
    return false;
  }
  auto found = std::find(observers.begin(), observers.end(), observer);
  if (found != observers.end()) {
    observers.erase(found);
  }
  return true;
}

bool CMapComm::update(uint32_t value, int32_t type, void* record, uint16_t idFrom, uint16_t idTo) {
  if (observers.empty()) {
    return false;
  }
  return observers.front()->update(value, type, record, idFrom, idTo);
}

bool CMapComm::isLog() {
  std::lock_guard<Geo_Lock> guard(stateLock);
  return logged;
}

void CMapComm::setLog(bool flag) {
  std::lock_guard<Geo_Lock> guard(stateLock);
  logged = flag;
}

uint16_t CMapComm::getID() { return id; }

void CMapComm::setIdFrom(uint16_t newId) { id = newId; }

void CMapComm::setTerminalType(int32_t newType) { terminalType = newType; }

void CMapComm::willExit(bool flag) { exitFlag.store(flag); }

bool CMapComm::willExit() { return exitFlag.load(); }

void CMapComm::setLimits(const CMapCommLimits& newLimits) { limits = newLimits; }
