#pragma once
// One plain HTTP GET over TCP, as every web map request makes it: connect
// with a 1-second time-out, send the request in one call, read until the
// peer closes, and take the body of the reply (web_reply.h).
//
// A host is written "name" or "name:port" (port 80 without); the request's
// HOST line carries it as written. A host holding a space or a control
// character would end that line early and is refused.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "geo_socket.h"
#include "geo_string.h"
#include "geo_sync.h"

namespace korvath_map {

struct WebHost {
  Geo_string name;     // name or dotted address
  uint16_t port = 80;  // after ":", else 80
};

// None for an empty host, one holding a space or control character, or a
// port that is not a number of 1 to 65535.
std::optional<WebHost> ParseWebHost(const Geo_string& written);

// How long a receiving loop waits for data and how much one receive takes.
struct ReceiveLimits {
  int64_t silenceMicroseconds;  // a wait for data longer than this fails
  int32_t chunkBytes;           // one receive at most
  int64_t longestSeconds;       // data arriving after this many whole seconds fail; 0 none
};

// Connects with the 1-second time-out and sends the whole request.
bool ConnectAndSend(Geo_Socket& socket, const WebHost& host, const std::string& request);

// The bytes until the peer closes. False when `cancel` is set (also
// before the first wait), a wait fails or times out, the bytes would pass
// MaxReplyBytes, or `stopAfter` (may be empty) answers true after a receive.
bool ReceiveUntilClosed(Geo_Socket& socket, Geo_Event* cancel, const ReceiveLimits& limits,
                        const std::function<bool()>& stopAfter, std::vector<uint8_t>* received);

// The body of the reply to `request` from the host, or false. `cancel`
// (may be null) ends the wait for data at once when it is set, before or
// during the exchange.
bool WebFetch(const WebHost& host, const std::string& request, Geo_Event* cancel,
              std::vector<uint8_t>* body);

}  // namespace korvath_map
