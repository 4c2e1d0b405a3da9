#pragma once
// The collection state of the open project: the collection mode, whether a
// GNSS collection, an averaged vertex insert or the making of a feature
// runs, and one vertex list (sketch) per work layer. The workspace manager
// owns it as its first member and only clears it and adds or drops
// sketches; the map view's collection code drives the rest.

#include <map>
#include <vector>

#include "geo_string.h"
#include "settings/feature_kind.h"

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
  // The banner's animated texts: each state of a kind's row
  // (feature_kind.h) in four forms whose dots grow while trailing blanks
  // keep the width.
  static constexpr int kStatusForms = 4;

  // Mode back to GNSS, flags and counters cleared, every sketch dropped.
  void Clear();
  // An empty vertex list for the layer; an existing one is kept.
  void AddSketch(const Geo_string& layer);
  void RemoveSketch(const Geo_string& layer);
  // Appends to the layer's sketch; nothing for a layer without one.
  void AddVertex(const Geo_string& layer, const SketchVertex& vertex);
  // Nothing for an empty sketch or a layer without one.
  void RemoveLastVertex(const Geo_string& layer);
  void ClearSketch(const Geo_string& layer);
  void SetCollecting(bool collecting) { m_collecting = collecting; }
  void SetInserting(bool inserting) { m_inserting = inserting; }
  void SetBusy(bool busy) { m_busy = busy; }
  void SetMode(int mode) { m_mode = mode; }
  void SetSampleCount(int count) { m_sampleCount = count; }

  // A GNSS collection runs or an averaged vertex insert is pending.
  bool IsBusy() const { return m_collecting || m_inserting; }
  bool AllSketchesEmpty() const;
  // A copy of the layer's vertex list; empty for a layer without sketch.
  std::vector<SketchVertex> GetSketch(const Geo_string& layer) const;
  // The sketch itself for a reader that must not copy it each time; null
  // when missing. Valid until the next change of the sketches.
  const std::vector<SketchVertex>* FindSketch(const Geo_string& layer) const;
  bool HasSketch(const Geo_string& layer) const { return m_sketches.count(layer) != 0; }
  // 0 for a layer without sketch.
  int GetVertexCount(const Geo_string& layer) const;
  bool IsSketchEmpty(const Geo_string& layer) const { return GetVertexCount(layer) == 0; }
  // The layers whose sketches hold vertices, with their counts, by name.
  void ListPendingSketches(std::vector<Geo_string>& names, std::vector<int>& counts) const;
  int GetMode() const { return m_mode; }
  bool IsCollecting() const { return m_collecting; }
  bool IsInserting() const { return m_inserting; }
  // A feature or an averaged vertex is being made: no timed vertex now.
  bool IsMakingFeature() const { return m_busy; }
  int GetSampleCount() const { return m_sampleCount; }

  // The banner's line for the edit layer of geometry `kind`: the samples
  // averaged so far while a point or an inserted vertex is averaged, else
  // the sketch's vertex count, each followed by the state's next form.
  // Every call moves the animation on, even one that answers nothing.
  Geo_string FormatStatusLine(FeatureKind kind, const Geo_string& layer);
  // The same count while the receiver has fallen silent, with a state that
  // says so and does not move.
  Geo_string FormatSilentLine(FeatureKind kind, const Geo_string& layer) const;

 private:
  int m_mode = kCollectGnss;
  bool m_collecting = false;   // a GNSS collection runs, or a point is averaged
  bool m_busy = false;         // a feature or an averaged vertex is being made
  bool m_inserting = false;    // an averaged vertex insert is pending
  int m_sampleCount = 0;       // samples the averaging worker took so far
  int m_animationCounter = 0;  // status lines asked for
  std::map<Geo_string, std::vector<SketchVertex>> m_sketches;  // by layer name

  // The state of the line for `kind`, null for a kind without a line; and
  // the count the line starts with.
  const wchar_t* StateText(FeatureKind kind) const;
  Geo_string FormatCount(FeatureKind kind, const Geo_string& layer) const;
};
