#pragma once
// The bridge's service log, "gpsLog.txt" in the program folder: made anew
// at every start, then one line an event,
//   YYYY-MM-DD-hh-mm-ss:text CR LF
// in local time and the system code page, flushed at once. Commands that
// carry settings log fixed texts only, never their values.

#include <cstdio>

#include "geo_string.h"
#include "geo_sync.h"

class ServiceLogFile {
 public:
  ServiceLogFile() = default;
  ~ServiceLogFile() { Close(); }
  ServiceLogFile(const ServiceLogFile&) = delete;
  ServiceLogFile& operator=(const ServiceLogFile&) = delete;

  // Deletes the file at `path` and opens it empty; writes go nowhere when
  // it cannot be opened.
  void Open(const Geo_string& path);
  void Write(const Geo_string& text);
  void Close();

 private:
  Geo_Lock m_lock;  // guards m_file
  std::FILE* m_file = nullptr;
};
