/*
 * Turns the view's DPI and scale into the factors that symbol sizes in millimetres are multiplied
 * by.
 */
#include "display/render_context.h"

#include "display/map_units.h"

namespace korvath_map {

namespace {

// Millimetres per inch, from the inch's entry of the map-units table.
double MillimetresPerInch() { return MetersPerMapUnit(kUnitsInch) * 1000.0; }

}  // namespace

double RenderContext::PixelsPerMmX() const { return dpiX / MillimetresPerInch() * zoom; }

double RenderContext::PixelsPerMmY() const { return dpiY / MillimetresPerInch() * zoom; }

RenderContext ReadRenderContext(ITF_DisplayTrans* trans) {
  RenderContext rc;
  trans->GetDPI(&rc.dpiX, &rc.dpiY);
  trans->GetReferenceScale(&rc.referenceScale);
  // With R = 10000 and a current scale of 5000 the zoom is 2, so sizes double.
  if (rc.referenceScale > 0.0) rc.zoom = rc.referenceScale / trans->GetScale(nullptr);
  // At 96 DPI both ways and zoom 1 this is 96 / 25.4, about 3.78.
  rc.pixelsPerMm =
      (rc.dpiX / MillimetresPerInch() + rc.dpiY / MillimetresPerInch()) * 0.5 * rc.zoom;
  return rc;
}

}  // namespace korvath_map
