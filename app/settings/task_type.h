#pragma once
// The kinds of work a project is opened for: one row per kind in
// kTaskTypes, and everything in which the kinds differ read from the row.
// Project settings files and the workspace manager number a kind by its
// enumerator; the server's task records number it by the row's server
// number. A new kind is an enumerator, a row, and whatever it does that no
// column says.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>

#include "settings/backup_tables.h"
#include "settings/band_pictures.h"

enum TaskType : int {
  kCollectionTask = 1,
  kInspectionTask = 2,
  kRepairTask = 3,
  kMeterTask = 4,
};

// What a kind sends the data server through the upload queue.
enum class TaskRecords {
  None,      // nothing: its meter readings go out as they are made
  Features,  // collected features, their ledger links and photos
  Defects,   // defects found at the poles, with their photos
  Repairs,   // repairs of the defects the task lists, with their photos
};

// The defect store of the poles of the project's layer ("<project>-Fault.db")
// that a kind keeps.
enum class DefectWork {
  None,        // no store
  Inspection,  // the crew finds defects and reports its arrival at each pole
  Repair,      // the crew repairs the defects the task lists
};

// What band 0's work button (ID_WORK_BUTTON) does.
enum class WorkButton {
  SketchMenu,     // the collection menu of sketch edits
  PoleDefects,    // the defects of the pole the crew is at
  CustomerMeter,  // reads the customer's tag, then opens the meter page
};

// The backup tables (backup_tables.h) a kind keeps its records in until the
// server confirms them, in the order they are made in; null where it keeps
// none.
struct TaskBackupTables {
  const char* records;    // a row per record waiting
  const char* shapes;     // beside the records: what a deleted feature was
  const char* arrivals;   // arrival reports, kept once the server confirmed them
  const char* editNotes;  // edits noted before they are made
};

struct TaskTypeRow {
  TaskType type;
  std::optional<std::uint32_t> serverNumber;  // none: every number no other row has
  const wchar_t* name;                        // shown in the task lists
  // The crew collects features into the project's layers: collection
  // modes, an edit layer, attribute values and ledger links. Otherwise it
  // walks the poles of a layer, which the layer combo box lists.
  bool collects;
  TaskRecords records;
  TaskBackupTables backup;
  DefectWork defects;
  // The caption of the attribute and query dialogs' button that opens the
  // feature's defects; null where the button keeps its own ("关联台账",
  // "查看属性").
  const wchar_t* defectsCaption;
  WorkButton workButton;
  // The pictures of ID_WORK_COLLECT_MODE, ID_WORK_GPS_COLLECT and
  // ID_WORK_BUTTON as its project opens. A change of the collection mode,
  // of the edit layer or of whether a collection runs shows the first two
  // as the edit layer's kind (feature_kind.h) and the collection decide.
  BandPicture workPictures[3];
};

// In the enumerators' order. The first row's kind is also that of a number
// outside the table, in either numbering.
inline constexpr TaskTypeRow kTaskTypes[] = {
    // type, server number, name, collects, records,
    // backup {records, shapes, arrivals, edit notes},
    // defects, defects caption, work button, work pictures
    {kCollectionTask,
     std::nullopt,
     L"采集任务",
     true,
     TaskRecords::Features,
     {kBackupGatherTable, kBackupShapeTable, nullptr, kBackupGatherEditTable},
     DefectWork::None,
     nullptr,
     WorkButton::SketchMenu,
     {kBandTapPoint, kBandStartCollecting, kBandSketchMenu}},
    {kInspectionTask,
     2,
     L"巡检任务",
     false,
     TaskRecords::Defects,
     {kBackupInspectTable, nullptr, kBackupInPlaceTable, kBackupFaultEditTable},
     DefectWork::Inspection,
     L"设备巡检",
     WorkButton::PoleDefects,
     {kBandStatistics, kBandSchedule, kBandPoleDefects}},
    {kRepairTask,
     4,
     L"抢修任务",
     false,
     TaskRecords::Repairs,
     {kBackupRepairTable, nullptr, nullptr, kBackupFaultEditTable},
     DefectWork::Repair,
     L"设备抢修",
     WorkButton::PoleDefects,
     {kBandStatistics, kBandSchedule, kBandRepairs}},
    {kMeterTask,
     5,
     L"抄表任务",
     false,
     TaskRecords::None,
     {nullptr, nullptr, nullptr, nullptr},
     DefectWork::None,
     nullptr,
     WorkButton::CustomerMeter,
     {kBandStatistics, kBandSchedule, kBandMeterTag}},
};

// The row of the kind a project settings file numbers so; null for a
// number outside the table.
constexpr const TaskTypeRow* FindTaskType(int number) {
  for (const TaskTypeRow& row : kTaskTypes)
    if (row.type == number) return &row;
  return nullptr;
}

constexpr const TaskTypeRow& TaskTypeRowOf(TaskType type) {
  const TaskTypeRow* row = FindTaskType(type);
  return row ? *row : kTaskTypes[0];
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

namespace task_type_checks {

constexpr bool RowsStandInTheEnumeratorsOrder() {
  for (std::size_t i = 0; i < std::size(kTaskTypes); ++i)
    if (kTaskTypes[i].type != static_cast<TaskType>(i + 1)) return false;
  return true;
}

}  // namespace task_type_checks

static_assert(task_type_checks::RowsStandInTheEnumeratorsOrder(),
              "the rows follow the enumerators, one each");
