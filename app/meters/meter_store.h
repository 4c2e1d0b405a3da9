#pragma once
// The meter readings of the device, in "meter_db.dat" in the program
// folder: one row per customer number, year and month, marked sent once
// the server acknowledged it. Every user opens a store for one action and
// closes it at once (also at destruction).
//
// A database error is shown in a message box and the operation answers
// false; a store that failed to open, or whose file exists without the
// table, stays unusable and every operation answers false at once.

#include <cstdint>
#include <memory>
#include <vector>

#include "comm_meter_records.h"

class CppSQLite3DB;

class MeterStore {
 public:
  // Opens the store (Open).
  MeterStore();
  ~MeterStore();
  MeterStore(const MeterStore&) = delete;
  MeterStore& operator=(const MeterStore&) = delete;

  // Opens the file, under the letters the folder lists it with (a storage
  // card finds it in any case); a missing file is made with the table. An
  // existing file without the table is left as it is, unusable.
  bool Open();
  bool TableExists();
  // The table made anew, empty.
  bool CreateTable();
  // Sets the record's id to the row of its gid, myear and mmonth; false,
  // the id left as it was, when there is none.
  bool FindId(Comm_Meter& meter);
  // Writes the record's reading: a new row, or the reading and usage of the
  // row there is, unsent again either way. The record then carries the
  // row's id.
  bool SaveReading(Comm_Meter& meter);
  // The server acknowledged the reading of that row.
  bool MarkSent(std::int32_t id);
  // Appends the readings of the month that are sent (acknowledged) or not,
  // in the order the database gives them, as fresh records.
  bool LoadReadings(std::vector<Comm_Meter>& list, int year, int month, bool sent);
  void Close();

 private:
  std::unique_ptr<CppSQLite3DB> m_db;  // null once closed
  bool m_usable = false;
};
