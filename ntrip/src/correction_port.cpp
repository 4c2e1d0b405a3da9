#include "correction_port.h"

#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>

#include "geo_error.h"
#include "geo_serial_port.h"

namespace {

// A pseudo-terminal has no modem lines and no break to clear: it refuses
// those calls, which is no failure of the port.
bool Refusable(int result) { return result == 0 || errno == ENOTTY || errno == EINVAL; }

bool Configure(int fd, int baud) {
  termios t{};
  unsigned int speed = 0;
  if (baud <= 0 || !Geo_SerialSpeed(static_cast<std::uint32_t>(baud), speed)) {
    errno = EINVAL;
    return false;
  }
  if (tcgetattr(fd, &t) != 0) return false;
  cfmakeraw(&t);
  t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 1;
  if (cfsetispeed(&t, speed) != 0 || cfsetospeed(&t, speed) != 0 ||
      tcsetattr(fd, TCSANOW, &t) != 0) {
    return false;
  }
  const int dtr = TIOCM_DTR;
  const int rts = TIOCM_RTS;
  return Refusable(ioctl(fd, TIOCMBIS, &dtr)) && Refusable(ioctl(fd, TIOCMBIC, &rts)) &&
         tcflush(fd, TCIOFLUSH) == 0 && Refusable(ioctl(fd, TIOCCBRK));
}

}  // namespace

int OpenCorrectionPort(int port, int baud) {
  const int fd = Geo_OpenSerialDevice(port);
  if (fd < 0) return -1;
  if (!Configure(fd, baud)) {
    const int error = errno;
    Geo_CloseSerialDevice(fd);
    Geo_SetLastError(error);
    return -1;
  }
  return fd;
}
