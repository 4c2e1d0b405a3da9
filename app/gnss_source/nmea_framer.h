#pragma once
// Cutting a byte stream into NMEA sentences:
//   "$" address "," body "*" hi lo CR LF
// The address is exactly 5 characters (GPGGA, GNGSV, GPRTC...); the body is
// at most 256 characters; hi lo are the hexadecimal digits, in either
// letter case, of the XOR of every byte between "$" and "*" (the comma that
// ends the address included). A sentence that ends in CR or LF without "*"
// is taken without a checksum test. A "$" anywhere starts a new sentence
// and drops the one in progress; a wrong checksum, an address of another
// length or a longer body drops the sentence silently.

#include <string>
#include <string_view>
#include <vector>

struct NmeaSentence {
  std::string address;  // the 5 characters after "$"
  std::string body;     // after the address's comma, up to "*" or the line end
  int checksum = 0;     // the XOR computed over the sentence

  bool operator==(const NmeaSentence&) const = default;
};

class CNmeaFramer {
 public:
  // Empties `sentences`, then appends every sentence completed in `chunk`,
  // in order. True when there is at least one. The state carries over to
  // the next chunk; the sentence in progress does not.
  bool Frame(std::string_view chunk, std::vector<NmeaSentence>& sentences);

 private:
  enum State { kSeek, kAddress, kBody, kHighDigit, kLowDigit };

  State m_state = kSeek;  // survives from one chunk to the next
};
