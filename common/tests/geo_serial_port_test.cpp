// Geo_SerialPort through real pseudo-terminal pairs: the port opens the
// terminal side, the test plays the receiver on the controlling side.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "geo_error.h"
#include "geo_path.h"
#include "geo_serial_port.h"

namespace {

using Clock = std::chrono::steady_clock;

// Sees into the queues as a derived class may.
class TestPort : public Geo_SerialPort {
 public:
  // Ends the reader while the object is still a whole TestPort, before the base destructor starts.
  ~TestPort() { stopReader(); }
  std::size_t queued() { return m_receiveQueue.size(); }
  void send(const std::string& bytes) {
    for (const char c : bytes) {
      m_sendQueue.push(static_cast<std::uint8_t>(c));
    }
    // The request is set after the last push, so a reader woken by it finds the whole text queued.
    // Without it the bytes could stay in the queue, as the reader waits with no time-out.
    m_sendRequest.set();
  }
};

// Waits up to five seconds for a condition that the reader makes true.
template <typename Condition>
bool eventually(Condition condition) {
  // The steady clock is not moved by changes of the system time. The condition is tested before
  // the deadline, so one that already holds returns at once.
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (Clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class SerialPortTest : public ::testing::Test {
 protected:
  // Must match the variable OMBRIX_COM4 that SetUp points at the pseudo-terminal.
  static constexpr int kPort = 4;

  void SetUp() override {
    int terminal = -1;
    ASSERT_EQ(openpty(&m_controller, &terminal, nullptr, nullptr, nullptr), 0);
    // ttyname returns a buffer that a later call may overwrite, so the name is copied into the
    // string.
    m_device = ttyname(terminal);
    // Only the name is needed here: the port under test opens the terminal side itself. The
    // controlling side stays open and keeps the pair alive.
    close(terminal);
    setenv("OMBRIX_COM4", m_device.c_str(), 1);
  }
  void TearDown() override {
    // A test that closes the controlling side itself sets the member to -1, so that it is not
    // closed twice.
    if (m_controller >= 0) {
      close(m_controller);
    }
    unsetenv("OMBRIX_COM4");
  }

  void writeController(const std::vector<std::uint8_t>& bytes) {
    ASSERT_EQ(write(m_controller, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // The terminal may hand over the bytes in pieces, so they are collected until the wanted size is
  // reached. Five seconds of silence, an error or a closed end stops the loop, and the short
  // result then fails the caller's comparison. The time applies to each wait, not to the whole
  // call.
  std::string readController(std::size_t size) {
    std::string got;
    while (got.size() < size) {
      pollfd wait{m_controller, POLLIN, 0};
      if (poll(&wait, 1, 5000) <= 0) {
        break;
      }
      char chunk[256];
      const ssize_t n = ::read(m_controller, chunk, sizeof chunk);
      if (n <= 0) {
        break;
      }
      got.append(chunk, static_cast<std::size_t>(n));
    }
    return got;
  }

  int m_controller = -1;
  std::string m_device;
};

TEST(SerialDevicePath, FollowsSetting) {
  struct Case {
    int port;
    const char* setting;  // OMBRIX_COM<port>; null: unset
    const char* device;
  };
  // Without a setting, port n is device n - 1: port 4 gives /dev/ttyS3. An empty setting counts as
  // none, and any other is used as it stands, whatever the port number.
  const Case cases[] = {
      {1, nullptr, "/dev/ttyS0"},          {4, nullptr, "/dev/ttyS3"},       {4, "", "/dev/ttyS3"},
      {4, "/dev/ttyUSB0", "/dev/ttyUSB0"}, {12, "/dev/pts/7", "/dev/pts/7"},
  };
  for (const Case& c : cases) {
    const std::string variable = "OMBRIX_COM" + std::to_string(c.port);
    if (c.setting) {
      setenv(variable.c_str(), c.setting, 1);
    } else {
      unsetenv(variable.c_str());
    }
    EXPECT_EQ(Geo_SerialDevicePath(c.port), c.device) << variable;
    unsetenv(variable.c_str());
  }
}

// A pseudo-terminal always keeps 8 data bits without parity (the kernel
// forces them), so the rows vary what it does keep: speed and stop bits.
TEST_F(SerialPortTest, LineSettingsReachTheTerminal) {
  struct Case {
    std::uint32_t baud;
    std::uint8_t stopBits;
    speed_t speed;
    tcflag_t stopFlag;
  };
  const Case cases[] = {
      {115200, GEO_ONESTOPBIT, B115200, 0},
      {9600, GEO_ONESTOPBIT, B9600, 0},
      {4800, GEO_TWOSTOPBITS, B4800, CSTOPB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.baud);
    // Each row has its own port object. The previous one must have released the terminal by then,
    // since a port is opened exclusively.
    Geo_SerialPort port;
    ASSERT_TRUE(port.open(kPort, c.baud, GEO_NOPARITY, 8, c.stopBits, GEO_EV_RXCHAR | GEO_EV_CTS));
    termios t;
    // Reads the settings back from the terminal, so the checks see what the kernel kept and not
    // just what was asked for.
    ASSERT_EQ(tcgetattr(port.getHandle(), &t), 0);
    EXPECT_EQ(cfgetispeed(&t), c.speed);
    EXPECT_EQ(cfgetospeed(&t), c.speed);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & PARENB, 0u);
    EXPECT_EQ(t.c_cflag & CSTOPB, c.stopFlag);
    // Binary: no line editing, no echo, no translation of CR or LF.
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | INPCK), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
  }
}

TEST_F(SerialPortTest, OpenFailuresThrowSystemErrors) {
  struct Case {
    const char* device;  // null: the pseudo-terminal
    std::uint32_t baud;
    std::uint8_t byteSize;
    const char* text;
  };
  // The message starts with "SYS-" and the system's error number: 2 is ENOENT, 25 ENOTTY and 22
  // EINVAL. The last two rows use the working pseudo-terminal, so only the speed or the frame can
  // be refused.
  const Case cases[] = {
      {"/nonexistent/ttyGNSS", 9600, 8, "SYS-2: "},
      {"/dev/null", 9600, 8, "SYS-25: "},  // not a terminal
      {nullptr, 12345, 8, "SYS-22: "},     // no such speed
      {nullptr, 9600, 9, "SYS-22: "},      // no such frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    setenv("OMBRIX_COM4", c.device ? c.device : m_device.c_str(), 1);
    Geo_SerialPort port;
    try {
      port.open(kPort, c.baud, GEO_NOPARITY, c.byteSize, GEO_ONESTOPBIT, GEO_EV_RXCHAR);
      ADD_FAILURE() << "no exception";
    } catch (const Geo_Runtime_Exception& e) {
      // Searching backwards from position 0 can match only at the start, so this compares the
      // prefix. The text after it is left open, as it is not part of the check.
      EXPECT_EQ(Geo_PathToNative(e.message).rfind(c.text, 0), 0u) << Geo_PathToNative(e.message);
    }
  }
}

TEST_F(SerialPortTest, OpenIsExclusive) {
  Geo_SerialPort first;
  ASSERT_TRUE(first.open(kPort, 9600, GEO_NOPARITY, 8, GEO_ONESTOPBIT, GEO_EV_RXCHAR));
  Geo_SerialPort second;
  try {
    second.open(kPort, 9600, GEO_NOPARITY, 8, GEO_ONESTOPBIT, GEO_EV_RXCHAR);
    ADD_FAILURE() << "second open succeeded";
  } catch (const Geo_Runtime_Exception& e) {
    EXPECT_EQ(e.code, EBUSY);
  }
  // A failed open must leave no handle behind, while the first port goes on holding the device.
  EXPECT_EQ(second.getHandle(), -1);
}

TEST_F(SerialPortTest, ReadDeliversInArrivalOrder) {
  TestPort port;
  std::uint8_t buffer[4096];
  int count = -1;
  EXPECT_FALSE(port.read(buffer, 2048, count));  // closed

  ASSERT_TRUE(
      port.open(kPort, 115200, GEO_NOPARITY, 8, GEO_ONESTOPBIT, GEO_EV_RXCHAR | GEO_EV_CTS));
  port.startReader();
  EXPECT_TRUE(port.isReading());
  // read does not wait: with an empty queue it returns false at once.
  EXPECT_FALSE(port.read(buffer, 2048, count));  // nothing arrived

  std::vector<std::uint8_t> sent(3000);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    // The pattern repeats every 251 bytes, which does not divide the usual block sizes. Byte 2048
    // has the value 40, not 0, so a lost or swapped block would show.
    sent[i] = static_cast<std::uint8_t>(i % 251);
  }
  writeController(sent);
  // All 3000 bytes have to be queued first; only then are the counts below certain to be 2048 and
  // 3000 - 2048 = 952.
  ASSERT_TRUE(eventually([&] { return port.queued() == sent.size(); }));

  // Asking for nothing succeeds even though bytes are waiting, and takes none of them: the next
  // read still starts with the first byte.
  EXPECT_TRUE(port.read(buffer, 0, count));
  EXPECT_EQ(count, 0);
  ASSERT_TRUE(port.read(buffer, 2048, count));
  ASSERT_EQ(count, 2048);
  ASSERT_TRUE(port.read(buffer + 2048, 2048, count));
  ASSERT_EQ(count, 952);
  EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 3000), sent);
  EXPECT_FALSE(port.read(buffer, 2048, count));
}

TEST_F(SerialPortTest, ReaderSendsQueuedBytes) {
  TestPort port;
  ASSERT_TRUE(port.open(kPort, 115200, GEO_NOPARITY, 8, GEO_ONESTOPBIT, GEO_EV_RXCHAR));
  port.startReader();
  const std::string command = "$GPCMD,closegps,$GPEND\r\n";
  port.send(command);
  // The CR LF at the end must arrive unchanged, which also shows that output is not translated.
  EXPECT_EQ(readController(command.size()), command);
}

TEST_F(SerialPortTest, OtherEndClosingEndsOnlyTheReader) {
  TestPort port;
  ASSERT_TRUE(port.open(kPort, 115200, GEO_NOPARITY, 8, GEO_ONESTOPBIT, GEO_EV_RXCHAR));
  port.startReader();
  writeController({'$', 'G', 'P'});
  ASSERT_TRUE(eventually([&] { return port.queued() == 3; }));

  // Closing the controlling side hangs up the terminal. The reader has to notice this and end on
  // its own, as nobody calls stopReader here.
  close(m_controller);
  m_controller = -1;
  ASSERT_TRUE(eventually([&] { return !port.isReading(); }));

  // What arrived before stays readable.
  std::uint8_t buffer[8];
  int count = 0;
  // Eight bytes are asked for and three are there: a short read succeeds and reports the real
  // count.
  ASSERT_TRUE(port.read(buffer, 8, count));
  EXPECT_EQ(std::string(buffer, buffer + count), "$GP");
}

// The reader waits with no time-out, so only a wake ends it; the bound is
// far above what a wake takes on a busy machine.
TEST_F(SerialPortTest, DestructorEndsWaitingReader) {
  struct Case {
    const char* name;
    bool closeOtherEnd;
  };
  // The row that closes the controlling side must come last, because the rows share one
  // pseudo-terminal.
  const Case cases[] = {{"waiting for bytes", false}, {"after the other end closed", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto port = std::make_unique<Geo_SerialPort>();
    ASSERT_TRUE(port->open(kPort, 9600, GEO_NOPARITY, 8, GEO_ONESTOPBIT, GEO_EV_RXCHAR));
    port->startReader();
    if (c.closeOtherEnd) {
      close(m_controller);
      m_controller = -1;
    }
    // Gives the reader time to reach its wait, or to see the hang-up, before the port is
    // destroyed.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = Clock::now();
    // This is a plain Geo_SerialPort and nothing has called stopReader, so its own destructor must
    // wake and end the thread.
    port.reset();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));
  }
}

}  // namespace
