// The track file: text in the system code page (GBK). Its first line is
// the header
//   序号,x/经度,y/纬度,h/高程,时间,线长
// and every record after it one line
//   <count>,<x>,<y>,<z>,<year>-<month>-<day> <hour>:<minute>:<second>,
// each ended by a line feed. count is the number of positions held in
// memory when the record was written; x and y (8 decimals) and z (3) are
// the position in the project's map coordinates; the date and time are
// the receiver's local ones without zero padding. The header's last
// column (line length) is never filled: the trailing comma makes every
// record six fields. Records are appended and flushed one by one, so a
// file written in several sessions holds them all under one header.
//
// Reading back takes x, y and z of every line of exactly six fields whose
// three are finite numbers; other lines are skipped. A file whose first
// line is not the header is not read at all.

#include "receiver/track_recorder.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "geo_number_text.h"
#include "geo_open_regular.h"
#include "geo_path.h"
#include "nmea/nmea_rmc.h"

using korvath_map::Gis_PointXYZ;

namespace {

constexpr const wchar_t* kHeader = L"序号,x/经度,y/纬度,h/高程,时间,线长";
constexpr std::size_t kRecordFields = 6;

// Every byte written and flushed.
bool Append(std::FILE* file, const std::string& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
}

bool ReadWhole(std::FILE* file, std::string& bytes) {
  char block[65536];
  std::size_t n = 0;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, n);
  return !std::ferror(file);
}

// The non-empty lines, cut at CR and LF.
std::vector<std::string_view> Lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') continue;
    if (i > start) lines.push_back(bytes.substr(start, i - start));
    start = i + 1;
  }
  return lines;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t comma; (comma = line.find(',', start)) != std::string_view::npos;
       start = comma + 1)
    fields.push_back(line.substr(start, comma - start));
  fields.push_back(line.substr(start));
  return fields;
}

bool Number(std::string_view field, double& value) {
  // Number fields are ASCII; any other byte makes the field no number.
  const std::wstring wide(field.begin(), field.end());
  return Geo_FieldNumber(wide, value);
}

std::string RecordLine(std::size_t count, const CDataGPRMC& rmc, const Gis_PointXYZ& at) {
  return Geo_IntText(count) + "," + Geo_FixedText(at.x, 8) + "," + Geo_FixedText(at.y, 8) + "," +
         Geo_FixedText(at.z, 3) + "," + Geo_IntText(rmc.year) + "-" + Geo_IntText(rmc.month) + "-" +
         Geo_IntText(rmc.day) + " " + Geo_IntText(rmc.hour) + ":" + Geo_IntText(rmc.minute) + ":" +
         Geo_IntText(rmc.second) + ",\n";
}

}  // namespace

void CTrackRecorder::Open(const Geo_string& path) {
  Reset();
  m_path = path;
  if (path.empty()) return;
  std::error_code error;
  if (!std::filesystem::exists(Geo_PathToNative(path), error)) {
    if (const File file = OpenToAppend())
      Append(file.get(), (Geo_string(kHeader) + L"\n").toMultiByte());
    return;
  }
  ReadBack(m_points);
}

void CTrackRecorder::Reset() {
  m_recording = false;
  CloseFile();
  m_shown = false;
  m_points.clear();
  m_path.clear();
}

void CTrackRecorder::Start(int interval) {
  m_recording = true;
  m_tick = 0;
  m_interval = interval;
  CloseFile();
  m_file = OpenToAppend();
}

void CTrackRecorder::Stop() {
  m_recording = false;
  CloseFile();
}

void CTrackRecorder::Tick(int count, const CDataGPRMC& rmc, const Gis_PointXYZ& position) {
  m_tick += count;
  if (m_tick < m_interval) return;
  WriteRecord(rmc, position);
  m_tick = 0;
}

void CTrackRecorder::WriteRecord(const CDataGPRMC& rmc, const Gis_PointXYZ& position) {
  if (m_shown) m_points.push_back(position);
  if (m_file && m_recording) Append(m_file.get(), RecordLine(m_points.size(), rmc, position));
}

CTrackRecorder::ReadBackCode CTrackRecorder::ReadBack(std::vector<Gis_PointXYZ>& points) const {
  points.clear();
  if (m_path.empty()) return kNoFile;
  const File file(Geo_OpenRegularStream(m_path));
  // A folder in the file's place is a file that cannot be read, as it
  // always was; a pipe is none.
  if (!file) return errno == EISDIR ? kUnreadable : kNoFile;
  std::string bytes;
  if (!ReadWhole(file.get(), bytes)) return kUnreadable;
  const std::vector<std::string_view> lines = Lines(bytes);
  if (lines.empty()) return kNoLines;
  if (lines.front() != Geo_string(kHeader).toMultiByte()) return kForeign;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string_view> fields = Fields(lines[i]);
    Gis_PointXYZ at{};
    if (fields.size() == kRecordFields && Number(fields[1], at.x) && Number(fields[2], at.y) &&
        Number(fields[3], at.z))
      points.push_back(at);
  }
  return kReadBack;
}

void CTrackRecorder::CloseFile() { m_file.reset(); }

CTrackRecorder::File CTrackRecorder::OpenToAppend() const {
  if (m_path.empty()) return {};
  return File(Geo_OpenRegularStream(m_path, "a+"));
}
