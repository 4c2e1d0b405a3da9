#pragma once
// Ellipsoidal Mercator of the map on WGS 84, in metres, with the standard
// parallel at the equator.

// Latitude is clamped to +-85.05112877980659 degrees; a longitude outside
// +-180 degrees leaves x and y unchanged.
void LonLatToMercator(double longitude, double latitude, double& x, double& y);
void MercatorToLonLat(double x, double y, double& longitude, double& latitude);
