#include <gtest/gtest.h>

#include <memory>

#include "bridge_commands.h"

namespace {

TEST(ExtractCommand, TakesTheTextBetweenTheFirstStartAndTheLastEnd) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view received;
    std::optional<std::wstring_view> command;
  };
  const Case cases[] = {
      {"$GPCMD,opengps,$GPEND", L"opengps"},
      {"test$GPCMD,opengps,$GPENDtest", L"opengps"},
      {"$GPCMD,setconfig,4,9600,$GPEND\r\n", L"setconfig,4,9600"},
      {"$GPCMD,opengps,$GPEND$GPCMD,closegps,$GPEND", L"opengps,$GPEND$GPCMD,closegps"},
      {"$GPCMD$GPCMD,stopvrs,$GPEND", L"$GPCMD,stopvrs"},
      {"$GPCMD,opengps,", std::nullopt},
      {"$GPEND$GPCMD,opengps,", std::nullopt},
      {"opengps", std::nullopt},
      {"", std::nullopt},
      {"$GPCMD,$GPEND", std::nullopt},
      {"$GPCMD$GPEND", std::nullopt},
      {"$GPCMD,,$GPEND", std::nullopt},
      {"$gpcmd,opengps,$gpend", std::nullopt},
      // Zero bytes and bytes that are not GBK are text like any other.
      {"\0$GPCMD,startvrs,$GPEND"sv, L"startvrs"},
      {"$GPCMD,open\0gps,$GPEND"sv, L"open\0gps"sv},
      {"\xff\x80$GPCMD,setgps,$GPEND\x81", L"setgps"},
      {"$GPCMD,setconfig,\xb2\xe2\xc1\xbf\xd4\xb1,$GPEND", L"setconfig,测量员"},
  };
  for (const Case& c : cases) {
    const std::optional<Geo_string> command = ExtractCommand(c.received);
    ASSERT_EQ(command.has_value(), c.command.has_value()) << c.received;
    if (command) {
      EXPECT_EQ(*command, *c.command) << c.received;
    }
  }
}

// A full receive buffer carries no terminator; what lies behind it is not
// part of the receive.
TEST(ExtractCommand, ReadsNothingPastTheReceivedBytes) {
  const std::string frame = "$GPCMD,opengps,$GPEND";
  const std::string memory = frame + "tail";
  EXPECT_FALSE(ExtractCommand(std::string_view(memory.data(), frame.size() - 1)));
  // On the heap, exactly as long as the receive, so a read past it is caught.
  const std::size_t length = 1024;
  const auto buffer = std::make_unique<char[]>(length);
  std::fill_n(buffer.get(), length, '\xfe');
  std::copy(frame.begin(), frame.end(), buffer.get() + length - frame.size());
  EXPECT_EQ(ExtractCommand(std::string_view(buffer.get(), length)), Geo_string(L"opengps"));
  buffer[length - 1] = '\xb2';  // the first byte of a GBK character, cut off
  EXPECT_FALSE(ExtractCommand(std::string_view(buffer.get(), length)));
}

}  // namespace
