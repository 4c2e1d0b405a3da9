#pragma once
// The symbol a vector layer draws with until it is given one.

#include "data/gis_column_info.h"
#include "itf_symbol.h"

namespace korvath_map {

// By the layer's column info: a text symbol for an annotation layer, else
// a composite of one simple member for points, lines or polygons; none
// for any other geometry kind.
Gis_ObjPtr<ITF_Symbol> MakeDefaultSymbol(Gis_ColumnInfo* columnInfo);

// Whether a symbol of `kind` may draw the layer: an annotation layer
// takes text symbols only, others the kind of their geometry.
bool SymbolFitsLayer(int32_t kind, Gis_ColumnInfo* columnInfo);

}  // namespace korvath_map
