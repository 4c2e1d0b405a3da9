// Field-table walks shared by every frame reader and writer of the codec.

#include "comm_fields.h"

#include <algorithm>

#include "comm_bytes.h"

void Comm_FieldsToHost(std::span<uint8_t> area, const Comm_FieldPlan& plan) {
  for (const Comm_SwapRun& r : plan.swaps) {
    if (r.width == 4)
      Comm_SwapToHost<4>(area, r.offset, r.count);
    else
      Comm_SwapToHost<2>(area, r.offset, r.count);
  }
}

// After Comm_FieldsToHost the numbers already have their record bytes, so
// every run of kept fields is one copy.
void Comm_FieldsToRecord(std::span<const uint8_t> area, const Comm_FieldPlan& plan,
                         std::span<uint8_t> record) {
  for (const Comm_CopyRun& c : plan.copies)
    Comm_CopyBytes(record, c.recordOffset, area, c.wireOffset, c.width);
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
