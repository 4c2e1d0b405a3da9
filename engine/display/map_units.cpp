#include "display/map_units.h"

#include "itf_displaytrans.h"

namespace korvath_map {

namespace {

// Both columns are stored, not derived from each other: the inches are the
// metres divided by 0.0254 as printed to full precision, and a computed
// quotient could differ in the last bit, which moves every derived scale.
struct UnitLength {
  double metres;
  double inches;
};

constexpr UnitLength kUnitLengths[] = {
    {111320.69507081911, 4382704.530347209},  // degree (of the equator)
    {1.0, 39.37007874015748},                 // metre
    {1000.0, 39370.07874015748},              // kilometre
    {0.01, 0.3937007874015748},               // centimetre
    {0.001, 0.03937007874015748},             // millimetre
    {1609.344, 63360.0},                      // mile
    {1852.0, 72913.38582677166},              // nautical mile
    {0.0254, 1.0},                            // inch
    {0.3048, 12.0},                           // foot
};

static_assert(sizeof kUnitLengths / sizeof kUnitLengths[0] == kUnitsFoot + 1);

}  // namespace

bool IsMapUnits(int32_t code) { return code >= kUnitsDegree && code <= kUnitsFoot; }

double MetersPerMapUnit(int32_t code) { return IsMapUnits(code) ? kUnitLengths[code].metres : 0.0; }

double InchesPerMapUnit(int32_t code) { return IsMapUnits(code) ? kUnitLengths[code].inches : 0.0; }

}  // namespace korvath_map
