/*
 * Cuts NMEA sentences out of a chunk of bytes with a state machine that takes one byte at a time.
 * A '$' starts a new sentence from any state; a five-character address and a bounded body follow,
 * and '*' leads to two hexadecimal digits that are compared with the XOR gathered on the way.
 */
#include "nmea_framer.h"

namespace {

constexpr std::size_t kAddressLength = 5;
constexpr std::size_t kMaxBody = 256;

// The value of a hexadecimal digit in either case; -1 for any other byte.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool CNmeaFramer::Frame(std::string_view chunk, std::vector<NmeaSentence>& sentences) {
  sentences.clear();
  NmeaSentence current;
  int high = -1;
  for (const char c : chunk) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '$') {
      current = NmeaSentence();
      m_state = kAddress;
      continue;
    }
    switch (m_state) {
      case kSeek:
        break;
      case kAddress:
        if (c == ',' || c == '*') {
          current.checksum ^= byte;
          m_state = current.address.size() == kAddressLength ? kBody : kSeek;
        } else if (current.address.size() < kAddressLength) {
          current.address += c;
          current.checksum ^= byte;
        } else {
          m_state = kSeek;
        }
        break;
      case kBody:
        if (c == '*') {
          m_state = kHighDigit;
        } else if (c == '\r' || c == '\n') {
          // A line end before any '*' closes a sentence without a checksum, which is delivered
          // unchecked.
          sentences.push_back(current);
          m_state = kSeek;
        } else if (current.body.size() < kMaxBody) {
          current.body += c;
          current.checksum ^= byte;
        } else {
          m_state = kSeek;
        }
        break;
      case kHighDigit:
        high = DigitValue(c);
        m_state = kLowDigit;
        break;
      case kLowDigit: {
        const int low = DigitValue(c);
        // The digits "4" and "7" give 4 * 16 + 7 = 71; a character that is no digit left -1 and
        // drops the sentence.
        if (high >= 0 && low >= 0 && high * 16 + low == current.checksum)
          sentences.push_back(current);
        m_state = kSeek;
        break;
      }
    }
  }
  return !sentences.empty();
}
