#pragma once
// The kinds of work a project is opened for, as the project's settings file
// and the workspace manager number them. The server's task records number
// them differently; their messages convert.
enum TaskType : int {
  kCollectionTask = 1,
  kInspectionTask = 2,
  kRepairTask = 3,
  kMeterTask = 4,
};
