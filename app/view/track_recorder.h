#pragma once
// The track recorder in its least form: it records Start and Stop
// (stand_in_calls.h) and holds the two track flags, whether the track is
// being recorded and whether the recorded track is drawn.

class CTrackRecorder {
 public:
  // Records a point every `intervalSeconds`.
  void Start(int intervalSeconds);
  void Stop();
  bool IsRecording() const { return m_recording; }

  bool IsShown() const { return m_shown; }
  void SetShown(bool shown) { m_shown = shown; }

 private:
  bool m_recording = false;
  bool m_shown = false;
};
