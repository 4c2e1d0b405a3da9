#pragma once
// The track recorder: the path walked with the receiver, kept in the open
// project's track file and, while the track is shown, in memory for the
// map's track line. The map view owns one and ticks it on every GNSS tick
// that brings a new fix; the port settings switch recording and showing.
//
// The file format is described in track_recorder.cpp.
//
// Nothing is reported: a file that cannot be made, opened or read leaves
// the recorder without a file or without points.

#include <cstdio>
#include <memory>
#include <vector>

#include "geo_string.h"
#include "itf_geometry.h"

class CDataGPRMC;

class CTrackRecorder {
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  using File = std::unique_ptr<std::FILE, FileCloser>;

 public:
  // What ReadBack found.
  enum ReadBackCode : int {
    kReadBack = 0,    // the positions of every record line
    kNoFile = 1,      // no path, or no file there (a pipe is none)
    kUnreadable = 2,  // the file, or a folder in its place, could not be read
    kNoLines = 3,     // nothing but line breaks, or nothing at all
    kForeign = 4,     // the first line is not the header: nothing read
  };

  CTrackRecorder() = default;
  CTrackRecorder(const CTrackRecorder&) = delete;
  CTrackRecorder& operator=(const CTrackRecorder&) = delete;

  // The track file of a project just opened: everything reset, then a new
  // file gets its header, an existing one is read back into the points.
  void Open(const Geo_string& path);
  // Not recording, not showing, no file, no points, no path.
  void Reset();
  // Records every `interval` ticks from now on, appending to the file;
  // when it does not open nothing is written.
  void Start(int interval);
  void Stop();
  // `count` ticks with a fix at `position`; every interval-th writes.
  void Tick(int count, const CDataGPRMC& rmc, const korvath_map::Gis_PointXYZ& position);
  // The position kept while shown, and written while recording.
  void WriteRecord(const CDataGPRMC& rmc, const korvath_map::Gis_PointXYZ& position);
  // The positions of the track file's records, in order; `points` is
  // emptied first.
  ReadBackCode ReadBack(std::vector<korvath_map::Gis_PointXYZ>& points) const;

  const Geo_string& GetPath() const { return m_path; }
  const std::vector<korvath_map::Gis_PointXYZ>& GetPoints() const { return m_points; }
  bool IsRecording() const { return m_recording; }
  bool IsShown() const { return m_shown; }
  void SetShown(bool shown) { m_shown = shown; }

 private:
  void CloseFile();
  // The path opened to append ("a+"), made when missing; none where it
  // names no regular file, which a pipe would turn into a hang.
  File OpenToAppend() const;

  Geo_string m_path;                                // the open project's track file
  File m_file;                                      // open while recording
  bool m_recording = false;                         // records go to the file
  bool m_shown = false;                             // positions are kept and drawn
  int m_interval = 5;                               // ticks between records
  int m_tick = 0;                                   // ticks since the last record
  std::vector<korvath_map::Gis_PointXYZ> m_points;  // map coordinates, in order
};
