/*
 * Runs a state machine over the bytes of a chunk: "$" restarts it, address and body gather text
 * and checksum together, and the two digits after "*" decide whether the sentence is kept.
 */
#include "gnss_source/nmea_framer.h"

#include "geo_number_text.h"

namespace {

constexpr std::size_t kAddressLength = 5;
constexpr std::size_t kMaxBody = 256;

}  // namespace

bool CNmeaFramer::Frame(std::string_view chunk, std::vector<NmeaSentence>& sentences) {
  sentences.clear();
  NmeaSentence current;
  // Unset again for each chunk, so a chunk that begins with the low digit completes no sentence.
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
          // CR already completes the sentence; the LF after it is skipped in kSeek, so CR LF
          // yields one sentence, not two.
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
        high = Geo_HexDigitValue(c);
        m_state = kLowDigit;
        break;
      case kLowDigit: {
        const int low = Geo_HexDigitValue(c);
        // Digits "4" and "7" give 4 * 16 + 7 = 71; a negative value marks a character that is no
        // digit.
        if (high >= 0 && low >= 0 && high * 16 + low == current.checksum)
          sentences.push_back(current);
        m_state = kSeek;
        break;
      }
    }
  }
  return !sentences.empty();
}
