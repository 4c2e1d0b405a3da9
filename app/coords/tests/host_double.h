#pragma once
// The coordinate-system dialog as its pages see it: a transformation, a
// mode, and a record of the tab it was asked to show and of its cancel.

#include "coords/spatial_ref_host.h"
#include "geodesy/coord_transform.h"

class HostDouble : public ISpatialRefHost {
 public:
  CCoordTransform& GetTransform() override { return m_transform; }
  int GetMode() const override { return m_mode; }
  void SetCurPage(int index) override { m_page = index; }
  void CancelDialog() override { ++m_cancels; }

  CCoordTransform m_transform;
  int m_mode = 2;
  int m_page = -1;  // none asked for
  int m_cancels = 0;
};
