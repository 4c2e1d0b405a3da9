/*
 * Turns metres into display text: 800.5 gives "800", 1500 gives "1.50".
 */
#include "navigation/navigation_host.h"

Geo_string INavigationHost::FormatNaviDistance(double metres) {
  if (InMetres(metres)) return Geo_string(static_cast<int>(metres));
  return Geo_string(metres * 0.001, 2);
}
