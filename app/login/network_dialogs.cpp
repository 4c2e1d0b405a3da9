/*
 * Holds the storage of the global task host pointer, initially null.
 */
#include "network_dialogs.h"

#include "task_host.h"

ITaskHost* g_pTaskHost = nullptr;
