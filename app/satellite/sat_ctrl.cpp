#include "sat_ctrl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "blit_bitmap.h"
#include "gdi/owner_draw.h"
#include "geo_string.h"
#include "mem_dc.h"
#include "resource_loader.h"
#include "scoped_gdi.h"
#include "screen_metrics.h"

namespace {

// Picture ids: normal screen, then high resolution.
struct PictureIds {
  UINT background, used, unused, system1, north, east, south, west;
};
constexpr PictureIds kNormal{539, 536, 537, 543, 320, 319, 321, 322};
constexpr PictureIds kHiRes{517, 540, 542, 545, 335, 334, 338, 339};

constexpr int kSystem1 = 1;  // drawn with its own symbol and a blue "D" label
constexpr int kGlonass = 2;  // labelled "R"
constexpr int kMarkSide = 16;
constexpr int kSymbolHalf = 16;  // half a satellite symbol's side, doubled in high resolution

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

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
  m_count = std::clamp(count, 0, kSlots);
  update();
}

POINT CSatCtrl::AtBearing(double degrees, double distance) const {
  const double a = Radians(90.0 - degrees);
  return POINT{m_centre.x + LONG(std::lround(distance * std::cos(a))),
               m_centre.y - LONG(std::lround(distance * std::sin(a)))};
}

POINT CSatCtrl::SatellitePoint(int index) const {
  const SatSlot& slot = m_slots[size_t(std::clamp(index, 0, kSlots - 1))];
  return AtBearing(slot.azimuth, m_skyRadius * std::cos(Radians(slot.elevation)));
}

void CSatCtrl::DrawItem(HDC target, const RECT& client) {
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  m_centre = POINT{width / 2, height / 2};
  m_radius = std::min(width, height) / 2 - 10;
  // The horizon lies a symbol's half inside the edge, so that a satellite
  // on it is drawn whole; the direction marks keep to the rim.
  m_skyRadius = std::max(std::min(width, height) / 2 - kSymbolHalf * m_pictures->scale, 0);

  CMemDC dc(target, &client);
  BlitBitmap(dc, 0, 0, width, height, m_pictures->background);
  {
    // The 60-degree elevation ring: cos 60 of the horizon from the centre.
    SelectGuard hollow(dc, GetStockObject(NULL_BRUSH));
    SelectGuard pen(dc, GetStockObject(BLACK_PEN));
    const int r = m_skyRadius / 2;
    Ellipse(dc, m_centre.x - r, m_centre.y - r, m_centre.x + r, m_centre.y + r);
  }
  // The marks last: a satellite near the horizon must not hide which way
  // is north.
  DrawSatellites(dc);
  DrawMarks(dc);
}

// Each mark's 16-pixel square is centred on the rim at its bearing; the
// offsets keep the pictures clear of the rim on their side.
void CSatCtrl::DrawMarks(HDC dc) const {
  const bool hiRes = m_pictures->scale == 2;
  const struct {
    double bearing;
    HICON icon;
    int dx, dy;
  } marks[] = {
      {0.0, m_pictures->north, 2, 2},
      {90.0, m_pictures->east, hiRes ? -15 : -3, 0},
      {180.0, m_pictures->south, 2, hiRes ? -25 : -5},
      {270.0, m_pictures->west, 2, 0},
  };
  for (const auto& mark : marks) {
    if (!mark.icon) continue;
    const POINT rim = AtBearing(mark.bearing, m_radius);
    const int left = rim.x - kMarkSide / 2, top = rim.y - kMarkSide / 2;
    DrawIcon(dc, left + mark.dx, top + mark.dy, mark.icon);
  }
}

void CSatCtrl::DrawSatellites(HDC dc) const {
  const int scale = m_pictures->scale;
  ScopedGdiObject font(dc, FontRequest{L"宋体", 12 * scale});
  SetBkMode(dc, TRANSPARENT);
  for (int i = 0; i < m_count; ++i) {
    const SatSlot& slot = m_slots[size_t(i)];
    const POINT at = SatellitePoint(i);
    HICON icon = slot.system == kSystem1 ? m_pictures->system1
                 : slot.used             ? m_pictures->used
                                         : m_pictures->unused;
    const int half = kSymbolHalf * scale;
    if (icon) DrawIcon(dc, at.x - half, at.y - half, icon);
    Geo_string label;
    label.format(L"%ls%d",
                 slot.system == kGlonass   ? L"R"
                 : slot.system == kSystem1 ? L"D"
                                           : L"",
                 slot.prn);
    SetTextColor(dc, slot.system == kSystem1 ? RGB(0, 0, 255) : RGB(0, 0, 0));
    RECT box{at.x - half, at.y - half / 2, at.x + half, at.y + half / 2};
    DrawText(dc, label.c_str(), -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}
