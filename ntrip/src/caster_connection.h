#pragma once
// Waiting on a caster: every wait of a worker also ends at once when the
// session's stop event is signalled.

// How long a caster may stay silent while a connection is made or an
// answer is awaited: OMBRIX_NTRIP_SILENCE_MS, else 10 s.
int SilenceMilliseconds();

// Waits until `fd` is ready for `events` or `stopFd` is readable:
// 1 ready, 0 time-out, -1 stopped or failed.
int WaitOrStop(int fd, short events, int stopFd, int milliseconds);
