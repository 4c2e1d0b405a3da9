#pragma once
// The tag dialog "RFID工具箱" (IDD_RFID), opened from the tools page:
// reads a tag's hardware number and user number, and writes the user
// number. It works the map view's reader when a view exists, else one of
// its own:
//   CDlgRFID dlg(this, RegisteredHost<RfidReader>::Get());
//   dlg.DoModal();

#include <memory>

#include "resources/resource_ids.h"
#include "ui/dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class RfidReader;

class CDlgRFID : public CDialog {
 public:
  static constexpr UINT IDD = IDD_RFID;
  static constexpr int IDC_COMBO_TYPE = 1346;
  static constexpr int IDC_STATIC_UID = 1347;
  static constexpr int IDC_EDIT_USER_NUMBER = 1348;
  static constexpr int IDC_BUTTON_READ = 1078;
  static constexpr int IDC_BUTTON_WRITE = 1349;

  // A null reader: the dialog makes its own.
  CDlgRFID(QWidget* parent, RfidReader* reader);
  ~CDlgRFID() override;

  // Fills the type list and loads the reader's library.
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;

 private:
  void OnRead();
  void OnWriteUserNumber();

  std::unique_ptr<RfidReader> m_ownReader;
  RfidReader* m_reader;
  QComboBox* m_typeCombo;
  QLabel* m_uidText;
  QLineEdit* m_userNumberEdit;
};
