#pragma once
// The tasks the data-server simulator hands out for the sample area: one
// task folder for each kind of work, as the server sends a task (the
// project's settings file with its task type, its layers, a repair task's
// defect database), so that network work can be tried end to end:
// tools/dataserver serves the folder with its option "task_dir".
//
// All four work in Gauss-Krueger plane coordinates, so the poles within
// the view's 10 map units of the position are those within 10 m. The
// inspection task lists its parcels above its poles and marks the poles
// as its edit layer, as a server's task may. The repair task holds the
// poles an inspection found defective, each with one defect to repair.
//
// Made by the program's own workspace manager and stores on the engine the
// process has loaded.

#include <string>
#include <vector>

namespace sample_tasks {

inline constexpr wchar_t kCollectionName[] = L"示例采集任务";
inline constexpr wchar_t kInspectionName[] = L"示例巡检任务";
inline constexpr wchar_t kRepairName[] = L"示例抢修任务";
inline constexpr wchar_t kMeterName[] = L"示例抄表任务";

// The layer of poles the inspection and repair tasks work on. A pole's
// first value is its line, its fifth its number.
inline constexpr wchar_t kPoleLayer[] = L"电杆";
inline constexpr wchar_t kLineName[] = L"10kV城关线";

// The poles of the repair task, as indexes into sample_scene::Poles(); the
// task's pole ids count from 1 in this order.
const std::vector<int>& RepairPoles();
// A pole's number: its sample number without the letter ("N103": "103").
std::wstring PoleNumber(int pole);

// The four task folders in `folder`, which must exist; false with `error`
// set when one cannot be made.
bool Make(const std::string& folder, std::string& error);

}  // namespace sample_tasks
