#pragma once
// The dialogs of the network working mode and of tasks that the program
// runs by template id (dialog_registry.h): the login (473), the task and
// project chooser (550), the task schedule of the open project (664) and
// the completion details of the open collection task (1370).

// Registers their factories.
void RegisterTaskDialogs();
