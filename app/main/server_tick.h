#pragma once
// The period of the frame's server pump (timer 6): one second, unless the
// test setting OMBRIX_FRAME_TICK_MS names a shorter one, so that tests see
// in seconds what the program does in minutes (retry intervals are
// counted in ticks).

#include <cstdint>

std::uint32_t ServerTickMs();
