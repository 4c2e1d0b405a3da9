// Geo_SerialPort on termios. The reader thread waits in poll() for the
// exit event, the port and the send-request event at once, so setting the
// exit event ends it without delay.

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "geo_env_setting.h"
#include "geo_error.h"
#include "geo_serial_port.h"

namespace {

// The handheld gives a new port a moment before it is configured.
constexpr useconds_t kSettleMicroseconds = 300 * 1000;
// The most bytes one write takes from the send queue.
constexpr std::size_t kMaxSendChunk = 65535;

[[noreturn]] void fail(int error) {
  Geo_SetLastError(error);
  throw Geo_Runtime_Exception();
}

bool failed(int error) {
  Geo_SetLastError(error);
  return false;
}

struct BaudRate {
  std::uint32_t rate;
  speed_t speed;
};

constexpr BaudRate kBaudRates[] = {
    {110, B110},       {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
    {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

// Data bits, parity and stop bits into the control flags; false for a
// value the line cannot take.
bool setFrame(termios& t, const Geo_SerialSettings& s) {
  static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  if (s.byteSize < 5 || s.byteSize > 8) {
    return false;
  }
  t.c_cflag = (t.c_cflag & ~CSIZE) | kSizes[s.byteSize - 5];

  t.c_cflag &= ~(PARENB | PARODD | CMSPAR);
  switch (s.parity) {
    case GEO_NOPARITY:
      break;
    case GEO_ODDPARITY:
      t.c_cflag |= PARENB | PARODD;
      break;
    case GEO_EVENPARITY:
      t.c_cflag |= PARENB;
      break;
    case GEO_MARKPARITY:
      t.c_cflag |= PARENB | CMSPAR | PARODD;
      break;
    case GEO_SPACEPARITY:
      t.c_cflag |= PARENB | CMSPAR;
      break;
    default:
      return false;
  }

  switch (s.stopBits) {
    case GEO_ONESTOPBIT:
      t.c_cflag &= ~CSTOPB;
      break;
    // The line sends one and a half stop bits for 5 data bits, two otherwise.
    case GEO_ONE5STOPBITS:
    case GEO_TWOSTOPBITS:
      t.c_cflag |= CSTOPB;
      break;
    default:
      return false;
  }
  return true;
}

}  // namespace

std::string Geo_SerialDevicePath(int port) {
  const std::string configured = Geo_GetEnvSetting("OMBRIX_COM" + std::to_string(port));
  if (!configured.empty()) {
    return configured;
  }
  return "/dev/ttyS" + std::to_string(port - 1);
}

int Geo_OpenSerialDevice(int port) {
  // Non-blocking only while opening: a line without carrier would hold
  // the open forever.
  const int fd =
      ::open(Geo_SerialDevicePath(port).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    Geo_SetLastError(errno);
    return -1;
  }
  // Exclusive: the lock keeps out our own processes (root passes the
  // terminal's exclusive flag), the flag keeps out everyone else.
  int error = 0;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
    error = errno == EWOULDBLOCK ? EBUSY : errno;
  } else {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) error = errno;
  }
  if (error != 0) {
    Geo_CloseSerialDevice(fd);
    Geo_SetLastError(error);
    return -1;
  }
  return fd;
}

void Geo_CloseSerialDevice(int descriptor) {
  ioctl(descriptor, TIOCNXCL);
  close(descriptor);
}

bool Geo_SerialSpeed(std::uint32_t baudRate, unsigned int& speed) {
  for (const BaudRate& entry : kBaudRates) {
    if (entry.rate == baudRate) {
      speed = entry.speed;
      return true;
    }
  }
  return false;
}

Geo_SerialPort::Geo_SerialPort() = default;

Geo_SerialPort::~Geo_SerialPort() {
  stopReader();
  std::lock_guard<Geo_Lock> guard(m_portLock);
  closePort();
}

void Geo_SerialPort::stopReader() {
  if (m_threadStarted) {
    m_exit.set();
    Geo_JoinThread(m_thread);
    m_threadStarted = false;
    m_exit.reset();
  }
}

void Geo_SerialPort::closePort() {
  if (m_port >= 0) {
    Geo_CloseSerialDevice(m_port);
    m_port = -1;
  }
}

bool Geo_SerialPort::open(int port, std::uint32_t baudRate, std::uint8_t parity,
                          std::uint8_t byteSize, std::uint8_t stopBits, std::uint32_t eventMask) {
  std::lock_guard<Geo_Lock> guard(m_portLock);
  closePort();
  const int fd = Geo_OpenSerialDevice(port);
  if (fd < 0) {
    throw Geo_Runtime_Exception();
  }
  m_port = fd;
  usleep(kSettleMicroseconds);
  if (!configure(Geo_SerialSettings{baudRate, parity, byteSize, stopBits}, eventMask)) {
    throw Geo_Runtime_Exception();
  }
  return true;
}

bool Geo_SerialPort::configure(const Geo_SerialSettings& settings, std::uint32_t eventMask) {
  std::lock_guard<Geo_Lock> guard(m_portLock);
  bool ok = true;
  termios t;
  speed_t speed;
  if (tcgetattr(m_port, &t) != 0) {
    ok = failed(errno);
  } else if (!Geo_SerialSpeed(settings.baudRate, speed)) {
    ok = failed(EINVAL);
  } else {
    cfmakeraw(&t);
    t.c_iflag &= ~(INPCK | IXOFF);
    // RTS is held on, not used as a handshake.
    t.c_cflag &= ~CRTSCTS;
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (!setFrame(t, settings)) {
      ok = failed(EINVAL);
    } else if (cfsetispeed(&t, speed) != 0 || cfsetospeed(&t, speed) != 0 ||
               tcsetattr(m_port, TCSANOW, &t) != 0) {
      ok = failed(errno);
    }
  }
  // A pseudo-terminal has no modem lines and refuses the call; that is
  // not a failure of the port.
  const int rts = TIOCM_RTS;
  if (ok && ioctl(m_port, TIOCMBIS, &rts) != 0 && errno != ENOTTY && errno != EINVAL) {
    ok = failed(errno);
  }
  m_eventMask = eventMask;
  tcflush(m_port, TCIOFLUSH);
  return ok;
}

void Geo_SerialPort::startReader() {
  if (m_threadStarted) {
    return;
  }
  {
    std::lock_guard<Geo_Lock> guard(m_portLock);
    if (m_port >= 0) {
      tcflush(m_port, TCIOFLUSH);
    }
  }
  // Set before the thread runs, so that a reader that ends at once is not
  // marked running afterwards.
  m_reading = true;
  try {
    Geo_CreateThread(&m_thread, readerProc, this, 0, 0);
  } catch (...) {
    m_reading = false;
    throw;
  }
  m_threadStarted = true;
}

std::uint32_t Geo_SerialPort::readerProc(void* self) {
  static_cast<Geo_SerialPort*>(self)->readerLoop();
  return 0;
}

void Geo_SerialPort::readerLoop() {
  try {
    for (;;) {
      pollfd waits[3] = {
          {m_exit.getHandle(), POLLIN, 0}, {-1, POLLIN, 0}, {m_sendRequest.getHandle(), POLLIN, 0}};
      {
        std::lock_guard<Geo_Lock> guard(m_portLock);
        if (m_eventMask & GEO_EV_RXCHAR) {
          waits[1].fd = m_port;
        }
      }
      if (poll(waits, 3, -1) < 0) {
        if (errno == EINTR) {
          continue;
        }
        fail(errno);
      }
      if (waits[0].revents != 0) {
        break;
      }
      if (waits[2].revents != 0 && m_sendRequest.waitFor(0)) {
        flushSend();
      }
      const short port = waits[1].revents;
      if (port != 0) {
        // After a hang-up (device unplugged, other end closed) take what
        // is left; the port can give nothing more.
        receive();
        if (port & (POLLHUP | POLLERR | POLLNVAL)) {
          fail(EIO);
        }
      }
    }
  } catch (...) {
    // The port failed (Geo_Runtime_Exception) or memory ran out: the
    // reader ends, what it received stays queued for read(), and
    // isReading() tells the owner. An exception left to the thread would
    // end the whole process.
  }
  m_reading = false;
}

void Geo_SerialPort::receive() {
  std::uint8_t bytes[4096];
  for (;;) {
    ssize_t count;
    {
      std::lock_guard<Geo_Lock> guard(m_portLock);
      count = ::read(m_port, bytes, sizeof bytes);
      if (count < 0) {
        if (errno == EINTR) {
          continue;
        }
        if (errno == EAGAIN) {
          return;
        }
        fail(errno);
      }
    }
    for (ssize_t i = 0; i < count; ++i) {
      m_receiveQueue.push(bytes[i]);
    }
    if (static_cast<std::size_t>(count) < sizeof bytes) {
      return;
    }
  }
}

void Geo_SerialPort::flushSend() {
  std::lock_guard<Geo_Lock> guard(m_portLock);
  std::uint8_t chunk[kMaxSendChunk];
  for (;;) {
    std::size_t size = 0;
    while (size < sizeof chunk && m_sendQueue.pop(chunk[size], 0)) {
      ++size;
    }
    for (std::size_t done = 0; done < size;) {
      const ssize_t written = ::write(m_port, chunk + done, size - done);
      if (written < 0) {
        if (errno == EINTR) {
          continue;
        }
        fail(errno);
      }
      done += static_cast<std::size_t>(written);
    }
    if (size < sizeof chunk) {
      return;
    }
  }
}

bool Geo_SerialPort::read(std::uint8_t* buffer, int maximum, int& count) {
  if (m_port < 0) {
    return false;
  }
  const std::size_t queued = m_receiveQueue.size();
  if (queued == 0) {
    return false;
  }
  const std::size_t wanted = maximum <= 0 ? 0 : std::min(queued, static_cast<std::size_t>(maximum));
  count = 0;
  while (static_cast<std::size_t>(count) < wanted && m_receiveQueue.pop(buffer[count], 1)) {
    ++count;
  }
  return true;
}
