#pragma once
// The picture control of the photo dialogs: the photo scaled into the
// control with a preview of its stamp (text A at the bottom-left corner,
// text B at the top-left, in red), over a slate background. While the
// photo is being stamped its file is about to be replaced, so the control
// shows "照片处理中..." instead.

#include <functional>

#include "geo_string.h"
#include "ui/owner_drawn.h"

class CPicStatic : public COwnerDrawn<QWidget> {
 public:
  using PendingCheck = std::function<bool(const Geo_string& path)>;

  explicit CPicStatic(QWidget* parent = nullptr);

  // An empty path draws nothing but the background. Repaints.
  void SetPhoto(const Geo_string& path, int format, const Geo_string& stampTextA,
                const Geo_string& stampTextB);
  // Asked on every paint whether the photo is being stamped.
  void SetPendingCheck(PendingCheck check) { m_pending = std::move(check); }

  const Geo_string& GetPhotoPath() const { return m_path; }
  const Geo_string& GetStampTextA() const { return m_stampTextA; }
  const Geo_string& GetStampTextB() const { return m_stampTextB; }

 protected:
  void DrawItem(HDC dc, const RECT& client) override;

 private:
  void DrawStamp(HDC dc, const RECT& client) const;

  Geo_string m_path;
  int m_format = 3;
  Geo_string m_stampTextA;
  Geo_string m_stampTextB;
  PendingCheck m_pending;
};
