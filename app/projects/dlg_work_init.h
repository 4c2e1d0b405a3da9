#pragma once
// The start-up workspace dialog "工程创建" (IDD_WORK_INIT): the user of the
// basic working mode picks the project to work in, the one opened last
// time, an existing one or a new one, and "完成" opens or creates it
// through the view's workspace manager. The map view runs it at start-up
// and from its project command; it answers IDOK once a project was opened
// or created (or the open one kept), IDCANCEL otherwise.
//
// The three options are one radio group of check boxes. A new project is
// made of what the new-project page (CDlgFeatherLayer, "配置") holds, the
// configured base-map layers when "本地底图" is checked, and the web tile
// base map when "网络底图" is. Every failure is a message, and the dialog
// stays open for another try.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "device_clock.h"
#include "geo_string.h"
#include "resources/resource_ids.h"
#include "ui/non_fs_dialog.h"

class CDataBackupSender;
class CDlgFeatherLayer;
class CWorkspaceMgr;
class QCheckBox;
class QLabel;
class QLineEdit;

// A project the dialog has chosen: its projects folder and its name.
struct WorkspaceChoice {
  Geo_string folder;
  Geo_string name;
};

class CDlgWorkInit : public CNonFSDialog {
 public:
  static constexpr UINT IDD = IDD_WORK_INIT;
  static constexpr int IDC_STATIC_STORAGE = 1260;
  static constexpr int IDC_EDIT_NAME = 1262;
  static constexpr int IDC_CHECK_LAST = 1251;
  static constexpr int IDC_CHECK_OPEN = 1257;
  static constexpr int IDC_BUTTON_PATH = 1268;
  static constexpr int IDC_CHECK_NEW = 1255;
  static constexpr int IDC_BUTTON_CONFIG = 1363;
  static constexpr int IDC_CHECK_LOCAL_MAP = 1282;
  static constexpr int IDC_CHECK_WEB_MAP = 1283;

  // The choice kinds BuildProjectName keeps; 3 is the new project's.
  static constexpr int kNewProjectChoice = 3;

  explicit CDlgWorkInit(QWidget* parent);
  ~CDlgWorkInit() override;

  // The upload queue that opens an opened project's backup in the network
  // working mode; none by default.
  void SetBackupSender(CDataBackupSender* sender) { m_backupSender = sender; }
  // Where new project names take their time from; the device clock by
  // default.
  void SetLocalClock(std::function<void(SYSTEMTIME*)> clock) { m_localClock = std::move(clock); }

  // For kind 1 or 3: the choice remembered under the kind, else a new one
  // named "VMap<year>-<month>-<day>-<hour>" from the local time in the
  // dialog's projects folder, remembered from then on. False for any other
  // kind.
  bool BuildProjectName(int kind, Geo_string& folder, Geo_string& name);

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;
  // Finishes: opens or creates the chosen project (work_init_finish.cpp).
  void OnOK() override;

 protected:
  // A press on the dialog itself, outside its controls, lowers the soft
  // input panel.
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void ShowLastProjectView(bool opening);
  void ShowOpenProjectView();
  void ShowNewProjectView();
  void CheckOption(int id);
  void ShowBaseMapBoxes(bool shown);
  void OnPath();
  void OnConfig();
  void OnLocalMap();

  // work_init_finish.cpp: each false while the dialog stays open.
  bool OpenChosen(const Geo_string& name);
  bool CreateChosen(const Geo_string& name);
  bool ConfirmReplace(const Geo_string& name);
  // The upload queue asks before the open project's records that live in
  // memory only go with it.
  bool MayCloseOpenProject();
  void ImportLedgers(const Geo_string& name);
  Geo_string TrackPath(const Geo_string& name) const;

  QLabel* m_storage;
  QLineEdit* m_nameBox;
  QCheckBox* m_lastCheck;
  QCheckBox* m_openCheck;
  QCheckBox* m_newCheck;
  QCheckBox* m_localMapCheck;
  QCheckBox* m_webMapCheck;
  std::unique_ptr<CDlgFeatherLayer> m_featherPage;
  Geo_string m_projectsFolder;  // the data root's Project
  std::map<int, WorkspaceChoice> m_choices;
  CDataBackupSender* m_backupSender = nullptr;
  std::function<void(SYSTEMTIME*)> m_localClock;
};
