// The RFID reader on the simulated reader library: the calls each operation
// makes and their order, the power bracket on every path, the user number
// written and read back, the checks of the library's replies, the card key
// from the registry, and a library that is missing or lacks a function.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <sstream>

#include "devices/rfid_reader.h"
#include "geo_path.h"
#include "peer_program.h"
#include "registry/registry.h"
#include "rfid_fixture.h"

namespace {

using rfid_test::Library;
using Calls = std::vector<std::string>;

// Each is one line of the scenario file: the kind of the tag and its hardware number. A test
// appends lines for blocks, the card key or a function that must fail, then finds the tag with
// Detect, runs an operation and compares the calls the library logged. Finding the tag comes first
// because reads and writes go to the kind found last.
const std::string kTag = "tag 15693 E004010012345678\n";
const std::string kCard = "tag 14443A 1A2B3C4D\n";
// A log line is the call with its arguments followed by the library's reply, where 0 means
// success. The power goes on before the antenna and off after it.
const Calls kPowerUp = {"RFID_PowerOn() = 0", "RFID_AntennaPowerControl(1) = 0"};
const Calls kPowerDown = {"RFID_AntennaPowerControl(0) = 0", "RFID_PowerOff() = 0"};

// Comparing with this whole list also fails if an operation powers the reader twice or makes a
// call outside the bracket.
Calls Bracketed(const Calls& inner) {
  Calls calls = kPowerUp;
  calls.insert(calls.end(), inner.begin(), inner.end());
  calls.insert(calls.end(), kPowerDown.begin(), kPowerDown.end());
  return calls;
}

class RfidReaderTest : public rfid_test::RfidTest {
 protected:
  // The reader loaded, with the tag of the field found; the calls forgotten.
  void Detect(RfidReader& reader, int expectedType) {
    // Without a loaded library DetectCard finds nothing. A failed assertion here ends only this
    // helper, not the test that called it.
    reader.Load();
    Geo_string uid;
    int type = kRfidNoCard;
    ASSERT_EQ(reader.DetectCard(uid, type), 1);
    ASSERT_EQ(type, expectedType);
    // Taking the calls empties the log, so the next look shows only those of the operation under
    // test.
    TakeCalls();
  }

  void SetRegistryText(const wchar_t* name, const std::wstring& text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, L"software\\Ombrix", &key), ERROR_SUCCESS);
    // The size is in bytes and includes the closing zero: a key of 12 characters takes 13 times
    // the size of wchar_t.
    ASSERT_EQ(RegSetValueEx(key, name, REG_SZ, reinterpret_cast<const std::uint8_t*>(text.c_str()),
                            static_cast<std::uint32_t>((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
};

TEST_F(RfidReaderTest, EachOperationsCallsInOrder) {
  const std::string uid = "E004010012345678";
  const struct {
    std::string field;
    std::function<int(RfidReader&)> operation;
    int result;
    Calls calls;  // inside the power bracket
  } cases[] = {
      {kTag,
       [](RfidReader& r) {
         // The library's read itself succeeds, so the result 0 comes from the reader finding no
         // number in the block's content.
         Geo_string number;
         return r.ReadUserNumber(number);
       },
       0,  // a blank tag holds no user number
       {"RFID_WorkingType(0) = 0", "RFID_ISO15693Inventory(40, 0) = 0",
        "RFID_ISO15693Read(20, " + uid + ", 0) = 0"}},
      {kTag,
       [](RfidReader& r) { return r.WriteUserNumber(L"12"); },
       1,
       {"RFID_WorkingType(0) = 0", "RFID_ISO15693Inventory(40, 0) = 0",
        "RFID_ISO15693Write(20, " + uid + ", 0, 30303132) = 0"}},
      {kCard + "block 1 41000000000000000000000000000000\n",
       [](RfidReader& r) {
         // Only the first byte of the block is set, to 41, the letter A; one character is enough
         // for the result 1.
         Geo_string number;
         return r.ReadUserNumber(number);
       },
       1,
       {"RFID_WorkingType(1) = 0", "RFID_OpenCard() = 0",
        "RFID_ReadMifareOneBlock(1, 1, FFFFFFFFFFFF) = 0", "RFID_CloseCard() = 0"}},
      {kCard,
       [](RfidReader& r) { return r.WriteUserNumber(L"AB12"); },
       1,
       {"RFID_WorkingType(1) = 0", "RFID_OpenCard() = 0",
        "RFID_WriteMifareOneBlock(0, 1, FFFFFFFFFFFF, 41423132000000000000000000000000) = 0",
        "RFID_CloseCard() = 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.calls.back());
    WriteField(c.field);
    // A fresh reader for each case keeps the kind found in one from reaching the next.
    RfidReader reader;
    Detect(reader, c.field == kTag ? kRfidIso15693 : kRfidIso14443A);
    EXPECT_EQ(c.operation(reader), c.result);
    EXPECT_EQ(TakeCalls(), Bracketed(c.calls));
  }

  // A detect stops at the first kind that answers.
  WriteField(kCard);
  RfidReader reader;
  reader.Load();
  Geo_string found;
  int type = kRfidNoCard;
  EXPECT_EQ(reader.DetectCard(found, type), 1);
  EXPECT_EQ(found, L"1A2B3C4D");
  // The inventory's reply 1 means that no ISO 15693 tag answered, so the second kind is tried. A
  // card that opens is not closed again by the detect, while one that fails to open is, as the
  // test without a card shows.
  EXPECT_EQ(TakeCalls(), Bracketed({"RFID_WorkingType(0) = 0", "RFID_ISO15693Inventory(40, 0) = 1",
                                    "RFID_WorkingType(1) = 0", "RFID_OpenCard() = 0"}));
}

TEST_F(RfidReaderTest, WritesAndReadsBackTheUserNumber) {
  // A tag's block holds four characters, and a shorter number is filled with the digit 0 on the
  // left: "12" is stored as 30 30 31 32 and read back as "0012". A card's block holds 16, and a
  // shorter number is followed by zero bytes that the read leaves out, so "AB12" comes back
  // unchanged.
  const struct {
    std::string field;
    const wchar_t* number;
    std::string storedLine;
    const wchar_t* read;
  } cases[] = {
      {kTag, L"12", "block 20 30303132", L"0012"},
      {kTag, L"A 1~", "block 20 4120317E", L"A 1~"},
      {kCard, L"AB12", "block 1 41423132000000000000000000000000", L"AB12"},
      {kCard, L"0123456789abcdef", "block 1 30313233343536373839616263646566", L"0123456789abcdef"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.storedLine);
    WriteField(c.field);
    RfidReader reader;
    Detect(reader, c.field == kTag ? kRfidIso15693 : kRfidIso14443A);
    EXPECT_EQ(reader.WriteUserNumber(c.number), 1);
    // The whole file is compared, so a write that touched another block or the tag line would fail
    // too.
    EXPECT_EQ(Field(), c.field + c.storedLine + "\n");
    Geo_string number;
    EXPECT_EQ(reader.ReadUserNumber(number), 1);
    EXPECT_EQ(number, c.read);
  }
}

TEST_F(RfidReaderTest, RefusesNumbersATagCannotKeepUnchanged) {
  const std::string tagField = kTag + "block 20 41424344\n";
  const std::string cardField = kCard + "block 1 41424344000000000000000000000000\n";
  // `field` is a reference on purpose: the loop below tells tag from card by comparing its address
  // with that of tagField, which a copy would break.
  const struct {
    const std::string& field;
    // Five characters are too many for a tag and 17 too many for a card. Lower-case letters are
    // refused for a tag, although a card accepts them in the test above.
    const wchar_t* number;
  } cases[] = {
      {tagField, L"12345"},
      {tagField, L"ab"},
      {tagField, L"水表"},
      {tagField, L""},
      {cardField, L"0123456789ABCDEFG"},
      {cardField, L"水表"},
      {cardField, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Geo_string(c.number).toMultiByte());
    WriteField(c.field);
    RfidReader reader;
    Detect(reader, &c.field == &tagField ? kRfidIso15693 : kRfidIso14443A);
    EXPECT_EQ(reader.WriteUserNumber(c.number), 0);
    // An empty log shows that the number is checked before the reader is even powered on.
    EXPECT_EQ(TakeCalls(), Calls());
    EXPECT_EQ(Field(), c.field);
    Geo_string number;
    // Reading back the old 41 42 43 44 as "ABCD" proves that the refusal left both the block and
    // the reader usable.
    EXPECT_EQ(reader.ReadUserNumber(number), 1);
    EXPECT_EQ(number, L"ABCD");
  }
}

// Whatever fails on the way, the reader is powered down last.
TEST_F(RfidReaderTest, PowersDownOnEveryPath) {
  const auto read = [](RfidReader& r) {
    Geo_string number;
    return r.ReadUserNumber(number);
  };
  // "12" is a number both kinds accept, so a result of 0 can only come from the library's failure.
  const auto write = [](RfidReader& r) { return r.WriteUserNumber(L"12"); };
  const auto detect = [](RfidReader& r) {
    Geo_string uid;
    int type = kRfidNoCard;
    return r.DetectCard(uid, type);
  };
  const std::string tagBlock = kTag + "block 20 30303132\n";
  const std::string cardBlock = kCard + "block 1 31320000000000000000000000000000\n";
  // The first text lets the tag be found and the second then makes a step fail. Two cases add
  // nothing, because their blocks are wrong from the start: two bytes long, where a tag's block
  // has four and a card's 16.
  const struct {
    std::string field;
    std::string afterDetect;  // what the field becomes once the tag was found
    std::function<int(RfidReader&)> operation;
  } cases[] = {
      {tagBlock, "fail RFID_ISO15693Read\n", read},
      {tagBlock, "fail RFID_ISO15693Inventory\n", read},
      {tagBlock, "fail RFID_WorkingType\n", read},
      {tagBlock, "fail RFID_PowerOn\n", read},
      {kTag + "block 20 3030\n", "", read},
      {tagBlock, "fail RFID_ISO15693Write\n", write},
      {tagBlock, "fail RFID_ISO15693Inventory\n", write},
      {cardBlock, "fail RFID_ReadMifareOneBlock\n", read},
      {cardBlock, "fail RFID_OpenCard\n", read},
      {cardBlock, "key 000000000000\n", read},
      {kCard + "block 1 3132\n", "", read},
      {cardBlock, "fail RFID_WriteMifareOneBlock\n", write},
      {cardBlock, "fail RFID_OpenCard\n", write},
      {tagBlock, "fail RFID_ISO15693Inventory\nfail RFID_OpenCard\n", detect},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field + c.afterDetect);
    WriteField(c.field);
    RfidReader reader;
    // These fields have further lines after the tag's own, so the kind is told by the beginning of
    // the text; rfind from position 0 matches only there.
    Detect(reader, c.field.rfind(kTag, 0) == 0 ? kRfidIso15693 : kRfidIso14443A);
    // The failing lines are added only now, since several of them would already have stopped the
    // detection.
    WriteField(c.field + c.afterDetect);
    EXPECT_EQ(c.operation(reader), 0);
    // The calls without their results: with the power on refused, the
    // antenna is refused too.
    Calls calls;
    // "RFID_PowerOn() = 0" becomes "RFID_PowerOn()", so a refused call compares equal to one that
    // worked.
    for (const std::string& call : TakeCalls()) calls.push_back(call.substr(0, call.find(" = ")));
    // Four calls are the least that keep the first two and the last two from overlapping, and the
    // iterators below need them to exist.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + 2),
              (Calls{"RFID_PowerOn()", "RFID_AntennaPowerControl(1)"}));
    EXPECT_EQ(Calls(calls.end() - 2, calls.end()),
              (Calls{"RFID_AntennaPowerControl(0)", "RFID_PowerOff()"}));
    // One power-on and one power-off mean that repeated attempts, such as the passes of a failing
    // detect, share a single bracket.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "RFID_PowerOn()"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "RFID_PowerOff()"), 1);
  }
}

TEST_F(RfidReaderTest, ReadsAndWritesNothingBeforeACardWasFound) {
  WriteField(kTag + "block 20 30303132\n");
  // The tag in the field has a readable number, so each 0 below comes from the reader's own state:
  // first no library is loaded, then one is loaded but no card has been found.
  RfidReader reader;
  Geo_string number;
  EXPECT_EQ(reader.ReadUserNumber(number), 0);
  reader.Load();
  EXPECT_EQ(reader.ReadUserNumber(number), 0);
  EXPECT_EQ(reader.WriteUserNumber(L"12"), 0);
  EXPECT_EQ(number, L"");
  // Loading the library makes no call to it either.
  EXPECT_EQ(TakeCalls(), Calls());
}

TEST_F(RfidReaderTest, NoCardMakesFivePassesAndKeepsTheLastCard) {
  WriteField(kCard + "block 1 31320000000000000000000000000000\n");
  RfidReader reader;
  Detect(reader, kRfidIso14443A);
  // An empty field holds no tag at all.
  WriteField("");
  // Both outputs start with values that can be recognised afterwards, to show that a failed detect
  // leaves them alone.
  Geo_string uid = L"earlier";
  int type = 7;
  EXPECT_EQ(reader.DetectCard(uid, type), 0);
  EXPECT_EQ(uid, L"earlier");
  EXPECT_EQ(type, 7);
  // Each pass tries both kinds, and a card that failed to open is still closed. All five passes
  // lie inside one power bracket.
  Calls passes;
  for (int pass = 0; pass < 5; ++pass)
    passes.insert(passes.end(),
                  {"RFID_WorkingType(0) = 0", "RFID_ISO15693Inventory(40, 0) = 1",
                   "RFID_WorkingType(1) = 0", "RFID_OpenCard() = 1", "RFID_CloseCard() = 0"});
  EXPECT_EQ(TakeCalls(), Bracketed(passes));

  // Reads still go to a card of the kind found last.
  WriteField(kCard + "block 1 31320000000000000000000000000000\n");
  // No new detect runs here: the failed one did not make the reader forget that it last found a
  // card.
  Geo_string number;
  EXPECT_EQ(reader.ReadUserNumber(number), 1);
  EXPECT_EQ(number, L"12");
}

TEST_F(RfidReaderTest, AUidThatIsNoEvenRunOfHexadecimalDigitsIsNoCard) {
  // Two digits make one byte of the number, so an odd count cannot be a whole one. The shorter
  // fields are either odd, as "ABC" and "1A2B3" are, or even with a character that is no digit,
  // such as G, X or the dash.
  const std::string longUid(300, 'A');  // cut at the buffer's last character: odd
  for (const std::string& field :
       {std::string("tag 15693 ABC\n"), std::string("tag 15693 12G4\n"),
        std::string("tag 14443A 1A2B3\n"), std::string("tag 14443A 1A2B3X\n"),
        std::string("tag 14443A 1A-2B3C\n"), "tag 15693 " + longUid + "\n"}) {
    SCOPED_TRACE(field);
    WriteField(field);
    RfidReader reader;
    reader.Load();
    Geo_string uid;
    int type = kRfidNoCard;
    // A malformed number counts as no card: the type stays as it was, and the read below is
    // refused because the reader has not taken over the kind.
    EXPECT_EQ(reader.DetectCard(uid, type), 0);
    EXPECT_EQ(type, kRfidNoCard);
    Geo_string number;
    EXPECT_EQ(reader.ReadUserNumber(number), 0);
  }
}

TEST_F(RfidReaderTest, TheCardKeyComesFromTheRegistry) {
  // Nothing is in the registry yet, so this is the key used by default.
  EXPECT_EQ(RfidReader::ReadCardKey(), L"FFFFFFFFFFFF");
  // A value counts only if it is exactly 12 hexadecimal digits, and it is returned in capitals.
  // With 11 or 14 digits, a G, or a space in place of the first digit, the default is used. The
  // key is looked up on each call, so a new value takes effect at once.
  const struct {
    const wchar_t* value;
    const wchar_t* key;
  } cases[] = {
      {L"a0a1a2a3a4a5", L"A0A1A2A3A4A5"},   {L"A0A1A2A3A4A", L"FFFFFFFFFFFF"},
      {L"A0A1A2A3A4A5A6", L"FFFFFFFFFFFF"}, {L"G0A1A2A3A4A5", L"FFFFFFFFFFFF"},
      {L" A0A1A2A3A4A", L"FFFFFFFFFFFF"},   {L"", L"FFFFFFFFFFFF"},
  };
  for (const auto& c : cases) {
    SetRegistryText(L"MifareKey", c.value);
    EXPECT_EQ(RfidReader::ReadCardKey(), c.key);
  }

  // The calls carry it, and it opens a card of that key.
  SetRegistryText(L"MifareKey", L"a0a1a2a3a4a5");
  WriteField(kCard + "key A0A1A2A3A4A5\nblock 1 31320000000000000000000000000000\n");
  RfidReader reader;
  Detect(reader, kRfidIso14443A);
  Geo_string number;
  EXPECT_EQ(reader.ReadUserNumber(number), 1);
  EXPECT_EQ(number, L"12");
  EXPECT_EQ(reader.WriteUserNumber(L"34"), 1);
  const Calls calls = TakeCalls();
  // The read makes eight calls: two to power up, the working type, the opening, the block read at
  // index 4, the closing, and two to power down.
  EXPECT_EQ(calls[4], "RFID_ReadMifareOneBlock(1, 1, A0A1A2A3A4A5) = 0");
  // The write starts at index 8 with the same four calls before its block, which puts it at 12. 33
  // 34 is "34", followed by zero bytes up to 16.
  EXPECT_EQ(calls[12],
            "RFID_WriteMifareOneBlock(0, 1, A0A1A2A3A4A5, 33340000000000000000000000000000) = 0");
}

TEST_F(RfidReaderTest, AMissingLibraryOrFunctionMakesNoCall) {
  WriteField(kTag + "block 20 30303132\n");
  for (Library library : {Library::None, Library::WithoutPowerOff}) {
    SCOPED_TRACE(library == Library::None ? "no library" : "no RFID_PowerOff");
    Install(library);
    RfidReader reader;
    // Load returns 1 even when there is no library, so its result cannot tell whether one is
    // there; IsLoaded does. A library that lacks a function still counts as loaded, yet every
    // operation on it is refused.
    EXPECT_EQ(reader.Load(), 1);
    EXPECT_EQ(reader.IsLoaded(), library != Library::None);
    Geo_string uid;
    int type = kRfidNoCard;
    EXPECT_EQ(reader.DetectCard(uid, type), 0);
    Geo_string number;
    EXPECT_EQ(reader.ReadUserNumber(number), 0);
    EXPECT_EQ(reader.WriteUserNumber(L"12"), 0);
    EXPECT_EQ(type, kRfidNoCard);
    EXPECT_EQ(TakeCalls(), Calls());
  }
}

TEST_F(RfidReaderTest, LoadingTwiceKeepsOneLibrary) {
  const std::string path = Geo_PathToNative(Geo_GetProgramFolder() + L"/libJuno3ERFID.so");
  {
    RfidReader reader;
    EXPECT_EQ(reader.Load(), 1);
    EXPECT_EQ(reader.Load(), 1);
    // RTLD_NOLOAD loads nothing: it returns a handle only if the library is already in the
    // process. That handle is one more reference, so it must be closed again or the check after
    // the block would find the library still loaded.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    dlclose(handle);
  }
  // dlopen counts references, so a second Load that opened the library again without a matching
  // close would keep it in the process after the reader is gone.
  EXPECT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

std::set<std::string> Exports(const char* library) {
  // nm lists the symbols that the shared object offers to programs loading it.
  const ombrix_test::ProgramRun run =
      ombrix_test::RunProgram({"nm", "-D", "--defined-only", library});
  EXPECT_EQ(run.status, 0) << run.errors;
  // The linker's own marks of a shared object are not the library's.
  const std::set<std::string> linkerMarks = {"_init", "_fini", "__bss_start", "_edata", "_end"};
  std::set<std::string> names;
  std::istringstream lines(run.output);
  // Each line has three words: address, type and name. Undefined symbols would have no address and
  // shift the words that follow, which is why only defined ones are asked for. The loop ends at
  // the first incomplete group.
  for (std::string address, type, name; lines >> address >> type >> name;)
    if (!linkerMarks.count(name)) names.insert(name);
  return names;
}

TEST(RfidLibrary, ExportsTheReadersFunctionsAndNothingElse) {
  const std::set<std::string> functions = {"RFID_PowerOn",
                                           "RFID_PowerOff",
                                           "RFID_OpenReader",
                                           "RFID_AntennaPowerControl",
                                           "RFID_14443BSelect",
                                           "RFID_CloseCard",
                                           "RFID_CloseReader",
                                           "RFID_FWVersion",
                                           "RFID_GetAPIVersionString",
                                           "RFID_ISO15693Inventory",
                                           "RFID_ISO15693LockAfi",
                                           "RFID_ISO15693LockBlock",
                                           "RFID_ISO15693LockDsfid",
                                           "RFID_ISO15693Read",
                                           "RFID_ISO15693Reset2Ready",
                                           "RFID_ISO15693Select",
                                           "RFID_ISO15693StayQuiet",
                                           "RFID_ISO15693Write",
                                           "RFID_ISO15693WriteAfi",
                                           "RFID_ISO15693WriteDsfid",
                                           "RFID_OpenCard",
                                           "RFID_ReadMifareOneBlock",
                                           "RFID_ReadUltraLightBlock",
                                           "RFID_SRIX4KChipID",
                                           "RFID_SRIX4KReadBlock",
                                           "RFID_SRIX4KWriteBlock",
                                           "RFID_WorkingType",
                                           "RFID_WriteMifareOneBlock",
                                           "RFID_WriteUltraLightBlock"};
  // A set drops duplicates silently, so the count catches a name entered twice in the list above.
  ASSERT_EQ(functions.size(), 29u);
  // The sets must be equal, so a helper exported by accident fails the test just as a missing
  // function does.
  EXPECT_EQ(Exports(RFID_LIBRARY_PATH), functions);
  std::set<std::string> lacking = functions;
  // The second library differs by this one name only, so the refusals seen with it elsewhere are
  // due to the missing RFID_PowerOff.
  lacking.erase("RFID_PowerOff");
  EXPECT_EQ(Exports(RFID_LIBRARY_WITHOUT_POWER_OFF_PATH), lacking);
}

}  // namespace
