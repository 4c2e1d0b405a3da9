#pragma once
// The user number stored on an RFID tag, and the hexadecimal texts the
// reader library exchanges (two upper-case digits a byte).
//
// ISO 15693 tags keep it in block "20" as four bytes, the codes of its four
// characters; ISO 14443A cards in block "1" as up to sixteen bytes padded
// with zero bytes. On either it ends at the first zero byte. Only a text
// that reads back as it was written is stored: on ISO 15693 one to three
// digits (zero-padded to four: "12" is stored as "0012") or exactly four
// printable ASCII characters; on ISO 14443A one to sixteen characters
// below 0x80.

#include <optional>
#include <string>

#include "geo_string.h"

// The card types of RfidReader: none found yet, ISO 15693, ISO 14443A.
constexpr int kRfidNoCard = -1;
constexpr int kRfidIso15693 = 0;
constexpr int kRfidIso14443A = 1;

// Whether `text` is a non-empty, even run of hexadecimal digits.
bool IsHexBytesText(std::wstring_view text);

// The block data that stores `number` on a card of `cardType` (8 or 32
// digits); empty when the number cannot be stored unchanged there.
std::wstring UserNumberBlock(const Geo_string& number, int cardType);

// The user number in a block the library read from a card of `cardType`;
// none when the reply is not an even run of hexadecimal digits or is
// shorter than the block.
std::optional<Geo_string> UserNumberFromBlock(std::wstring_view reply, int cardType);
