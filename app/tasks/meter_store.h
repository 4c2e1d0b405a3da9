#pragma once
// The meter-reading store ("meter_db.dat"), as far as the main frame uses
// it: a reading the server acknowledged is marked sent. For now each call
// is only recorded (stand_in_calls.h).

#include <cstdint>

class MeterStore {
 public:
  MeterStore();
  void MarkSent(std::uint32_t meterId);
  void Close();
};
