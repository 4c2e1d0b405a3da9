#pragma once
// What the login dialog uses of the main frame: its server link, its
// reconnect state and the server settings it logs in with. The frame
// registers itself as the host for its life; the dialog reaches it only
// through LoginHost(). UI thread.

#include <cstdint>

#include "frame/registered_host.h"
#include "geo_string.h"

class CLoginState;
class CMapComm;

class ILoginHost {
 public:
  virtual CMapComm& GetServerLink() = 0;
  virtual CLoginState& GetLoginState() = 0;
  virtual void GetServerSettings(Geo_string& address, int& port, Geo_string& user) const = 0;
  // The password stays in memory, for the reconnects; nothing stores it.
  virtual void SetServerSettings(const Geo_string& address, int port, const Geo_string& user,
                                 const Geo_string& password) = 0;

 protected:
  ~ILoginHost() = default;
};

// The main frame while one exists; null otherwise.
inline ILoginHost* LoginHost() { return RegisteredHost<ILoginHost>::Get(); }
