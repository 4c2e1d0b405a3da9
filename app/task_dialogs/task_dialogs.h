#pragma once
// The dialogs of the network working mode and of tasks that the program
// runs by template id (dialog_registry.h): the login (473), the task and
// project chooser (550), the task schedule of the open project (664), the
// completion details of the open collection task (1370), the inspection
// statistics of the open task project (665), the task manager of the
// launcher (563) and the question about the view's unsaved sketches before
// the program exits (481).

// Registers their factories.
void RegisterTaskDialogs();
