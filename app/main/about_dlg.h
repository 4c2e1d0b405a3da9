#pragma once
// The About box: the program's name and version, laid out from template
// IDD_ABOUT_PORTRAIT while the screen is taller than wide, else from
// IDD_ABOUT_LANDSCAPE.

#include "resources/resource_ids.h"
#include "ui/non_fs_dialog.h"

class QLabel;

class CAboutDlg : public CNonFSDialog {
 public:
  static constexpr UINT kPortraitTemplate = IDD_ABOUT_PORTRAIT;
  static constexpr UINT kLandscapeTemplate = IDD_ABOUT_LANDSCAPE;

  explicit CAboutDlg(QWidget* parent);

  BOOL OnInitDialog() override;
  // The template the last layout followed.
  UINT GetLayoutTemplate() const { return m_layout; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayOut();

  QLabel* m_name;
  QLabel* m_version;
  UINT m_layout = kPortraitTemplate;
};
