#pragma once
// The coordinate-system dialog showing the open project's system: mode 2,
// titled "当前坐标系统", its transformation built afresh from the project's
// spatial reference and parameter texts.

#include <memory>

#include "coords/dlg_spacial_ref.h"

class CWorkspaceMgr;

// Null when the project's texts cannot be read (no project is open).
std::unique_ptr<CDlgSpacialRef> MakeCurrentSystemDialog(QWidget* parent, CWorkspaceMgr* workspace);
