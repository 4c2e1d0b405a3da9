#pragma once
// The geometry kinds CWorkspaceMgr::GetLayerGeomType answers for a layer,
// from the layer's column information; 0 for a layer without one.

constexpr int kPointKind = 1;
constexpr int kMultiPointKind = 2;
constexpr int kLineKind = 3;
constexpr int kAreaKind = 4;
