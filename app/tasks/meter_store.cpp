/*
 * Notes each call, construction included, by name; MarkSent adds the meter id in decimal.
 */
#include "meter_store.h"

#include <string>

#include "stand_in_calls.h"

MeterStore::MeterStore() { RecordStandInCall("MeterStore::MeterStore"); }

void MeterStore::MarkSent(std::uint32_t meterId) {
  RecordStandInCall("MeterStore::MarkSent " + std::to_string(meterId));
}

void MeterStore::Close() { RecordStandInCall("MeterStore::Close"); }
