#pragma once
// Whether edited transformation parameters differ from the project's, and
// what to ask the user before they replace them.

class CCoordTransform;

// The question for `proposed` replacing `current`: a change of method, of
// a four-parameter value (height offset included) or of a seven-parameter
// value by more than kParamTolerance. Null when nothing changed enough.
const wchar_t* TransformChangeQuestion(const CCoordTransform& current,
                                       const CCoordTransform& proposed);

// Stored parameters print with 12 or 13 decimals: differences below this
// are rounding, not an edit.
inline constexpr double kParamTolerance = 1e-11;
