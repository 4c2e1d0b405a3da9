#pragma once
// What the pages of the coordinate-system dialog reach of the dialog that
// holds them: the transformation being edited, the dialog's mode, its tab
// sheet and its cancel. UI thread.
class CCoordTransform;

class ISpatialRefHost {
 public:
  virtual CCoordTransform& GetTransform() = 0;  // the dialog's own transformation
  virtual int GetMode() const = 0;              // 0 create, 1 edit, 2 current system; -1 unset
  virtual void SetCurPage(int index) = 0;       // the tab sheet's SetCurSel (2 = "参数")
  virtual void CancelDialog() = 0;              // closes the dialog as cancelled ("刺点")

 protected:
  ~ISpatialRefHost() = default;
};
