#pragma once
// The colour popup's 40 colours, in the order it shows them (box index =
// row x 8 + column), each with its name.

#include "gdi/gdi_types.h"

struct PaletteColour {
  COLORREF colour;
  const wchar_t* name;
};

constexpr int kPaletteColours = 40;
constexpr int kPaletteColumns = 8;
// Stands for "the default colour" wherever a colour is passed.
constexpr COLORREF kDefaultColour = 0xFF000000;

const PaletteColour& PaletteEntry(int index);
