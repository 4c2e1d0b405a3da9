// Field-table walks shared by every frame reader and writer of the codec.

#include "comm_fields.h"

#include <algorithm>

#include "comm_bytes.h"

void Comm_FieldsToHost(std::span<uint8_t> area, std::span<const Comm_FieldSpec> fields) {
  size_t off = 0;
  for (const Comm_FieldSpec& f : fields) {
    if (Comm_IsNumber(f.kind))
      Comm_StoreHost(area, off, f.width, Comm_LoadBE(area, off, f.width));
    off += f.width;
  }
}

// After Comm_FieldsToHost the numbers already have their record bytes, so
// every kept field is one copy.
void Comm_FieldsToRecord(std::span<const uint8_t> area, std::span<const Comm_FieldSpec> fields,
                         std::span<uint8_t> record) {
  size_t off = 0;
  for (const Comm_FieldSpec& f : fields) {
    if (f.kind != Comm_FieldKind::SKIP)
      Comm_CopyBytes(record, f.recordOffset, area, off, f.width);
    off += f.width;
  }
}

void Comm_RecordToWire(std::span<const uint8_t> record, std::span<const Comm_FieldSpec> fields,
                       std::span<uint8_t> area) {
  size_t off = 0;
  for (const Comm_FieldSpec& f : fields) {
    if (Comm_IsNumber(f.kind))
      Comm_StoreBE(area, off, f.width, Comm_LoadHost(record, f.recordOffset, f.width));
    else if (f.kind != Comm_FieldKind::SKIP)
      Comm_CopyBytes(area, off, record, f.recordOffset, f.width);
    off += f.width;
  }
}

bool Comm_Accepts(const Comm_MessageLayout& layout, uint16_t type) {
  return std::find(layout.ids.begin(), layout.ids.end(), type) != layout.ids.end();
}
