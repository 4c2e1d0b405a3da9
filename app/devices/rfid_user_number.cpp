/*
 * Converts user numbers to and from the hexadecimal block texts of the two card types.
 * UserNumberBlock pads and checks a number and lets HexOf encode it; UserNumberFromBlock checks a
 * reply with IsHexBytesText and decodes it up to the first zero byte. Both take the block length
 * from BlockBytes, so the two directions agree on size.
 */
#include "devices/rfid_user_number.h"

#include <algorithm>

#include "geo_number_text.h"

namespace {

constexpr std::size_t kIso15693Bytes = 4;
constexpr std::size_t kIso14443ABytes = 16;
// One to three digits are a number, padded to the block's four characters.
constexpr std::size_t kLongestPaddedNumber = 3;

// Any type other than ISO 15693 counts as sixteen bytes, so UserNumberBlock rejects unknown types
// beforehand.
std::size_t BlockBytes(int cardType) {
  return cardType == kRfidIso15693 ? kIso15693Bytes : kIso14443ABytes;
}

int HexValue(wchar_t digit) {
  // The range test must precede the cast: 0x0141 cut down to a char would become 0x41 and pass as
  // the digit "A".
  return digit < 0x80 ? Geo_HexDigitValue(static_cast<char>(digit)) : -1;
}

bool IsDigits(const Geo_string& text) {
  return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// The characters a block of `cardType` keeps unchanged.
bool Storable(wchar_t c, int cardType) {
  // Zero is excluded on both types because decoding stops there.
  return cardType == kRfidIso15693 ? c >= 0x20 && c < 0x7F : c > 0 && c < 0x80;
}

// Two digits a byte, with zeros after the text's end: "0012" in four bytes gives "30303132". Codes
// must be below 0x100, or the first index would run past kDigits; Storable ensures that.
std::wstring HexOf(const Geo_string& text, std::size_t bytes) {
  static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring hex;
  for (std::size_t i = 0; i < bytes; ++i) {
    const unsigned code = i < text.size() ? static_cast<unsigned>(text[i]) : 0;
    hex += kDigits[code >> 4];
    hex += kDigits[code & 0xF];
  }
  return hex;
}

}  // namespace

bool IsHexBytesText(std::wstring_view text) {
  return !text.empty() && text.size() % 2 == 0 &&
         std::all_of(text.begin(), text.end(), [](wchar_t c) { return HexValue(c) >= 0; });
}

std::wstring UserNumberBlock(const Geo_string& number, int cardType) {
  if (cardType != kRfidIso15693 && cardType != kRfidIso14443A) return {};
  Geo_string text = number;
  // "7" becomes "0007", while "AB" is not padded and fails the length test below. An empty text is
  // kept out so that it is refused, not stored as "0000".
  if (cardType == kRfidIso15693 && !text.empty() && text.size() <= kLongestPaddedNumber &&
      IsDigits(text))
    text.insert(0, kIso15693Bytes - text.size(), L'0');
  const bool fits = cardType == kRfidIso15693 ? text.size() == kIso15693Bytes
                                              : !text.empty() && text.size() <= kIso14443ABytes;
  if (!fits || !std::all_of(text.begin(), text.end(),
                            [cardType](wchar_t c) { return Storable(c, cardType); }))
    return {};
  return HexOf(text, BlockBytes(cardType));
}

std::optional<Geo_string> UserNumberFromBlock(std::wstring_view reply, int cardType) {
  const std::size_t bytes = BlockBytes(cardType);
  // A longer reply is accepted and its surplus ignored.
  if (!IsHexBytesText(reply) || reply.size() < 2 * bytes) return std::nullopt;
  Geo_string number;
  for (std::size_t i = 0; i < bytes; ++i) {
    // "31" gives 3 * 16 + 1 = 49, the character "1".
    const int code = HexValue(reply[2 * i]) * 16 + HexValue(reply[2 * i + 1]);
    if (code == 0) break;
    number += static_cast<wchar_t>(code);
  }
  return number;
}
