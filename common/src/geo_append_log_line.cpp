/*
 * Appends one time-stamped line per call to a log under the program folder; when the file cannot
 * be opened, the line is silently dropped.
 */
#include "geo_append_log_line.h"

#include <cstdio>
#include <ctime>

#include "geo_datetime.h"
#include "geo_path.h"

void Geo_AppendLogLine(const Geo_string& text, const Geo_string& fileName) {
  const Geo_string path = Geo_JoinPath(Geo_GetProgramFolder(), fileName);
  const Geo_string line = Geo_FormatDateTime(static_cast<std::uint32_t>(std::time(nullptr))) +
                          L"_____" + text + L"\r\n";
  // The line is written in GBK, while the path below is UTF-8.
  const std::string bytes = line.toMultiByte();
  std::FILE* file = std::fopen(Geo_ToUTF8(path).c_str(), "abe");
  if (file == nullptr) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}
