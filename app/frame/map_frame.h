#pragma once
// What the map view uses of the main frame that holds it: the GNSS source's
// state, the command bands, the upload queue and the bars along the frame's
// bottom. The frame implements it and hands itself to the view when it
// makes it; the view never knows the frame's class. UI thread.

#include <QWidget>
#include <string>
#include <vector>

class CCmdBandHelper;
class CDataBackupSender;
class CTrueColorCommandBar;
class CWorkspaceMgr;

class IMapFrame {
 public:
  virtual bool IsGnssSourceOpen() const = 0;
  // The open source's receiver has fallen silent: its last fix is gone.
  virtual bool IsGnssSilent() const = 0;
  virtual CCmdBandHelper& GetCmdBands() = 0;
  // The main band along the bottom, with the zoom, pan and select tools.
  virtual CTrueColorCommandBar* GetCommandBar() const = 0;
  // The upload queue takes the open project's backup.
  virtual void OpenUploadQueue(CWorkspaceMgr* workspace) = 0;
  // It takes edited features; it keeps nothing while no project is open.
  virtual CDataBackupSender& GetUploadQueue() = 0;
  // The bars the online-status button may sit on, in the order it prefers
  // them: the measuring bar, the coordinate bar, the main command band.
  virtual std::vector<QWidget*> GetBottomBars() const = 0;
  virtual void ToggleEditToolBar() = 0;
  virtual void ToggleCoordBar() = 0;
  virtual bool IsEditToolBarShown() const = 0;
  virtual bool IsCoordBarShown() const = 0;
  // The map has the room of the command bands and the top tool bars.
  virtual bool IsFullScreen() const = 0;
  // The one-pane measuring bar, its pane showing `text`.
  virtual void ShowMeasureBar(const std::wstring& text) = 0;
  virtual void HideMeasureBar() = 0;
  virtual void SetMeasureText(const std::wstring& text) = 0;
  // The command band of the editing buttons.
  virtual bool IsEditBandShown() const = 0;
  virtual void ShowEditBand(bool shown) = 0;
  // The program's exit: the question, the pending sketches, the end.
  virtual void ExitProgram() = 0;

 protected:
  ~IMapFrame() = default;
};
