#pragma once
// The schedule of a task: the work items that an inspection, repair or
// meter-reading task brings in its project folder (kTaskScheduleFile of
// settings/project_files.h).
//
// The file is read whole: UTF-16LE after the byte-order mark FF FE, else
// GBK text. Lines end with CR, LF or both; empty lines are skipped. Fields
// are separated by "," with no quoting. Line 1 names the columns, every
// further line is one record. Fields 0 and 3 are never shown: field 1 is
// the record's label, then fields 2, 4, 5, ... up to the header's last. A
// record with fewer fields than the header is left out; fields beyond the
// header's count are ignored.

#include <vector>

#include "geo_string.h"

struct TaskSchedule {
  std::vector<Geo_string> columns;            // the header's shown fields, in order
  std::vector<std::vector<Geo_string>> rows;  // the records' shown fields, in order
};

// The schedule of the file at `path`; empty (no columns, no rows) when the
// file cannot be read, holds no line, or its header has fewer than two
// fields: such a header names no column to show, and a record could then
// be shorter than the label it is read for.
TaskSchedule ReadTaskSchedule(const Geo_string& path);
