#pragma once
// The HTTP replies of the web map services, read from the bytes received:
//
//   status line CR LF, header lines CR LF ..., CR LF, body
//
// A reply counts only when its status line holds "ok" (in any case) and a
// header line begins with "Content-Length" spelt exactly so; the number
// after "Content-Length: " is the body's length. The body is that many
// bytes after the header; whatever follows them is not the body. The
// replies come from outside, so nothing here reads past the bytes given.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvath_map {

// Replies above this many bytes are refused unless OMBRIX_TILE_MAX_REPLY
// names another bound.
constexpr uint64_t kDefaultMaxReply = 16u << 20;
uint64_t MaxReplyBytes();

// The body length and, in `headerLength`, the bytes up to and including
// the empty line; -1 without an empty line, an "ok" status or a length.
int64_t ParseReplyHeader(const uint8_t* bytes, size_t length, size_t* headerLength);

// The body of a complete reply; false, `body` untouched, when the header
// is refused, the length is 0 or above `maxReply`, or the bytes end early.
bool ExtractReplyBody(const uint8_t* bytes, size_t length, uint64_t maxReply,
                      std::vector<uint8_t>* body);

}  // namespace korvath_map
