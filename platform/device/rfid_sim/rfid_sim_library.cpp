// The simulated RFID reader library, built as libJuno3ERFID.so: a reader
// with its power, antenna and working type, over the field of tags the
// scenario file describes (rfid_field.cpp). Without a scenario there is no
// tag. Every call is appended to "<scenario>.log" as
//   RFID_Name(argument, ...) = result
// with the texts and numbers handed in (buffers the library writes into
// are not shown), so tests can check what the program asked and in which
// order. The log shows the keys the program hands in: it is a test device's.

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <initializer_list>
#include <string>

#include "geo_env_setting.h"
#include "rfid_field.h"
#include "rfid_library.h"

namespace {

// A refused call gives the same result for a missing step, a wrong key, a bad argument or a
// failure set by the scenario, so only the log's arguments help tell them apart.
constexpr int kDone = 0;
constexpr int kRefused = 1;

// The reader's state between calls. Power has to come first; antenna and working type can then be
// set in either order, and a card can be opened only once all three are in place.
struct Reader {
  bool powered = false;
  bool antenna = false;
  // -1 stands for no type chosen yet; it equals neither 0 nor 1, so Ready refuses until
  // RFID_WorkingType has succeeded.
  int workingType = -1;
  bool cardOpen = false;
};

Reader g_reader;

// Asked afresh by each call. An empty answer means no tag in the field and no log either.
std::string Scenario() { return Geo_GetEnvSetting("OMBRIX_RFID_SIM"); }

// The program's texts are hexadecimal digits; anything else shows as '?'.
std::string Narrow(const wchar_t* text) {
  // A null argument still has to show in the log, so it becomes a text of its own. The calls check
  // for null themselves before they use a narrowed text as a block name or as data.
  if (!text) return "(null)";
  std::string narrow;
  for (; *text; ++text) narrow += *text > 0x20 && *text < 0x7F ? static_cast<char>(*text) : '?';
  return narrow;
}

// Writes at most RFID_TEXT_CHARS wide characters, the terminator included, cutting a longer text.
// A null buffer is skipped, which lets RFID_OpenCard take a null second buffer.
void WriteText(wchar_t* buffer, const std::string& text) {
  if (!buffer) return;
  const std::size_t length = std::min(text.size(), RFID_TEXT_CHARS - 1);
  // Going through unsigned char keeps a byte above 0x7F from turning into a negative number on its
  // way to wchar_t.
  for (std::size_t i = 0; i < length; ++i) buffer[i] = static_cast<unsigned char>(text[i]);
  buffer[length] = L'\0';
}

// Compares without regard to case, and both texts must end together: "e004" matches "E004", while
// "E00" stops at i = 3 with one digit of the uid left and does not match.
bool SameHexText(const wchar_t* given, const std::string& uid) {
  if (!given) return false;
  std::size_t i = 0;
  for (; given[i] && i < uid.size(); ++i)
    if (std::towupper(given[i]) != std::towupper(static_cast<unsigned char>(uid[i]))) return false;
  return given[i] == L'\0' && i == uid.size();
}

// True for exactly as many hexadecimal digits as a block of that kind holds. A shorter text fails
// at its terminator, which is no digit, so nothing past its end is read; a longer one fails the
// last test. Null is caught inside the loop, which relies on BlockDigits being above zero.
bool IsBlockData(const wchar_t* data, RfidTagKind kind) {
  const std::size_t digits = BlockDigits(kind);
  for (std::size_t i = 0; i < digits; ++i)
    if (!data || !std::iswxdigit(data[i])) return false;
  return data[digits] == L'\0';
}

// One call: logged with its arguments and its result. A call the scenario
// makes fail does nothing.
class Call {
 public:
  // The scenario file is read again for each call, so a test can change tags or failures between
  // two calls, and a block stored by one call is found in the file by the next.
  Call(const char* name, std::string arguments = {})
      : m_name(name), m_arguments(std::move(arguments)), m_field(RfidField::Read(Scenario())) {}
  // The log line is written here because the result is known only after the work has run. The Call
  // is a temporary in each function below, so it is destroyed, and the line appended, before the
  // caller gets the result back.
  ~Call() {
    const std::string scenario = Scenario();
    if (scenario.empty()) return;
    std::ofstream(scenario + ".log", std::ios::app)
        << m_name << '(' << m_arguments << ") = " << m_result << '\n';
  }

  // Runs `work` (which answers the result) unless the scenario fails the call.
  template <typename Work>
  int operator()(Work work) {
    // A call made to fail skips `work` altogether, so the reader's state stays as it was: a failed
    // RFID_PowerOn leaves the reader off, and the antenna call after it is refused as well.
    m_result = m_field.Fails(m_name) ? kRefused : work(m_field);
    return m_result;
  }

 private:
  const char* m_name;
  std::string m_arguments;
  RfidField m_field;
  int m_result = kRefused;
};

// Working type 0 serves the ISO 15693 calls and type 1 the ISO 14443A ones, so a program must
// switch type before it turns to the other kind of tag.
bool Ready(int workingType) {
  return g_reader.powered && g_reader.antenna && g_reader.workingType == workingType;
}

// Still goes through Call, so the attempt shows in the log, as in "RFID_FWVersion() = 1", though
// without the arguments. The buffers handed in stay untouched.
int Unsupported(const char* name) {
  return Call(name)([](RfidField&) { return kRefused; });
}

std::string Texts(std::initializer_list<const wchar_t*> texts) {
  std::string joined;
  for (const wchar_t* text : texts) joined += (joined.empty() ? "" : ", ") + Narrow(text);
  return joined;
}

}  // namespace

extern "C" int RFID_PowerOn() {
  return Call("RFID_PowerOn")([](RfidField&) {
    g_reader.powered = true;
    return kDone;
  });
}

extern "C" int RFID_PowerOff() {
  return Call("RFID_PowerOff")([](RfidField&) {
    // Back to the initial state in one step: after the next power-on, antenna and working type
    // must both be set again.
    g_reader = Reader{};
    return kDone;
  });
}

extern "C" int RFID_AntennaPowerControl(int on) {
  return Call("RFID_AntennaPowerControl", std::to_string(on))([on](RfidField&) {
    if (!g_reader.powered || (on != 0 && on != 1)) return kRefused;
    g_reader.antenna = on == 1;
    // Switching the antenna, even on when it is on already, closes the card, so it must be opened
    // again before its blocks can be reached.
    g_reader.cardOpen = false;
    return kDone;
  });
}

extern "C" int RFID_WorkingType(int type) {
  return Call("RFID_WorkingType", std::to_string(type))([type](RfidField&) {
    if (!g_reader.powered || (type != 0 && type != 1)) return kRefused;
    g_reader.workingType = type;
    g_reader.cardOpen = false;
    return kDone;
  });
}

// The flags and the AFI are only logged; they do not narrow the search. The answer is the first
// ISO 15693 tag of the scenario, with its uid in the letter case the file uses.
extern "C" int RFID_ISO15693Inventory(const wchar_t* flags, const wchar_t* afi, wchar_t* uid) {
  return Call("RFID_ISO15693Inventory", Texts({flags, afi}))([uid](RfidField& field) {
    const std::optional<RfidField::Tag> tag = field.First(RfidTagKind::Iso15693);
    if (!Ready(0) || !tag || !uid) return kRefused;
    WriteText(uid, tag->uid);
    return kDone;
  });
}

// The uid must be that of the first ISO 15693 tag, the one the inventory answers; a second tag of
// that kind cannot be addressed. `extra` is only logged.
extern "C" int RFID_ISO15693Read(const wchar_t* block, const wchar_t* uid, const wchar_t* extra,
                                 wchar_t* data) {
  return Call("RFID_ISO15693Read", Texts({block, uid, extra}))([=](RfidField& field) {
    const std::optional<RfidField::Tag> tag = field.First(RfidTagKind::Iso15693);
    if (!Ready(0) || !tag || !SameHexText(uid, tag->uid) || !block || !data) return kRefused;
    WriteText(data, field.Block(*tag, Narrow(block)));
    return kDone;
  });
}

// Has the same conditions as the read, and the data must also fill the block exactly. They are all
// checked before WriteBlock, so a refused write leaves the scenario file alone.
extern "C" int RFID_ISO15693Write(const wchar_t* block, const wchar_t* uid, const wchar_t* extra,
                                  const wchar_t* data) {
  return Call("RFID_ISO15693Write", Texts({block, uid, extra, data}))([=](RfidField& field) {
    const std::optional<RfidField::Tag> tag = field.First(RfidTagKind::Iso15693);
    if (!Ready(0) || !tag || !SameHexText(uid, tag->uid) || !block ||
        !IsBlockData(data, RfidTagKind::Iso15693))
      return kRefused;
    field.WriteBlock(*tag, Narrow(block), Narrow(data));
    return kDone;
  });
}

// Sets the flag that UnlockedCard asks for, so this must succeed before a block of the card is
// read or written. The second buffer gets an empty text.
extern "C" int RFID_OpenCard(wchar_t* uid, wchar_t* other) {
  return Call("RFID_OpenCard")([=](RfidField& field) {
    const std::optional<RfidField::Tag> card = field.First(RfidTagKind::Iso14443A);
    if (!Ready(1) || !card || !uid) return kRefused;
    WriteText(uid, card->uid);
    WriteText(other, "");
    g_reader.cardOpen = true;
    return kDone;
  });
}

// Succeeds whether or not a card is open or the reader has power.
extern "C" int RFID_CloseCard() {
  return Call("RFID_CloseCard")([](RfidField&) {
    g_reader.cardOpen = false;
    return kDone;
  });
}

namespace {

// The open card, when `key` opens its blocks.
std::optional<RfidField::Tag> UnlockedCard(const RfidField& field, const wchar_t* key) {
  const std::optional<RfidField::Tag> card = field.First(RfidTagKind::Iso14443A);
  // The card is looked up again and not remembered from RFID_OpenCard: if the scenario has lost it
  // since, the call is refused even though cardOpen is still set.
  if (!Ready(1) || !g_reader.cardOpen || !card || !SameHexText(key, card->key)) return std::nullopt;
  return card;
}

}  // namespace

// The key kind is only logged: a card has one key here, and it opens the blocks whichever kind is
// named.
extern "C" int RFID_ReadMifareOneBlock(int keyKind, const wchar_t* block, const wchar_t* key,
                                       wchar_t* data) {
  const std::string arguments = std::to_string(keyKind) + ", " + Texts({block, key});
  return Call("RFID_ReadMifareOneBlock", arguments)([=](RfidField& field) {
    const std::optional<RfidField::Tag> card = UnlockedCard(field, key);
    if (!card || !block || !data) return kRefused;
    WriteText(data, field.Block(*card, Narrow(block)));
    return kDone;
  });
}

extern "C" int RFID_WriteMifareOneBlock(int keyKind, const wchar_t* block, const wchar_t* key,
                                        const wchar_t* data) {
  const std::string arguments = std::to_string(keyKind) + ", " + Texts({block, key, data});
  return Call("RFID_WriteMifareOneBlock", arguments)([=](RfidField& field) {
    const std::optional<RfidField::Tag> card = UnlockedCard(field, key);
    // The length asked for is that of an ISO 14443A block, which BlockDigits gives separately from
    // the ISO 15693 one.
    if (!card || !block || !IsBlockData(data, RfidTagKind::Iso14443A)) return kRefused;
    field.WriteBlock(*card, Narrow(block), Narrow(data));
    return kDone;
  });
}

// What the program binds and never calls: the simulated reader has none of it.
extern "C" int RFID_OpenReader() { return Unsupported("RFID_OpenReader"); }
extern "C" int RFID_CloseReader() { return Unsupported("RFID_CloseReader"); }
extern "C" int RFID_14443BSelect(wchar_t*) { return Unsupported("RFID_14443BSelect"); }
extern "C" int RFID_FWVersion(wchar_t*) { return Unsupported("RFID_FWVersion"); }
extern "C" int RFID_GetAPIVersionString(wchar_t*) {
  return Unsupported("RFID_GetAPIVersionString");
}
extern "C" int RFID_ISO15693LockAfi(const wchar_t*) { return Unsupported("RFID_ISO15693LockAfi"); }
extern "C" int RFID_ISO15693LockBlock(const wchar_t*, const wchar_t*) {
  return Unsupported("RFID_ISO15693LockBlock");
}
extern "C" int RFID_ISO15693LockDsfid(const wchar_t*) {
  return Unsupported("RFID_ISO15693LockDsfid");
}
extern "C" int RFID_ISO15693Reset2Ready(const wchar_t*) {
  return Unsupported("RFID_ISO15693Reset2Ready");
}
extern "C" int RFID_ISO15693Select(const wchar_t*) { return Unsupported("RFID_ISO15693Select"); }
extern "C" int RFID_ISO15693StayQuiet(const wchar_t*) {
  return Unsupported("RFID_ISO15693StayQuiet");
}
extern "C" int RFID_ISO15693WriteAfi(const wchar_t*, const wchar_t*) {
  return Unsupported("RFID_ISO15693WriteAfi");
}
extern "C" int RFID_ISO15693WriteDsfid(const wchar_t*, const wchar_t*) {
  return Unsupported("RFID_ISO15693WriteDsfid");
}
extern "C" int RFID_ReadUltraLightBlock(const wchar_t*, wchar_t*) {
  return Unsupported("RFID_ReadUltraLightBlock");
}
extern "C" int RFID_SRIX4KChipID(wchar_t*) { return Unsupported("RFID_SRIX4KChipID"); }
extern "C" int RFID_SRIX4KReadBlock(const wchar_t*, wchar_t*) {
  return Unsupported("RFID_SRIX4KReadBlock");
}
extern "C" int RFID_SRIX4KWriteBlock(const wchar_t*, const wchar_t*) {
  return Unsupported("RFID_SRIX4KWriteBlock");
}
extern "C" int RFID_WriteUltraLightBlock(const wchar_t*, const wchar_t*) {
  return Unsupported("RFID_WriteUltraLightBlock");
}
