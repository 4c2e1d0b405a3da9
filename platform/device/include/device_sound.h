#pragma once
// The program's sound cues: WAVE resources played asynchronously, a cue
// still playing cut off by the next (PlaySound with SND_RESOURCE |
// SND_ASYNC), and the platform's message beeps (MessageBeep with a message
// box's icon type). Nothing is heard here: each cue is kept, the last 64 of
// each kind, and written to the debug output as "sound <id>\n" or
// "beep <type>\n".

#include <vector>

void PlaySoundResource(int id);
void MessageBeep(unsigned int type);

// The resource ids and the beep types kept, oldest first.
std::vector<int> PlayedSounds();
std::vector<unsigned int> PlayedBeeps();
// Forgets both kinds.
void ClearPlayedSounds();
