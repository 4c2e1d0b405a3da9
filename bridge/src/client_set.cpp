/*
 * Holds at most two connections: the served one, which is sent the sentences, and the one it
 * replaced, whose last commands can still be read. One lock guards both pointers. Callers get
 * shared copies, so a connection dropped during use lives until its last holder lets go, and only
 * then is its socket closed.
 */
#include "client_set.h"

#include <sys/socket.h>

#include <mutex>

ClientConnection::~ClientConnection() { m_socket.close(false); }

void ClientConnection::Send(const std::string& bytes) {
  m_socket.send(bytes.data(), static_cast<std::int32_t>(bytes.size()), 0);
}

int ClientConnection::Receive(char* buffer, int size) { return m_socket.recv(buffer, size, 0); }

void ClientConnection::ShutDown(int how) { m_socket.shutdown(how); }

void ClientSet::Replace(ClientPtr client) {
  std::lock_guard<Geo_Lock> lock(m_lock);
  if (m_replaced) m_replaced->ShutDown(SHUT_RDWR);
  // Only the sending side is shut, so the old client sees the end of the stream while its commands
  // are still read. The client replaced before it is cut off both ways.
  if (m_served) m_served->ShutDown(SHUT_WR);
  m_replaced = std::move(m_served);
  m_served = std::move(client);
}

std::vector<ClientPtr> ClientSet::Served() const {
  std::lock_guard<Geo_Lock> lock(m_lock);
  if (!m_served) return {};
  return {m_served};
}

std::vector<ClientPtr> ClientSet::Readable() const {
  std::lock_guard<Geo_Lock> lock(m_lock);
  std::vector<ClientPtr> clients;
  for (const ClientPtr& client : {m_served, m_replaced}) {
    if (client) clients.push_back(client);
  }
  return clients;
}

void ClientSet::Drop(const ClientPtr& client) {
  std::lock_guard<Geo_Lock> lock(m_lock);
  // A client no longer in the set matches neither pointer, so a late Drop changes nothing.
  if (m_served == client) m_served.reset();
  if (m_replaced == client) m_replaced.reset();
}

void ClientSet::ShutDownAll() {
  std::lock_guard<Geo_Lock> lock(m_lock);
  for (ClientPtr* client : {&m_served, &m_replaced}) {
    if (*client) (*client)->ShutDown(SHUT_RDWR);
    client->reset();
  }
}
