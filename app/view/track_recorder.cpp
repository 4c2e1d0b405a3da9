/*
 * Logs the recorder's calls by name and writes no track: beyond the log, only the path and the
 * recording flag change, and Tick leaves the point list untouched.
 */
#include "track_recorder.h"

#include <string>

#include "stand_in_calls.h"

void CTrackRecorder::Open(const Geo_string& path) {
  RecordStandInCall("CTrackRecorder::Open " + Geo_ToUTF8(path));
  m_path = path;
}

void CTrackRecorder::Start(int intervalSeconds) {
  RecordStandInCall("CTrackRecorder::Start " + std::to_string(intervalSeconds));
  m_recording = true;
}

void CTrackRecorder::Stop() {
  RecordStandInCall("CTrackRecorder::Stop");
  m_recording = false;
}

void CTrackRecorder::Tick(const CDataGPRMC&, const korvath_map::Gis_PointXYZ&) {
  RecordStandInCall("CTrackRecorder::Tick");
}
