#pragma once
// The bridge's clients as shared objects. The receive, accept and sentence
// threads each work on their own copies of the set; a client's descriptor
// is closed only when the last copy lets go, so a number the system hands
// out again can never receive another connection's bytes.
//
// One client is served at a time. A new one replaces it: the replaced
// client is shut down for sending, so it reads the end of the stream and
// no further sentence, but what it sent before the replacement is still
// read and run (the main program sends "closegps" and then connects anew
// for "svrexit"). A client replaced earlier than that is shut down both
// ways and dropped.

#include <memory>
#include <string>
#include <vector>

#include "bridge_commands.h"
#include "geo_socket.h"
#include "geo_sync.h"

class ClientConnection : public BridgeClient {
 public:
  explicit ClientConnection(Geo_Socket socket) : m_socket(socket) {}
  ~ClientConnection() override;
  ClientConnection(const ClientConnection&) = delete;
  ClientConnection& operator=(const ClientConnection&) = delete;

  // One send; a failure is left to the receive side to notice.
  void Send(const std::string& bytes) override;
  // One receive: the byte count, 0 at the end of the stream, below 0 on failure.
  int Receive(char* buffer, int size);
  int Descriptor() const { return static_cast<int>(m_socket.getHandle()); }
  // shutdown(2) with `how`; the descriptor stays open.
  void ShutDown(int how);

 private:
  Geo_Socket m_socket;
};

using ClientPtr = std::shared_ptr<ClientConnection>;

class ClientSet {
 public:
  void Replace(ClientPtr client);
  // The client that gets sentences; empty while none is connected.
  std::vector<ClientPtr> Served() const;
  // Every client whose commands are read: the served one and the one it replaced.
  std::vector<ClientPtr> Readable() const;
  // Forgets a client whose stream ended or failed.
  void Drop(const ClientPtr& client);
  // Shuts every client down both ways and forgets them.
  void ShutDownAll();

 private:
  mutable Geo_Lock m_lock;  // guards the two below
  ClientPtr m_served;
  ClientPtr m_replaced;
};
