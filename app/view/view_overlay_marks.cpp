// The marks of the GNSS position and of navigation, and the two banners.

#include <algorithm>
#include <cmath>

#include "gdi/owner_draw.h"
#include "resources/resource_ids.h"
#include "resources/resource_loader.h"
#include "settings/global_data.h"
#include "ui/ce_button_st.h"
#include "ui/scoped_gdi.h"
#include "ui/screen_metrics.h"
#include "view/banner_band.h"
#include "view/kel_mapper_view.h"
#include "workspace/navi_target.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

constexpr int kPlainMarker = 8;    // after the eight direction icons
constexpr int kBannerTextGap = 4;  // pixels between a button over the band and its text
constexpr COLORREF kNaviLine = 255;

// 0 for courses from 337.5 up to 22.5 degrees, then one sector every 45
// degrees clockwise. A course the receiver did not give sensibly (negative,
// not a number) still picks one of the eight.
int HeadingSector(double course) {
  // Caught first because fmod would pass on a NaN, and turning that into a long is undefined.
  if (!std::isfinite(course)) return 0;
  // Adding half a sector centres each sector on its direction: 350 becomes 372.5, wraps to 12 and
  // gives sector 0, while 90 becomes 112 and gives sector 2.
  const long degrees = static_cast<long>(std::fmod(course + 22.5, 360.0));
  // fmod keeps the sign of a negative course, so 360 is added before dividing: -30 gives -7, then
  // 353 and sector 7, the same as 330.
  return static_cast<int>(((degrees % 360) + 360) % 360 / 45);
}

}  // namespace

void CKel_MapperView::DrawGnssMarker(HDC dc, const POINT& gnss) {
  const int shift = AssumedScreenHiRes() ? 20 : 10;
  const CDataGPRMC rmc = CGlobalData::GetInstance()->GetRmc();
  if (m_positionSeen && m_workspace->HasGpsFix()) {
    DrawIcon(dc, gnss.x - shift, gnss.y - shift, m_directionIcons[HeadingSector(rmc.course)]);
    return;
  }
  // Without a current fix the plain icon goes to the middle of the view, not to the last known
  // position.
  DrawIcon(dc, width() / 2 - shift, height() / 2 - shift, m_directionIcons[kPlainMarker]);
}

// With no edit layer the text stays empty, but the banner is still drawn.
void CKel_MapperView::DrawCollectBanner(HDC dc) {
  const RECT band = BannerBand(RECT{0, 0, width(), height()});
  Geo_string text;
  CWorkspaceMgr::Layer layer;
  if (m_workspace->GetEditLayer(layer)) {
    Geo_string name(layer->GetName());
    text = FormatCollectStatus(name, m_workspace->GetEditGeomType());
  }
  // The left margin grows by 10 pixels for each full 400 of band width: 10 below 400, 20 for a
  // band of 480.
  const int shift = ((band.right - band.left) / 400 + 1) * 10;
  DrawBanner(dc, band, text.toWString(), BannerTextRoom(band, shift));
}

// Starts from the whole band less the left margin, then gives up the part under each visible
// button that reaches up over the band.
BannerRoom CKel_MapperView::BannerTextRoom(const RECT& band, int shift) const {
  BannerRoom room{int(band.left) + shift, int(band.right)};
  const auto overBand = [&band](const QWidget* button) {
    return button && !button->isHidden() && button->geometry().top() < band.bottom;
  };
  // QRect::right() is the last pixel inside the button, hence the 1: a button ending at pixel 47
  // lets the text start at 52.
  if (overBand(m_gpsButton))
    room.left = std::max(room.left, m_gpsButton->geometry().right() + 1 + kBannerTextGap);
  if (overBand(m_insertPointButton))
    room.right = std::min(room.right, m_insertPointButton->geometry().left() - kBannerTextGap);
  return room;
}

void CKel_MapperView::DrawNaviMarks(HDC dc, const POINT& gnss) {
  NaviTarget target;
  ItfPtr<ITF_DisplayTrans> trans = GetDisplayTrans();
  if (!trans || !m_naviPoints.GetTarget(0, target)) return;
  const POINT at = ToDevice(trans.get(), Gis_PointXYZ{target.x, target.y, target.z});
  const bool hiRes = AssumedScreenHiRes();
  const int edge = hiRes ? 32 : 16;
  if (HICON icon = LoadIconSized(ProgramInstance(), hiRes ? IDI_NAVI_TARGET_HIRES : IDI_NAVI_TARGET,
                                 edge, edge)) {
    // The offsets put the target on pixel (2, 15) of the small icon or (4, 30) of the large one,
    // near its lower left corner, so they must change together with the icons.
    DrawIcon(dc, at.x - (hiRes ? 4 : 2), at.y - (hiRes ? 30 : 15), icon);
    DestroyIcon(icon);
  }
  // The target's icon needs no fix, but the line does, as it starts at the receiver's position.
  if (!m_workspace->HasGpsFix()) return;
  ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, kNaviLine));
  MoveToEx(dc, gnss.x, gnss.y, nullptr);
  LineTo(dc, at.x, at.y);
}

void CKel_MapperView::DrawNaviBanner(HDC dc, const Gis_PointXYZ& position) {
  NaviTarget target;
  if (m_naviPoints.GetNaviMode() != 1 || !m_naviPoints.GetTarget(0, target)) return;
  // More than formatting: this call also checks for arrival, marks the target reached and posts
  // the question whether to stop.
  const Geo_string text = FormatNaviText(position.x, position.y, target.x, target.y);
  const RECT band = BannerBand(RECT{0, 0, width(), height()});
  DrawBanner(dc, band, text.toWString(), BannerTextRoom(band, 0));
}
