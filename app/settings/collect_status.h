#pragma once
// The collection state of the open project: the collection mode, whether a
// GNSS collection or an averaged vertex insert runs, and one vertex list
// (sketch) per work layer. The workspace manager owns it as its first
// member and only resets it and adds or drops sketches; the map view's
// collection code drives the rest.

#include <map>
#include <vector>

#include "geo_string.h"

// One collected vertex in map coordinates.
struct SketchVertex {
  double x = 0;
  double y = 0;
  double z = 0;
};

class CCollectStatus {
 public:
  static constexpr int kCollectManual = 0;  // collection mode: positions from the stylus
  static constexpr int kCollectGnss = 2;    // collection mode: positions from the receiver

  // Mode back to GNSS, flags cleared, every sketch dropped.
  void Reset();
  // An empty vertex list for the layer; an existing one is kept.
  void AddSketch(const Geo_string& layer);
  void RemoveSketch(const Geo_string& layer);
  // Appends to the layer's sketch; nothing for a layer without one.
  void AddVertex(const Geo_string& layer, const SketchVertex& vertex);
  void SetCollecting(bool collecting) { m_collecting = collecting; }
  void SetInserting(bool inserting) { m_inserting = inserting; }
  void SetMode(int mode) { m_mode = mode; }

  // A GNSS collection runs or an averaged vertex insert is pending.
  bool IsBusy() const { return m_collecting || m_inserting; }
  bool AllSketchesEmpty() const;
  // A copy of the layer's vertex list; empty for a layer without sketch.
  std::vector<SketchVertex> GetSketch(const Geo_string& layer) const;
  bool HasSketch(const Geo_string& layer) const { return m_sketches.count(layer) != 0; }
  int GetMode() const { return m_mode; }
  bool IsCollecting() const { return m_collecting; }
  bool IsInserting() const { return m_inserting; }

 private:
  int m_mode = kCollectGnss;
  bool m_collecting = false;  // a GNSS collection runs
  bool m_inserting = false;   // an averaged vertex insert is pending
  std::map<Geo_string, std::vector<SketchVertex>> m_sketches;  // by layer name
};
