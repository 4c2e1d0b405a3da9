// The user number as block data and back: what each kind of tag stores,
// the texts it cannot keep unchanged, and the block replies that are no
// block.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "devices/rfid_user_number.h"

namespace {

// Each number goes through UserNumberBlock and, if accepted, back through UserNumberFromBlock. An
// ISO 15693 block holds exactly four characters: shorter texts of digits are padded with zeros on
// the left, so "7" is stored as 30303037 and reads back as "0007", while "ab" is refused. An ISO
// 14443A block takes up to sixteen characters followed by zero bytes, so "12" comes back unpadded.
TEST(RfidUserNumber, StoresOnlyWhatReadsBackUnchanged) {
  // Twenty-four hex digits are twelve zero bytes, which fill up a sixteen-byte block after a text
  // of four characters.
  const std::wstring zeros24(24, L'0');
  const struct {
    const wchar_t* number;
    int cardType;
    std::wstring block;             // empty: refused
    const wchar_t* read = nullptr;  // what reads back, when not the number
  } cases[] = {
      {L"12", kRfidIso15693, L"30303132", L"0012"},
      {L"7", kRfidIso15693, L"30303037", L"0007"},
      {L"007", kRfidIso15693, L"30303037", L"0007"},
      {L"AB12", kRfidIso15693, L"41423132"},
      {L"a b~", kRfidIso15693, L"6120627E"},
      {L"12345", kRfidIso15693, L""},
      {L"ab", kRfidIso15693, L""},
      {L" 12", kRfidIso15693, L""},
      {L"水表", kRfidIso15693, L""},
      {L"AB\t1", kRfidIso15693, L""},
      {L"", kRfidIso15693, L""},
      {L"AB12", kRfidIso14443A, L"41423132" + zeros24},
      {L"12", kRfidIso14443A, L"3132" + std::wstring(28, L'0')},
      {L"0123456789ABCDEF", kRfidIso14443A, L"30313233343536373839414243444546"},
      {L"0123456789ABCDEFG", kRfidIso14443A, L""},
      {L"水表", kRfidIso14443A, L""},
      {L"AB\u00e912", kRfidIso14443A, L""},
      {L"", kRfidIso14443A, L""},
      {L"12", kRfidNoCard, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << Geo_string(c.number).toMultiByte() << " on " << c.cardType);
    const std::wstring block = UserNumberBlock(c.number, c.cardType);
    EXPECT_EQ(block, c.block);
    // A refused number leaves nothing to decode; a wrong refusal has already been recorded by the
    // comparison above.
    if (block.empty()) continue;
    const std::optional<Geo_string> back = UserNumberFromBlock(block, c.cardType);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, Geo_string(c.read ? c.read : c.number));
  }
}

// A reply that is too short is refused: ISO 15693 needs eight hex digits and ISO 14443A
// thirty-two, in which spaces and other characters are not allowed. A block of zero bytes is a
// valid empty number, distinct from the std::nullopt of an unusable reply.
TEST(RfidUserNumber, ReadsUpToTheFirstZeroByteOfAWholeBlock) {
  const struct {
    const wchar_t* reply;
    int cardType;
    std::optional<std::wstring> number;
  } cases[] = {
      {L"30303132", kRfidIso15693, L"0012"},
      {L"3030313241424344", kRfidIso15693, L"0012"},  // the block's first four bytes
      {L"41003132", kRfidIso15693, L"A"},
      {L"00000000", kRfidIso15693, L""},
      {L"e9414243", kRfidIso15693, L"\u00e9ABC"},
      {L"303031", kRfidIso15693, std::nullopt},
      {L"3030313", kRfidIso15693, std::nullopt},
      {L"30Z03132", kRfidIso15693, std::nullopt},
      {L"3030 3132", kRfidIso15693, std::nullopt},
      {L"", kRfidIso15693, std::nullopt},
      {L"41423132000000000000000000000000", kRfidIso14443A, L"AB12"},
      {L"4142313200000000000000000000000", kRfidIso14443A, std::nullopt},
      {L"41423132", kRfidIso14443A, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Geo_string(c.reply).toMultiByte());
    const std::optional<Geo_string> number = UserNumberFromBlock(c.reply, c.cardType);
    // Stops the test on a mismatch, because c.number is dereferenced below whenever a number came
    // back.
    ASSERT_EQ(number.has_value(), c.number.has_value());
    if (number) {
      EXPECT_EQ(std::wstring(*number), *c.number);
    }
  }
}

}  // namespace
