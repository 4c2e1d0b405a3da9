/*
 * Keeps a log of time-stamped lines that starts empty at each Open. One lock guards the file
 * pointer, and text written after Close is dropped.
 */
#include "service_log_file.h"

#include <ctime>
#include <mutex>

#include "geo_datetime.h"
#include "geo_path.h"

void ServiceLogFile::Open(const Geo_string& path) {
  std::lock_guard<Geo_Lock> lock(m_lock);
  Geo_DeleteFile(path);
  m_file = std::fopen(Geo_ToUTF8(path).c_str(), "ab+e");
}

void ServiceLogFile::Write(const Geo_string& text) {
  const Geo_string line = Geo_FormatDateTime(static_cast<std::uint32_t>(std::time(nullptr)),
                                             L"%04d-%02d-%02d-%02d-%02d-%02d:") +
                          text + L"\r\n";
  const std::string bytes = line.toMultiByte();
  // Taken only once the line is formatted, so two threads' lines can land slightly out of time
  // order.
  std::lock_guard<Geo_Lock> lock(m_lock);
  if (m_file == nullptr) return;
  std::fwrite(bytes.data(), 1, bytes.size(), m_file);
  std::fflush(m_file);
}

void ServiceLogFile::Close() {
  std::lock_guard<Geo_Lock> lock(m_lock);
  if (m_file != nullptr) std::fclose(m_file);
  m_file = nullptr;
}
