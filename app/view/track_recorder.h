#pragma once
// The track recorder in its least form: it records Start and Stop
// (stand_in_calls.h) and keeps the view's flag for whether the track is
// being recorded.

class CTrackRecorder {
 public:
  // `recording` is the view's flag, which outlives the recorder.
  explicit CTrackRecorder(bool& recording) : m_recording(recording) {}

  // Records a point every `intervalSeconds`.
  void Start(int intervalSeconds);
  void Stop();

 private:
  bool& m_recording;
};
