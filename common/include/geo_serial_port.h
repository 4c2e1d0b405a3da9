#pragma once
// Geo_SerialPort: a serial port read on a thread of its own. The reader
// hands every received byte to the owner through an unbounded queue, so
// the owner polls with read() and never blocks; it must read regularly.
//
// Port n ("COMn") is the device named by the environment variable
// OMBRIX_COM<n> (OMBRIX_COM4=/dev/ttyUSB0), by default /dev/ttyS<n-1>.

#include <atomic>
#include <cstdint>
#include <string>

#include "geo_blocking_queue.h"
#include "geo_sync.h"
#include "geo_thread.h"

// Line settings in the handheld's terms (its DCB codes).
constexpr std::uint8_t GEO_NOPARITY = 0;
constexpr std::uint8_t GEO_ODDPARITY = 1;
constexpr std::uint8_t GEO_EVENPARITY = 2;
constexpr std::uint8_t GEO_MARKPARITY = 3;
constexpr std::uint8_t GEO_SPACEPARITY = 4;
constexpr std::uint8_t GEO_ONESTOPBIT = 0;
constexpr std::uint8_t GEO_ONE5STOPBITS = 1;
constexpr std::uint8_t GEO_TWOSTOPBITS = 2;
// Port events: bytes arrived (the reader only reads with this one in the
// mask) and a change of the clear-to-send line.
constexpr std::uint32_t GEO_EV_RXCHAR = 0x0001;
constexpr std::uint32_t GEO_EV_CTS = 0x0008;

// The device of port `port`.
std::string Geo_SerialDevicePath(int port);
// Opens the device of port `port` for reading and writing, for this
// process alone, without becoming its controlling terminal and in
// blocking mode: the descriptor, or -1 with the system error as the
// calling thread's last error. Geo_CloseSerialDevice gives it back.
int Geo_OpenSerialDevice(int port);
void Geo_CloseSerialDevice(int descriptor);
// The termios speed of a baud rate; false for a rate the line cannot take.
bool Geo_SerialSpeed(std::uint32_t baudRate, unsigned int& speed);

struct Geo_SerialSettings {
  std::uint32_t baudRate;
  std::uint8_t parity;    // GEO_NOPARITY ... GEO_SPACEPARITY
  std::uint8_t byteSize;  // data bits, 5 to 8
  std::uint8_t stopBits;  // GEO_ONESTOPBIT, GEO_ONE5STOPBITS, GEO_TWOSTOPBITS
};

class Geo_SerialPort {
  int m_port = -1;  // first member: the port's descriptor, -1 while closed

 public:
  // Failure to make the events throws Geo_Runtime_Exception.
  Geo_SerialPort();
  // Stops the reader and closes the port.
  virtual ~Geo_SerialPort();
  Geo_SerialPort(const Geo_SerialPort&) = delete;
  Geo_SerialPort& operator=(const Geo_SerialPort&) = delete;

  // Opens port `port` for this process alone and configures it; a port
  // opened before is closed first. True, or throws Geo_Runtime_Exception
  // with the system error when the device cannot be opened or configured.
  // Called before startReader: a running reader stays with the old port.
  bool open(int port, std::uint32_t baudRate, std::uint8_t parity, std::uint8_t byteSize,
            std::uint8_t stopBits, std::uint32_t eventMask);
  // Applies the line settings in raw binary mode (RTS on where the device
  // has the line; a read takes what has arrived without waiting, since the
  // reader waits for bytes before it reads), then discards what is pending
  // either way. True when every setting took; otherwise the system error
  // is the calling thread's last error.
  bool configure(const Geo_SerialSettings& settings, std::uint32_t eventMask);
  // Starts the reader thread; bytes pending before it are discarded.
  // Throws Geo_Runtime_Exception when the thread cannot start.
  void startReader();
  // Ends the reader and waits for it; nothing when none runs. A class that
  // overrides receive or flushSend calls it in its own destructor, so that
  // the reader never calls into a half-destroyed object.
  void stopReader();
  // Takes up to `maximum` queued bytes in arrival order. False when the
  // port is closed or nothing is queued.
  bool read(std::uint8_t* buffer, int maximum, int& count);

  // The port's descriptor, -1 while closed: the NTRIP client writes the
  // correction stream to it.
  int getHandle() const { return m_port; }
  // True from startReader until the reader has ended (on destruction, or
  // when the device failed: it was unplugged, the other end closed).
  bool isReading() const { return m_reading; }

 protected:
  // Writes the send queue to the port; the reader runs it when the
  // send-request event is set.
  virtual void flushSend();
  // Moves the bytes the port has received into the receive queue.
  virtual void receive();

  Geo_BlockingQueue<std::uint8_t> m_receiveQueue{0};  // unbounded
  Geo_BlockingQueue<std::uint8_t> m_sendQueue{0};     // unbounded
  Geo_Event m_sendRequest{false};                     // auto-reset

 private:
  static std::uint32_t readerProc(void* self);
  void readerLoop();
  void closePort();

  Geo_Event m_exit{true};              // manual-reset: ends every later wait of the reader
  Geo_ThreadHandle m_thread{};         // the reader, valid while m_threadStarted
  bool m_threadStarted = false;        // the reader has been started and not yet joined
  std::atomic<bool> m_reading{false};  // the reader is in its loop
  std::uint32_t m_eventMask = 0;       // events the port was opened for
  Geo_Lock m_portLock;                 // held around every call on the port
};
