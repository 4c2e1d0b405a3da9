/*
 * Draws the satellites on a sky plot, by azimuth round the centre and by elevation inwards from
 * the horizon. The setters only store values in the slots; DrawItem derives the centre and both
 * radii from the client size, then draws the background, the ring, the marks and the satellites in
 * that order. Marks and satellites get their places through AtBearing, which reads the centre, so
 * their rectangles match the window only after a DrawItem at its present size.
 */
#include "satellite/sat_ctrl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gdi/owner_draw.h"
#include "geo_string.h"
#include "resources/resource_ids.h"
#include "resources/resource_loader.h"
#include "satellite/blit_bitmap.h"
#include "ui/mem_dc.h"
#include "ui/scoped_gdi.h"
#include "ui/screen_metrics.h"

namespace {

// Picture ids: normal screen, then high resolution.
struct PictureIds {
  UINT background, used, unused, system1, north, east, south, west;
};
// Both rows are filled by position, so their ids must follow the order of the fields in
// PictureIds.
constexpr PictureIds kNormal{IDB_SKY_PLOT,          IDI_SATELLITE_USED, IDI_SATELLITE_UNUSED,
                             IDI_SATELLITE_SYSTEM1, IDI_SKY_NORTH,      IDI_SKY_EAST,
                             IDI_SKY_SOUTH,         IDI_SKY_WEST};
constexpr PictureIds kHiRes{IDB_SKY_PLOT_HIRES,         IDI_SATELLITE_USED_HIRES,
                            IDI_SATELLITE_UNUSED_HIRES, IDI_SATELLITE_SYSTEM1_HIRES,
                            IDI_SKY_NORTH_HIRES,        IDI_SKY_EAST_HIRES,
                            IDI_SKY_SOUTH_HIRES,        IDI_SKY_WEST_HIRES};

constexpr int kSystem1 = 1;  // drawn with its own symbol and a blue "D" label
constexpr int kGlonass = 2;  // labelled "R"
// Sizes on the normal screen, doubled in high resolution.
constexpr int kMarkSide = 16;
// Half a satellite symbol's side: as small as its two-digit number, so that
// satellites a few degrees apart stay apart.
constexpr int kSymbolHalf = 8;
// The label's box round the satellite's point, half its width and height.
constexpr int kLabelHalfWidth = 16, kLabelHalfHeight = 8;

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

// Owns the handles of one control's pictures, from loading to release. Copying is deleted because
// two copies would release the same handles twice.
struct CSatCtrl::Pictures {
  explicit Pictures(bool hiRes) : scale(hiRes ? 2 : 1) {
    const PictureIds& ids = hiRes ? kHiRes : kNormal;
    const HMODULE program = ProgramInstance();
    background = LoadBitmap(program, ids.background);
    used = LoadIcon(program, ids.used);
    unused = LoadIcon(program, ids.unused);
    system1 = LoadIcon(program, ids.system1);
    north = LoadIcon(program, ids.north);
    east = LoadIcon(program, ids.east);
    south = LoadIcon(program, ids.south);
    west = LoadIcon(program, ids.west);
  }
  ~Pictures() {
    // A picture that did not load is null and is skipped here, as it is when drawing.
    if (background) DeleteObject(background);
    for (HICON icon : {used, unused, system1, north, east, south, west})
      if (icon) DestroyIcon(icon);
  }
  Pictures(const Pictures&) = delete;
  Pictures& operator=(const Pictures&) = delete;

  int scale;  // 2 in high resolution
  HBITMAP background;
  HICON used, unused, system1, north, east, south, west;
};

CSatCtrl::CSatCtrl(QWidget* parent)
    : COwnerDrawn<QWidget>(parent), m_pictures(new Pictures(AssumedScreenHiRes())) {}

CSatCtrl::~CSatCtrl() { delete m_pictures; }

// Leaves the used flag as it was, since SetSatelliteUsed sets that on its own. An index outside
// the slots changes nothing and returns false. Neither setter repaints; SetSatelliteCount does.
bool CSatCtrl::SetSatellite(int index, int prn, int elevation, int azimuth, int snr, int system) {
  if (index < 0 || index >= kSlots) return false;
  SatSlot& slot = m_slots[size_t(index)];
  slot.prn = prn;
  slot.elevation = elevation;
  slot.azimuth = azimuth;
  slot.snr = snr;
  slot.system = system;
  return true;
}

bool CSatCtrl::SetSatelliteUsed(int index, bool used) {
  if (index < 0 || index >= kSlots) return false;
  m_slots[size_t(index)].used = used ? 1 : 0;
  return true;
}

void CSatCtrl::SetSatelliteCount(int count) {
  // The clamp keeps the loop in DrawSatellites within the slots.
  m_count = std::clamp(count, 0, kSlots);
  update();
}

POINT CSatCtrl::AtBearing(double degrees, double distance) const {
  // Bearings run clockwise from north, but cos and sin expect an angle counterclockwise from east.
  // Bearing 90 becomes angle 0, to the right of the centre; bearing 0 becomes 90 degrees, which is
  // upwards because y is subtracted below.
  const double a = Radians(90.0 - degrees);
  return POINT{m_centre.x + LONG(std::lround(distance * std::cos(a))),
               m_centre.y - LONG(std::lround(distance * std::sin(a)))};
}

POINT CSatCtrl::SatellitePoint(int index) const {
  // An index out of range gives the point of the first or last slot rather than reading past the
  // array.
  const SatSlot& slot = m_slots[size_t(std::clamp(index, 0, kSlots - 1))];
  // Elevation 0 falls on the horizon circle and 90 on the centre. With a sky radius of 100,
  // elevation 30 lies about 87 from the centre and elevation 60 lies 50 from it.
  return AtBearing(slot.azimuth, m_skyRadius * std::cos(Radians(slot.elevation)));
}

QRect CSatCtrl::SymbolRect(int index) const {
  const POINT at = SatellitePoint(index);
  const int half = kSymbolHalf * m_pictures->scale;
  return QRect(at.x - half, at.y - half, 2 * half, 2 * half);
}

QRect CSatCtrl::MarkRect(int mark) const {
  // Marks 0 to 3 stand at bearings 0, 90, 180 and 270, so the icons in DrawMarks must be listed as
  // north, east, south, west.
  const POINT rim = AtBearing(90.0 * mark, m_radius);
  const int side = kMarkSide * m_pictures->scale;
  return QRect(rim.x - side / 2, rim.y - side / 2, side, side);
}

void CSatCtrl::DrawItem(HDC target, const RECT& client) {
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  const int scale = m_pictures->scale;
  m_centre = POINT{width / 2, height / 2};
  // The marks stand just inside the plot's edge; the horizon lies a symbol
  // inside them, so that no satellite, however low, covers a mark or is
  // covered by one.
  m_radius = std::max(std::min(width, height) / 2 - kMarkSide * scale / 2, 0);
  // On the normal screen a plot 145 high and at least as wide has m_radius 72 - 8 = 64 and
  // m_skyRadius 64 - 16 - 1 = 47. In a very small window both stop at 0, which puts everything on
  // the centre instead of mirroring it.
  m_skyRadius = std::max(m_radius - (kMarkSide / 2 + kSymbolHalf) * scale - 1, 0);

  CMemDC dc(target, &client);
  BlitBitmap(dc, 0, 0, width, height, m_pictures->background);
  {
    // The 60-degree elevation ring: cos 60 of the horizon from the centre.
    SelectGuard hollow(dc, GetStockObject(NULL_BRUSH));
    SelectGuard pen(dc, GetStockObject(BLACK_PEN));
    const int r = m_skyRadius / 2;
    // Ellipse fills its inside with the selected brush; the null brush leaves the background
    // picture visible.
    Ellipse(dc, m_centre.x - r, m_centre.y - r, m_centre.x + r, m_centre.y + r);
  }
  DrawMarks(dc);
  DrawSatellites(dc);
}

// Each mark's square is centred on the rim at its bearing.
void CSatCtrl::DrawMarks(HDC dc) const {
  const HICON icons[] = {m_pictures->north, m_pictures->east, m_pictures->south, m_pictures->west};
  for (int mark = 0; mark < 4; ++mark) {
    if (!icons[mark]) continue;
    const QRect place = MarkRect(mark);
    DrawIcon(dc, place.left(), place.top(), icons[mark]);
  }
}

void CSatCtrl::DrawSatellites(HDC dc) const {
  const int scale = m_pictures->scale;
  ScopedGdiObject font(dc, FontRequest{L"宋体", 12 * scale});
  // Without this the text would paint a filled box over the symbol beneath it.
  SetBkMode(dc, TRANSPARENT);
  for (int i = 0; i < m_count; ++i) {
    const SatSlot& slot = m_slots[size_t(i)];
    const POINT at = SatellitePoint(i);
    // System 1 is tested first, so its symbol is the same whether the satellite is used or not.
    HICON icon = slot.system == kSystem1 ? m_pictures->system1
                 : slot.used             ? m_pictures->used
                                         : m_pictures->unused;
    const QRect symbol = SymbolRect(i);
    if (icon) DrawIcon(dc, symbol.left(), symbol.top(), icon);
    Geo_string label;
    // Number 5 reads "R5" for system 2, "D5" for system 1 and plain "5" for the others.
    label.format(L"%ls%d",
                 slot.system == kGlonass   ? L"R"
                 : slot.system == kSystem1 ? L"D"
                                           : L"",
                 slot.prn);
    SetTextColor(dc, slot.system == kSystem1 ? RGB(0, 0, 255) : RGB(0, 0, 0));
    RECT box{at.x - kLabelHalfWidth * scale, at.y - kLabelHalfHeight * scale,
             at.x + kLabelHalfWidth * scale, at.y + kLabelHalfHeight * scale};
    // The box is centred on the symbol's own point, so the label lies over the symbol. DT_VCENTER
    // works only together with DT_SINGLELINE.
    DrawText(dc, label.c_str(), -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}
