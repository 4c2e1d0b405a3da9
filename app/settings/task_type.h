#pragma once
// The kinds of work a project is opened for: one row per kind in
// kTaskTypes. Project settings files and the workspace manager number a
// kind by its enumerator; the server's task records number it by the
// row's server number. A new kind is an enumerator, a row, and the work it
// does.

#include <cstdint>
#include <optional>

enum TaskType : int {
  kCollectionTask = 1,
  kInspectionTask = 2,
  kRepairTask = 3,
  kMeterTask = 4,
};

struct TaskTypeRow {
  TaskType type;
  std::optional<std::uint32_t> serverNumber;  // none: every number no other row has
  const wchar_t* name;                        // shown in the task lists
};

// The first row's kind is also that of a number outside the table, in
// either numbering.
inline constexpr TaskTypeRow kTaskTypes[] = {
    {kCollectionTask, std::nullopt, L"采集任务"},
    {kInspectionTask, 2, L"巡检任务"},
    {kRepairTask, 4, L"抢修任务"},
    {kMeterTask, 5, L"抄表任务"},
};

constexpr const TaskTypeRow& TaskTypeRowOf(TaskType type) {
  for (const TaskTypeRow& row : kTaskTypes)
    if (row.type == type) return row;
  return kTaskTypes[0];
}

// The kind a project settings file's number names.
constexpr TaskType TaskTypeOfProjectNumber(int number) {
  return TaskTypeRowOf(static_cast<TaskType>(number)).type;
}

// The kind a server task record's number names.
constexpr TaskType TaskTypeOfServerNumber(std::uint32_t number) {
  for (const TaskTypeRow& row : kTaskTypes)
    if (row.serverNumber == number) return row.type;
  return kTaskTypes[0].type;
}
