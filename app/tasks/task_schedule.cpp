/*
 * Reads a schedule file into columns and rows. The header's field count governs everything after
 * it: it selects the shown fields of the header and of each record alike, so every row has as many
 * cells as there are columns.
 */
#include "tasks/task_schedule.h"

#include "geo_file.h"
#include "geo_split_lines.h"

namespace {

constexpr std::size_t kHiddenField = 3;  // besides field 0, which no column shows

// Fields 1 to `count` - 1 but the hidden one.
std::vector<Geo_string> ShownFields(const std::vector<Geo_string>& fields, std::size_t count) {
  // The caller ensures that `fields` holds at least `count` entries, as they are indexed
  // unchecked. A count of 6 shows fields 1, 2, 4 and 5.
  std::vector<Geo_string> shown;
  for (std::size_t i = 1; i < count; ++i)
    if (i != kHiddenField) shown.push_back(fields[i]);
  return shown;
}

}  // namespace

TaskSchedule ReadTaskSchedule(const Geo_string& path) {
  TaskSchedule schedule;
  Geo_File file;
  Geo_string text;
  if (!file.open(path, L"rt") || !file.readAll(text)) return schedule;
  std::vector<Geo_string> lines;
  Geo_SplitLines(lines, text);
  if (lines.empty()) return schedule;
  std::vector<Geo_string> header;
  lines.front().split(header, L",");
  const std::size_t count = header.size();
  if (count < 2) return schedule;
  schedule.columns = ShownFields(header, count);
  std::vector<Geo_string> fields;
  for (std::size_t line = 1; line < lines.size(); ++line) {
    lines[line].split(fields, L",");
    // With a header of 5 fields, a record of 4 is dropped and one of 7 shows fields 1, 2 and 4.
    if (fields.size() >= count) schedule.rows.push_back(ShownFields(fields, count));
  }
  return schedule;
}
