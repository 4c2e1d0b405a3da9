#pragma once
// The map view's workspace manager, which holds the open project; null
// while there is no view.

class CWorkspaceMgr;

CWorkspaceMgr* ViewWorkspace();
