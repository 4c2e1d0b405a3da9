#pragma once
// The 12-byte frame header. It is also the record of the keep-alive, the one
// message whose record is the header itself.

#include "comm_record_layout.h"

#define COMM_MSGHEAD_FIELDS(F)                                     \
  F(U32, length, 0) /* header plus body bytes: 12 + body length */ \
  F(U16, type, 0)   /* message type id */                          \
  F(U16, seq, 0)    /* sender's sequence number, never tested */   \
  F(U16, idFrom, 0) /* sender id */                                \
  F(U16, idTo, 0)   /* receiver id; 1000 is the server */
COMM_RECORD(Comm_MsgHead, COMM_MSGHEAD_FIELDS)

// Every frame the terminal sends goes to this receiver id.
constexpr uint16_t kCommServerId = 1000;
