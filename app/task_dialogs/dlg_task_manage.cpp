/*
 * Fills one tab sheet with three pages and keeps it as large as the dialog's content area. The
 * constructor makes just the sheet; OnInitDialog sizes it, adds the pages through AddPages and
 * then shows it, and resizeEvent fits it again later. The middle page follows the task kind of the
 * open project, so one of m_completion and m_statistics stays null.
 */
#include "task_dialogs/dlg_task_manage.h"

#include "settings/task_type.h"
#include "task_dialogs/dlg_chose_proj.h"
#include "task_dialogs/dlg_data_not_send.h"
#include "task_dialogs/dlg_insp_stat.h"
#include "task_dialogs/dlg_task_comp_info.h"
#include "ui/tab_sheet.h"
#include "workspace/workspace_mgr.h"

CDlgTaskManage::CDlgTaskManage(korvath_map::ITF_Map* map, CWorkspaceMgr* workspace, CMapComm* link,
                               QWidget* parent)
    : CAdScreenDlg(IDD, parent),
      m_map(map),
      m_workspace(workspace),
      m_link(link),
      m_sheet(std::make_unique<CTabSheet>()) {
  setWindowTitle(QStringLiteral("任务管理"));
  PlaceControl(m_sheet.get(), IDC_TAB, QRect());
}

// The pages sit in the sheet as its children: each goes before the sheet,
// so none is deleted twice.
CDlgTaskManage::~CDlgTaskManage() {
  // Resetting a null pointer does nothing, so neither the page that was not made nor a dialog that
  // was never opened needs a test here.
  m_chooser.reset();
  m_completion.reset();
  m_data.reset();
  m_statistics.reset();
  m_sheet.reset();
}

BOOL CDlgTaskManage::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  m_sheet->setGeometry(GetContentArea()->rect());
  m_sheet->SetTabsAtBottom(FALSE);
  AddPages();
  m_sheet->Show();
  return TRUE;
}

void CDlgTaskManage::AddPages() {
  m_chooser = std::make_unique<CDlgChoseProj>(nullptr, CDlgChoseProj::kPageTemplateId);
  m_sheet->AddPage(L"任务列表", m_chooser.get(), CDlgChoseProj::kPageTemplateId);
  // The pointer is tested before GetTaskKind is called on it; without a workspace the statistics
  // page is made.
  if (m_workspace && m_workspace->GetTaskKind().collects) {
    m_completion = std::make_unique<CDlgTaskCompInfo>(m_map.get(), m_workspace, m_link, nullptr);
    m_completion->UseAsPage();
    m_sheet->AddPage(L"任务详情", m_completion.get(), CDlgTaskCompInfo::IDD);
  } else {
    m_statistics = std::make_unique<CDlgInspStat>(nullptr, CDlgInspStat::kPageTemplateId);
    m_sheet->AddPage(L"巡检统计", m_statistics.get(), CDlgInspStat::kPageTemplateId);
  }
  m_data = std::make_unique<CDlgDataNotSend>();
  m_sheet->AddPage(L"数据发送", m_data.get(), CDlgDataNotSend::IDD);
}

void CDlgTaskManage::resizeEvent(QResizeEvent* event) {
  CAdScreenDlg::resizeEvent(event);
  m_sheet->setGeometry(GetContentArea()->rect());
}
