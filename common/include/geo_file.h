#pragma once
// Geo_File: the owner of one C stream that writes and reads whole texts,
// and the rolling log: once the file reaches 1 MiB it is moved to the first
// free numbered name and writing goes on in a fresh file.
//
// One object is used by one thread at a time, except rollOver, which any
// number of threads may call at once.

#include <cstdint>
#include <cstdio>

#include "geo_string.h"
#include "geo_sync.h"

class Geo_File {
 public:
  // A log file moves aside when it has at least this many bytes.
  static constexpr std::uint64_t kRollOverSize = 1048576;
  // Numbered names run from _0001 to _9999.
  static constexpr int kLastRollOverNumber = 9999;

  Geo_File();
  // Opens at once; see open.
  Geo_File(const Geo_string& path, const wchar_t* mode);
  ~Geo_File();
  Geo_File(const Geo_File&) = delete;
  Geo_File& operator=(const Geo_File&) = delete;

  // Opens the path with a mode of the handheld's _wfopen ("r", "w+b",
  // "a+t", ...; the text flag "t" means nothing here). True when a stream
  // was obtained: of a regular file only, told without waiting on a pipe
  // in its place (geo_open_regular.h). An object opens one file in its
  // life.
  bool open(const Geo_string& path, const wchar_t* mode);
  bool isOpen() const { return m_file != nullptr; }

  // Writes the text at the stream's position and flushes: in the system
  // code page with asMultiByte, else as UTF-16LE code units without a
  // byte-order mark. False when no file is open, the text is empty or
  // nothing was written.
  bool write(const Geo_string& text, bool asMultiByte);
  // The whole file: UTF-16LE after the byte-order mark FF FE, else text in
  // the system code page. False when no file is open or nothing was read.
  bool readAll(Geo_string& text);

  // When the file has reached kRollOverSize bytes: moves it to
  // "<base>_NNNN<extension>" with the first free number and reopens the
  // path in append mode. An existing file is never replaced: when every
  // number is taken, the log stays where it is and grows on.
  virtual void rollOver();

 private:
  std::FILE* m_file;  // the open stream, null when closed
  Geo_string m_path;  // the path that was opened, the one rollOver watches
  Geo_Lock m_lock;    // serialises rollOver
};
