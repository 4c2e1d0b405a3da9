#pragma once
// The receiver's serial port as the correction output, when the library
// opens it itself.

// Opens COM<port> (the device of Geo_SerialDevicePath) for this process
// alone at `baud`, 8 data bits, no parity, one stop bit, raw, DTR on, RTS
// off, no flow control, reads returning after 100 ms, both directions
// flushed and a break cleared: the descriptor, or -1 with the system error
// as the thread's last error. Geo_CloseSerialDevice gives it back.
int OpenCorrectionPort(int port, int baud);
