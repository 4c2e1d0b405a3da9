#pragma once
// The program's sound cues: WAVE resources played asynchronously, a cue
// still playing cut off by the next (PlaySound with SND_RESOURCE |
// SND_ASYNC). Nothing is heard here: each cue's id is kept, the last 64 of
// them, and written to the debug output as "sound <id>\n".

#include <vector>

void PlaySoundResource(int id);

// The ids kept, oldest first.
std::vector<int> PlayedSounds();
void ClearPlayedSounds();
