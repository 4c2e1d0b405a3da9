#pragma once
// The link's own test of a frame head before it picks a parser.

#include <cstdint>

#include "comm_msghead.h"

// Bytes a head test needs: the opening brace and the 12-byte header.
constexpr uint32_t kFrameHeadBytes = 13;

// True when `at` (with `avail` bytes from there) starts with 0x7B and a
// header whose length is at least 12 and whose type lies in 1..43 or
// 100..194; `head` then holds the header in host order.
bool CheckFrameHead(Comm_MsgHead& head, const unsigned char* at, uint32_t avail);
