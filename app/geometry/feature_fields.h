#pragma once
// The attribute fields a feature's geometry and its collection time fill
// by themselves: length (of a line or a polygon's perimeter), area (of a
// polygon) and date. A feature's values follow its layer's field
// definitions by position, so nothing is written into a feature whose
// value count differs from them: the value would land in another field.

#include <vector>

#include "geo_string.h"
#include "itf_vector_feature.h"
#include "settings/field_records.h"

// Every length field of a line or polygon gets `length`, every area field
// of a polygon `area`, as texts with six decimals; a stored value already
// within 0.00001 is kept. False, writing nothing, without a feature, with
// no definitions or with a value count that differs from them.
bool FillMeasureFields(korvath_map::ITF_VectorFeature* feature, const std::vector<FieldDef>& fields,
                       double area, double length);
// Every date field gets `date`, under the same conditions.
bool FillDateFields(korvath_map::ITF_VectorFeature* feature, const std::vector<FieldDef>& fields,
                    const Geo_string& date);
