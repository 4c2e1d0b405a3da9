#pragma once
// Walks over a record's fields: between wire and host byte order inside a
// frame, and between a frame's bytes and a record struct. Decoding follows
// the layout's plan; writing, off the receive path, the field table itself.

#include <cstdint>
#include <span>

#include "comm_msghead.h"

// Rewrites every number of the fields laid out in area to host order.
void Comm_FieldsToHost(std::span<uint8_t> area, const Comm_FieldPlan& plan);
// Copies the fields of area, numbers already in host order, into a record.
void Comm_FieldsToRecord(std::span<const uint8_t> area, const Comm_FieldPlan& plan,
                         std::span<uint8_t> record);
// Writes a record's fields to area, numbers big-endian.
void Comm_RecordToWire(std::span<const uint8_t> record, std::span<const Comm_FieldSpec> fields,
                       std::span<uint8_t> area);

// The bytes of a record struct, for the walks above.
template <class Rec>
std::span<uint8_t> Comm_RecordBytes(Rec& record, size_t size = sizeof(Rec)) {
  return {reinterpret_cast<uint8_t*>(&record), size};
}

// True when the layout's checks accept the type id.
bool Comm_Accepts(const Comm_MessageLayout& layout, uint16_t type);
