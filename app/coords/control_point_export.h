#pragma once
// The control-point exports of the calibration page: the CSV lines as the
// list shows them, and an SQLite database holding the points in the table
// the program's own control-point store uses.

#include <span>
#include <vector>

#include "geo_string.h"
#include "geodesy/control_point.h"

// Creates (or replaces) the file and writes the lines in the system code
// page. False when the file cannot be made or written.
bool WriteControlPointCsv(const Geo_string& path, const std::vector<Geo_string>& lines);

// Opens (or creates) the database and creates ControlPointsTable in it with
// the points, all or none: target north and east rounded to
// `planeDecimals`, the heights to 3, the packed angles to 9, every value
// bound. A table that is there already, a file that is no database or
// cannot be written fails the export; the error is shown with SQLite's
// text. False on any failure.
bool ExportControlPointsDb(const Geo_string& path, std::span<const ControlPoint> points,
                           int planeDecimals);
