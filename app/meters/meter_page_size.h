#pragma once
// The room a page of the meter tab has on the smaller screen, in dialog
// units: the screen below the title strip and the tab row, inside the
// sheet's edges. The sheet gives the pages their final size; the pages
// are laid out to fit this one.

inline constexpr int kMeterPageWidth = 157;
inline constexpr int kMeterPageHeight = 160;
