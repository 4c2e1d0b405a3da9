#pragma once
// Timer 7: the device clock follows the GNSS time. A clock within the same
// minute is left alone, whatever its seconds; in another minute the clock
// is set to the GNSS year to second (day of week and milliseconds kept as
// read), but only where OMBRIX_SET_DEVICE_CLOCK is 1: setting the clock
// needs a privilege and changes the whole machine. Elsewhere the times are
// compared and nothing happens. A clock that refuses to be set is left as
// it is, silently.

// True when the clock was set.
bool SyncDeviceClock();
