#pragma once
// The main frame's timed message window: one line of text on a tinted pane
// for a given time, then hidden. The frame makes it once and hides it; it is
// shown only through ShowMessage. A message stays for the smallest whole
// number of seconds not below its duration; a new message replaces the text
// and starts its own full duration.

#include <string>

#include "resources/resource_ids.h"
#include "ui/non_fs_dialog.h"

class CRgbaColorCtrl;

class CDlgProcessMsg : public CNonFSDialog {
 public:
  static constexpr UINT kTemplateId = IDD_PROCESS_MSG;
  static constexpr int kPaneId = 1283;
  static constexpr UINT_PTR kTickTimer = 1;
  static constexpr UINT kTickMs = 1000;

  explicit CDlgProcessMsg(QWidget* parent = nullptr);

  void ShowMessage(const std::wstring& text, DWORD durationMs);
  // The last message and how long it was given.
  const std::wstring& GetText() const { return m_text; }
  DWORD GetDuration() const { return m_durationMs; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  std::wstring m_text;
  DWORD m_elapsedMs = 0;
  DWORD m_durationMs = 3000;
  CRgbaColorCtrl* m_pane;
};
