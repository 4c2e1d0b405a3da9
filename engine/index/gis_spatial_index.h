#pragma once
// In-memory quadtree indexes from 32-bit item ids to rectangles, reached
// through their registered class names. Slot order is binding (see
// itf_obj.h); like every engine interface these declare no virtual
// destructor, so the slots follow the ITF_Persist slots directly.

#include "itf_geometry.h"

namespace korvath_map {

// The square a cell quadtree covers and its number of node levels; the
// same 32-byte block in memory and on file.
struct Gis_QuadCellParams {
  double centreX;    // x of the square's centre
  double centreY;    // y of the square's centre
  double size;       // side length; never below 0.0001 in a tree
  int32_t depth;     // node levels, at least 1 in a usable tree
  int32_t reserved;  // kept as zero
};
static_assert(sizeof(Gis_QuadCellParams) == 32);

class Gis_SpatialIndex : public ITF_Persist {
 public:
  // A cursor over the item ids one search found.
  class Gis_SISearchResult : public ITF_Obj {
   public:
    virtual int Next(uint32_t* out) = 0;  // 1 and the hit under the cursor, which advances
    virtual int IsBOF() = 0;              // the cursor on the first hit (or no hits)
    virtual uint32_t GetCount() = 0;      // hits
    virtual int IsEOF() = 0;              // no hits, or the cursor past the last

   protected:
    ~Gis_SISearchResult() = default;
  };

  // 0 centre x, 1 centre y, 2 size, 3 depth: 1; any other index 0.
  virtual int GetParameter(int index, double* out) = 0;
  virtual int Insert(const uint32_t* id, const Gis_EnvelopeRect* envelope) = 0;
  // A null envelope looks everywhere.
  virtual int Remove(const uint32_t* id, const Gis_EnvelopeRect* envelope) = 0;
  virtual int Reset() = 0;
  // A new result in *out; a null query finds every item. Hits are
  // candidates: items whose node's box meets the query.
  virtual int Search(Gis_ObjPtr<Gis_SISearchResult>* out, const Gis_EnvelopeRect* query) = 0;
  virtual uint32_t GetCount() = 0;

 protected:
  ~Gis_SpatialIndex() = default;
};

class Gis_CellQuadTree : public Gis_SpatialIndex {
 public:
  class Gis_QTreeSearchResult;

  virtual void GetCellParams(Gis_QuadCellParams* out) = 0;

 protected:
  ~Gis_CellQuadTree() = default;
};

}  // namespace korvath_map
