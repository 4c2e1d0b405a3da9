// Geo_Lock over a recursive mutex: the holding thread may lock again.

#include "geo_sync.h"

// Always usable: the handheld's lock built without initialising must not
// be locked, so nothing depends on that form doing less.
Geo_Lock::Geo_Lock(bool) {}

void Geo_Lock::lock() { m_mutex.lock(); }

void Geo_Lock::unlock() { m_mutex.unlock(); }
