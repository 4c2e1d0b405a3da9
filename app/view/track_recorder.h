#pragma once
// The track recorder in its least form: it records Open, Start and Stop
// (stand_in_calls.h) and holds the track file's path and the two track
// flags, whether the track is being recorded and whether the recorded
// track is drawn.

#include "geo_string.h"

class CTrackRecorder {
 public:
  // The file the open project's track goes to.
  void Open(const Geo_string& path);
  const Geo_string& GetPath() const { return m_path; }
  // Records a point every `intervalSeconds`.
  void Start(int intervalSeconds);
  void Stop();
  bool IsRecording() const { return m_recording; }

  bool IsShown() const { return m_shown; }
  void SetShown(bool shown) { m_shown = shown; }

 private:
  Geo_string m_path;
  bool m_recording = false;
  bool m_shown = false;
};
