#pragma once
// Reading frames of messages with attached data and of record lists; the
// format is described in comm_variable_frame.cpp.

#include <cstdint>
#include <span>
#include <vector>

#include "comm_frame.h"

// Decodes the frame at *pos, if it is whole, into record (a struct of the
// layout's record type: head fields and one byte vector per block) and head.
// Skips frames that fail the head or record check, consumes and stops at a
// bad checksum, leaves *pos and buf untouched while a frame is arriving, and
// ends a walk at another message's frame as walk says.
Comm_FrameStep Comm_NextAttachedFrame(const Comm_AttachedLayout& layout, Comm_Walk walk,
                                      unsigned char* buf, int32_t len, int32_t* pos, void* record,
                                      Comm_MsgHead* head);

// The same for a record list of the given head layout, in the link's stream
// (lists are never elements): its own head fields go into record (recordSize
// bytes), its element frames, as received, into elements.
Comm_FrameStep Comm_NextListFrame(const Comm_MessageLayout& layout, unsigned char* buf, int32_t len,
                                  int32_t* pos, void* record, std::vector<uint8_t>* elements,
                                  Comm_MsgHead* head);
