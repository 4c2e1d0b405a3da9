/*
 * Fills two lists with the current choices and applies each through its own button. The mode is
 * only written down for the next start, while the storage choice moves the running program to
 * another data root at once. m_card, set while the page opens, ties the two halves together: it
 * decides whether the card is offered and later gives the root on it.
 */
#include "launcher/dlg_set.h"

#include <QComboBox>
#include <QGroupBox>

#include "geo_path.h"
#include "launcher/web_tile_cache.h"
#include "settings/global_data.h"
#include "settings/project_files.h"
#include "settings/storage_card.h"
#include "ui/geo_qstring.h"
#include "ui/message_box.h"

namespace {

constexpr int IDC_STATIC = -1;
// These two are positions in the storage list, so they must match the order in which OnInitDialog
// adds the entries. Position 1 exists only when a card was found.
constexpr int kMachineMemory = 0;  // storage entry of the program folder
constexpr int kStorageCard = 1;

// These texts are also the values: OnApplyMode compares the selected text with kNetworkMode, so
// the list must be filled from the same constants.
const QString kNetworkMode = QStringLiteral("网络版");
const QString kBasicMode = QStringLiteral("基础版");

}  // namespace

CDlgSet::CDlgSet(QWidget* parent, korvath_map::ITF_Map* map)
    : CAdScreenDlg(IDD, parent),
      m_modeCombo(new QComboBox),
      m_storageCombo(new QComboBox),
      m_map(map) {
  setWindowTitle(QStringLiteral("设置"));
  PlaceControl(new QGroupBox(QStringLiteral("程序版本设置")), IDC_STATIC, QRect(4, 6, 152, 42));
  PlaceControl(m_modeCombo, IDC_COMBO_MODE, QRect(12, 24, 92, 14));
  AddButton(IDC_BUTTON_MODE, QStringLiteral("设置"), QRect(110, 23, 38, 16));
  PlaceControl(new QGroupBox(QStringLiteral("工程数据存储设置")), IDC_STATIC,
               QRect(4, 58, 152, 42));
  PlaceControl(m_storageCombo, IDC_COMBO_STORAGE, QRect(12, 76, 92, 14));
  AddButton(IDC_BUTTON_STORAGE, QStringLiteral("设置"), QRect(110, 75, 38, 16));
}

BOOL CDlgSet::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  CGlobalData* global = CGlobalData::GetInstance();
  m_storageCombo->addItem(QStringLiteral("机器内存"));
  if (FindStorageCard(m_card)) {
    Geo_string parent, name;
    Geo_SplitPath(m_card, parent, name);
    // If splitting the path leaves no name, the whole path is shown, so the entry is never blank.
    m_storageCombo->addItem(ToQ(name.empty() ? m_card : name));
  }
  Geo_string root;
  int dirType = CGlobalData::kDirInProgramFolder;
  global->GetDataRoot(root, dirType);
  // With the data root set to a card that is not found now, machine memory is selected, as the
  // list has no card entry.
  m_storageCombo->setCurrentIndex(dirType > 0 && !m_card.empty() ? kStorageCard : kMachineMemory);

  m_modeCombo->addItems({kNetworkMode, kBasicMode});
  m_modeCombo->setCurrentText(global->IsNetVersion() ? kNetworkMode : kBasicMode);
  return TRUE;
}

BOOL CDlgSet::OnCommand(UINT id) {
  switch (id) {
    case IDC_BUTTON_MODE:
      OnApplyMode();
      return TRUE;
    case IDC_BUTTON_STORAGE:
      OnApplyStorage();
      return TRUE;
    default:
      return CAdScreenDlg::OnCommand(id);
  }
}

void CDlgSet::OnApplyMode() {
  CGlobalData* global = CGlobalData::GetInstance();
  const bool network = m_modeCombo->currentText() == kNetworkMode;
  if (network == global->IsNetVersion()) return;
  // Stores 1 for network and 0 for basic. The mode in use is not switched here, which is why the
  // message asks for a restart.
  const wchar_t* text = global->WriteVersionMode(network ? 1 : 0) ? L"版本设置成功,程序重启后生效！"
                                                                  : L"版本设置失败！";
  MessageBox(this, text, nullptr, MB_OK);
}

void CDlgSet::OnApplyStorage() {
  CGlobalData* global = CGlobalData::GetInstance();
  // True only if a card was found when the page opened, so m_card is not empty when it is used
  // below.
  const bool onCard = m_storageCombo->currentIndex() == kStorageCard;
  const Geo_string root = DataRootIn(onCard ? m_card : GetProgramFolder());
  // The program works in the chosen root from now on: one that another
  // program works in is refused, as at start.
  const Geo_string refusal =
      CGlobalData::CreateDataFolders(root) ? global->HoldDataRoot(root) : Geo_string();
  // An empty refusal has two causes: the root is now held, or its folders could not be created and
  // holding was not tried. Both go on to ChangeDataRoot, whose answer picks the message.
  if (!refusal.empty()) {
    MessageBox(this, refusal.c_str(), nullptr, MB_OK);
  } else {
    const bool changed = global->ChangeDataRoot(
        root, onCard ? CGlobalData::kDirOnStorageCard : CGlobalData::kDirInProgramFolder);
    MessageBox(this, changed ? L"存储路径设置成功！" : L"创建默认路径失败！", nullptr, MB_OK);
  }
  // Whether or not the change held, the tiles go to the root in use.
  Geo_string live;
  int type = 0;
  global->GetDataRoot(live, type);
  // Without a root in use the tile cache is left where it is.
  if (!live.empty()) PointWebTileCache(m_map, live);
}
