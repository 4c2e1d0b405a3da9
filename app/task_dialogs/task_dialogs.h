#pragma once
// The dialogs of the network working mode and of tasks that the program
// runs by template id (dialog_registry.h): the login (IDD_LOGIN), the task and
// project chooser (IDD_CHOSE_PROJ), the task schedule of the open project
// (IDD_TASK_SCHEDULE), the completion details of the open collection task
// (IDD_TASK_COMP_INFO), the inspection statistics of the open task project
// (IDD_INSP_STAT), the task manager of the launcher (IDD_TASK_MANAGE) and
// the question about the view's unsaved sketches before the program exits
// (IDD_GATHER_DATA).

// Registers their factories.
void RegisterTaskDialogs();
