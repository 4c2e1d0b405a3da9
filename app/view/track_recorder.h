#pragma once
// The track recorder in its least form: it records Open, Start and Stop
// (stand_in_calls.h) and holds the track file's path, the two track
// flags, whether the track is being recorded and whether the recorded
// track is drawn, and the recorded points that the map overlay draws.

#include <vector>

#include "geo_string.h"
#include "itf_geometry.h"

class CDataGPRMC;

class CTrackRecorder {
 public:
  // The file the open project's track goes to.
  void Open(const Geo_string& path);
  const Geo_string& GetPath() const { return m_path; }
  // Records a point every `intervalSeconds`.
  void Start(int intervalSeconds);
  void Stop();
  bool IsRecording() const { return m_recording; }

  // One GNSS tick with a fix at `position` (map coordinates).
  void Tick(const CDataGPRMC& rmc, const korvath_map::Gis_PointXYZ& position);
  void AddPoint(const korvath_map::Gis_PointXYZ& point) { m_points.push_back(point); }
  const std::vector<korvath_map::Gis_PointXYZ>& GetPoints() const { return m_points; }

  bool IsShown() const { return m_shown; }
  void SetShown(bool shown) { m_shown = shown; }

 private:
  Geo_string m_path;
  bool m_recording = false;
  bool m_shown = false;
  std::vector<korvath_map::Gis_PointXYZ> m_points;  // map coordinates, in recorded order
};
