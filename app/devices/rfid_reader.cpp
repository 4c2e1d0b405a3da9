/*
 * Drives an RFID reader through function pointers bound at run time from a library. Load fills the
 * pointer table, and each card operation first checks with Has that its functions are there, then
 * holds a PowerBracket while it makes its calls. DetectCard stores the UID and type of the card it
 * finds; ReadUserNumber and WriteUserNumber refuse to work until it has, then choose the ISO 15693
 * or ISO 14443A routine by that type. Since power is cut after each operation, those routines find
 * or open the card again before they touch a block.
 */
#include "devices/rfid_reader.h"

#include <algorithm>
#include <cwctype>
#include <optional>

#include "login/program_key.h"

namespace {

constexpr const wchar_t* kLibraryName = L"Juno3ERFID.dll";
// The MIFARE Classic cards' key as they leave the factory.
constexpr const wchar_t* kFactoryCardKey = L"FFFFFFFFFFFF";
// A MIFARE Classic key is six bytes, two digits each.
constexpr std::size_t kCardKeyDigits = 12;

constexpr int kSuccess = 0;
constexpr int kAntennaOn = 1;
constexpr int kAntennaOff = 0;
// The inventory's request flags and application family, and the block
// calls' third argument, as the reader takes them.
constexpr const wchar_t* kInventoryFlags = L"40";
constexpr const wchar_t* kAnyFamily = L"0";
constexpr const wchar_t* kBlockOption = L"0";
constexpr const wchar_t* kIso15693NumberBlock = L"20";
constexpr const wchar_t* kIso14443ANumberBlock = L"1";
// Which of a MIFARE card's keys the block calls use.
constexpr int kReadKeyKind = 1;
constexpr int kWriteKeyKind = 0;

// A text the library writes into: zeroed before the call, and ended at its
// last character whatever the library left there.
class ReplyBuffer {
 public:
  wchar_t* Get() { return m_text; }
  std::wstring Text() {
    // Without this a reply that fills the whole buffer would have no terminator, and building the
    // string would read past the array.
    m_text[RFID_TEXT_CHARS - 1] = L'\0';
    return m_text;
  }

 private:
  wchar_t m_text[RFID_TEXT_CHARS] = {};
};

// GetProcAddress gives null for a name the library lacks, and the slot keeps that null for Has to
// find. A missing function thus disables only the operations that ask for it.
template <typename Function>
void Bind(HMODULE library, const char* name, Function& slot) {
  slot = reinterpret_cast<Function>(GetProcAddress(library, name));
}

}  // namespace

// Switches the reader on for the length of a scope and off again in reverse order, so early
// returns power down too. It calls its four pointers untested, so Has must have succeeded before
// one is created. It holds only a reference to the function table and must not outlive the reader.
class RfidReader::PowerBracket {
 public:
  explicit PowerBracket(const Functions& functions) : m_functions(functions) {
    m_functions.PowerOn();
    m_functions.AntennaPowerControl(kAntennaOn);
  }
  ~PowerBracket() {
    m_functions.AntennaPowerControl(kAntennaOff);
    m_functions.PowerOff();
  }
  PowerBracket(const PowerBracket&) = delete;
  PowerBracket& operator=(const PowerBracket&) = delete;

 private:
  const Functions& m_functions;
};

// The key is read once, here; a changed setting takes effect only in a reader made later.
RfidReader::RfidReader() : m_cardKey(ReadCardKey()) {}

RfidReader::~RfidReader() {
  if (m_loaded) FreeLibrary(m_library);
}

Geo_string RfidReader::ReadCardKey() {
  Geo_string key = ReadProgramKeyText(L"MifareKey");
  // The length needs its own test because IsHexBytesText accepts any even run: "AB12" is valid
  // hexadecimal but no key, and gives the factory key.
  if (key.size() != kCardKeyDigits || !IsHexBytesText(key)) return kFactoryCardKey;
  std::transform(key.begin(), key.end(), key.begin(), [](wchar_t c) { return std::towupper(c); });
  return key;
}

// The result is 1 even when the library could not be loaded; IsLoaded tells the difference. After
// a failure m_loaded stays 0, so a later call tries again.
int RfidReader::Load() {
  if (m_loaded) return 1;
  m_library = LoadLibrary(kLibraryName);
  m_loaded = m_library != nullptr;
  if (m_loaded) BindFunctions();
  return 1;
}

void RfidReader::BindFunctions() {
  Functions& f = m_functions;
  Bind(m_library, "RFID_PowerOn", f.PowerOn);
  Bind(m_library, "RFID_PowerOff", f.PowerOff);
  Bind(m_library, "RFID_OpenReader", f.OpenReader);
  Bind(m_library, "RFID_AntennaPowerControl", f.AntennaPowerControl);
  Bind(m_library, "RFID_14443BSelect", f.Select14443B);
  Bind(m_library, "RFID_CloseCard", f.CloseCard);
  Bind(m_library, "RFID_CloseReader", f.CloseReader);
  Bind(m_library, "RFID_FWVersion", f.FWVersion);
  Bind(m_library, "RFID_GetAPIVersionString", f.GetAPIVersionString);
  Bind(m_library, "RFID_ISO15693Inventory", f.ISO15693Inventory);
  Bind(m_library, "RFID_ISO15693LockAfi", f.ISO15693LockAfi);
  Bind(m_library, "RFID_ISO15693LockBlock", f.ISO15693LockBlock);
  Bind(m_library, "RFID_ISO15693LockDsfid", f.ISO15693LockDsfid);
  Bind(m_library, "RFID_ISO15693Read", f.ISO15693Read);
  Bind(m_library, "RFID_ISO15693Reset2Ready", f.ISO15693Reset2Ready);
  Bind(m_library, "RFID_ISO15693Select", f.ISO15693Select);
  Bind(m_library, "RFID_ISO15693StayQuiet", f.ISO15693StayQuiet);
  Bind(m_library, "RFID_ISO15693Write", f.ISO15693Write);
  Bind(m_library, "RFID_ISO15693WriteAfi", f.ISO15693WriteAfi);
  Bind(m_library, "RFID_ISO15693WriteDsfid", f.ISO15693WriteDsfid);
  Bind(m_library, "RFID_OpenCard", f.OpenCard);
  Bind(m_library, "RFID_ReadMifareOneBlock", f.ReadMifareOneBlock);
  Bind(m_library, "RFID_ReadUltraLightBlock", f.ReadUltraLightBlock);
  Bind(m_library, "RFID_SRIX4KChipID", f.SRIX4KChipID);
  Bind(m_library, "RFID_SRIX4KReadBlock", f.SRIX4KReadBlock);
  Bind(m_library, "RFID_SRIX4KWriteBlock", f.SRIX4KWriteBlock);
  Bind(m_library, "RFID_WorkingType", f.WorkingType);
  Bind(m_library, "RFID_WriteMifareOneBlock", f.WriteMifareOneBlock);
  Bind(m_library, "RFID_WriteUltraLightBlock", f.WriteUltraLightBlock);
  // The reader has always asked for this one twice; the library answers
  // the same entry.
  Bind(m_library, "RFID_OpenReader", f.OpenReader);
}

// The caller must hold a PowerBracket and have checked the functions used here. The working type
// is set first because the reader may have been left on the other card type by the previous
// search. On failure uid is left unchanged.
bool RfidReader::FindIso15693(Geo_string& uid) {
  m_functions.WorkingType(kRfidIso15693);
  ReplyBuffer reply;
  if (m_functions.ISO15693Inventory(kInventoryFlags, kAnyFamily, reply.Get()) != kSuccess)
    return false;
  const std::wstring text = reply.Text();
  if (!IsHexBytesText(text)) return false;
  uid = text;
  return true;
}

// Needs the same preparation by the caller as FindIso15693. The working type is set once, then
// each try starts with zeroed buffers so that nothing from a failed one remains. A successful call
// whose UID is not valid hexadecimal uses up a try like a failed one. The second text is required
// by the call but not used.
bool RfidReader::OpenIso14443A(Geo_string& uid, int tries) {
  m_functions.WorkingType(kRfidIso14443A);
  for (int attempt = 0; attempt < tries; ++attempt) {
    ReplyBuffer reply;
    ReplyBuffer other;
    if (m_functions.OpenCard(reply.Get(), other.Get()) != kSuccess) continue;
    const std::wstring text = reply.Text();
    if (!IsHexBytesText(text)) continue;
    uid = text;
    return true;
  }
  return false;
}

// Each pass tries ISO 15693 first and ISO 14443A only when that finds nothing, so with one of each
// in the field the ISO 15693 tag is normally reported. The opening gets a single try because the
// loop does the repeating: five passes make at most five inventories and five openings.
int RfidReader::DetectCard(Geo_string& hardwareNumber, int& cardType) {
  const Functions& f = m_functions;
  if (!m_loaded || !Has(f.WorkingType, f.ISO15693Inventory, f.OpenCard, f.CloseCard)) return 0;
  PowerBracket power(m_functions);
  for (int pass = 0; pass < m_attempts; ++pass) {
    Geo_string uid;
    int type = kRfidNoCard;
    if (FindIso15693(uid))
      type = kRfidIso15693;
    else if (OpenIso14443A(uid, 1))
      type = kRfidIso14443A;
    if (type != kRfidNoCard) {
      // The caller's values and the remembered ones are set together, and only on success, so a
      // failed search does not erase the last card.
      hardwareNumber = m_cardId = uid;
      cardType = m_cardType = type;
      return 1;
    }
    m_functions.CloseCard();
  }
  return 0;
}

int RfidReader::ReadUserNumber(Geo_string& number) {
  // The remembered UID serves only as a sign that a card was found; the routines below use the UID
  // of the tag that answers now.
  if (!m_loaded || m_cardId.empty() || m_cardType == kRfidNoCard) return 0;
  return m_cardType == kRfidIso15693 ? ReadIso15693(number) : ReadIso14443A(number);
}

int RfidReader::ReadIso15693(Geo_string& number) {
  const Functions& f = m_functions;
  if (!Has(f.WorkingType, f.ISO15693Inventory, f.ISO15693Read)) return 0;
  PowerBracket power(m_functions);
  Geo_string uid;
  // The block call needs the UID, so the inventory is run again. It is tried once here, while ISO
  // 14443A cards get m_attempts openings.
  if (!FindIso15693(uid)) return 0;
  ReplyBuffer block;
  if (f.ISO15693Read(kIso15693NumberBlock, uid.c_str(), kBlockOption, block.Get()) != kSuccess)
    return 0;
  const std::optional<Geo_string> stored = UserNumberFromBlock(block.Text(), kRfidIso15693);
  // A block that starts with a zero byte decodes to an empty number and counts as a failure, just
  // like an invalid reply. The caller's number is not touched in either case.
  if (!stored || stored->empty()) return 0;
  number = *stored;
  return 1;
}

int RfidReader::ReadIso14443A(Geo_string& number) {
  const Functions& f = m_functions;
  if (!Has(f.WorkingType, f.OpenCard, f.ReadMifareOneBlock, f.CloseCard)) return 0;
  PowerBracket power(m_functions);
  Geo_string uid;
  if (!OpenIso14443A(uid, m_attempts)) return 0;
  ReplyBuffer block;
  // The card has to be opened first, and the block is read with m_cardKey; a key the card does not
  // accept ends here with 0.
  if (f.ReadMifareOneBlock(kReadKeyKind, kIso14443ANumberBlock, m_cardKey.c_str(), block.Get()) !=
      kSuccess)
    return 0;
  f.CloseCard();
  const std::optional<Geo_string> stored = UserNumberFromBlock(block.Text(), kRfidIso14443A);
  if (!stored || stored->empty()) return 0;
  number = *stored;
  return 1;
}

int RfidReader::WriteUserNumber(const Geo_string& number) {
  if (!m_loaded || m_cardId.empty() || m_cardType == kRfidNoCard) return 0;
  // The block is built before the reader is powered, so a number that cannot be stored costs no
  // card access. An empty block is the sign of refusal.
  const std::wstring block = UserNumberBlock(number, m_cardType);
  if (block.empty()) return 0;
  return m_cardType == kRfidIso15693 ? WriteIso15693(block) : WriteIso14443A(block);
}

int RfidReader::WriteIso15693(const std::wstring& block) {
  const Functions& f = m_functions;
  if (!Has(f.WorkingType, f.ISO15693Inventory, f.ISO15693Write)) return 0;
  PowerBracket power(m_functions);
  Geo_string uid;
  if (!FindIso15693(uid)) return 0;
  // Turns the library's success code, which is 0, into this class's 1.
  return f.ISO15693Write(kIso15693NumberBlock, uid.c_str(), kBlockOption, block.c_str()) == kSuccess
             ? 1
             : 0;
}

int RfidReader::WriteIso14443A(const std::wstring& block) {
  const Functions& f = m_functions;
  if (!Has(f.WorkingType, f.OpenCard, f.WriteMifareOneBlock, f.CloseCard)) return 0;
  PowerBracket power(m_functions);
  Geo_string uid;
  if (!OpenIso14443A(uid, m_attempts)) return 0;
  if (f.WriteMifareOneBlock(kWriteKeyKind, kIso14443ANumberBlock, m_cardKey.c_str(),
                            block.c_str()) != kSuccess)
    return 0;
  // Reached only after a successful write; on the earlier returns the PowerBracket alone shuts the
  // reader down.
  f.CloseCard();
  return 1;
}
