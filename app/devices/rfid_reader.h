#pragma once
// The handheld's RFID reader, through its library "Juno3ERFID.dll"
// (rfid_library.h): finds an ISO 15693 tag or an ISO 14443A card, and reads
// and writes the user number stored on it (rfid_user_number.h). The map
// view keeps one for its RFID command, which the tag dialog uses too.
//   RfidReader reader;
//   reader.Load();
//   Geo_string uid; int type = kRfidNoCard;
//   if (reader.DetectCard(uid, type)) reader.ReadUserNumber(number);
//
// Every operation powers the reader up (RFID_PowerOn, antenna on) and down
// again (antenna off, RFID_PowerOff) around its calls, on every path; an
// operation whose functions the library does not all have makes no call.
// Replies are checked: a UID that is not an even run of hexadecimal digits,
// or a block that is not one or is shorter than its block, fails the call.
// UI thread.

#include <cstdint>

#include "devices/rfid_user_number.h"
#include "geo_string.h"
#include "platform_dll.h"
#include "rfid_library.h"

class RfidReader {
 public:
  RfidReader();  // not loaded; the card key from the program's settings
  ~RfidReader();
  RfidReader(const RfidReader&) = delete;
  RfidReader& operator=(const RfidReader&) = delete;

  // Loads the library and binds its functions by name, once: a loaded
  // reader keeps its library. 1.
  int Load();
  bool IsLoaded() const { return m_loaded != 0; }

  // Looks for a tag, up to m_attempts times: 1 with its UID and card type
  // when one answers; 0, the card type and id as they were, when none does.
  int DetectCard(Geo_string& hardwareNumber, int& cardType);
  // The user number of a tag of the last type found: 1 when every call
  // succeeded and it is not empty. 0 without a call before any card was
  // found.
  int ReadUserNumber(Geo_string& number);
  // Stores `number` on a tag of the last type found: 1 when written. 0
  // without a call before any card was found or for a number the tag
  // cannot keep unchanged.
  int WriteUserNumber(const Geo_string& number);

  // The MIFARE Classic key of block access: text value "MifareKey" of the
  // program's registry key when it is twelve hexadecimal digits, else the
  // cards' factory-default key.
  static Geo_string ReadCardKey();

 private:
  // The library's functions, in the order they are bound.
  struct Functions {
    decltype(&RFID_PowerOn) PowerOn = nullptr;
    decltype(&RFID_PowerOff) PowerOff = nullptr;
    decltype(&RFID_OpenReader) OpenReader = nullptr;
    decltype(&RFID_AntennaPowerControl) AntennaPowerControl = nullptr;
    decltype(&RFID_14443BSelect) Select14443B = nullptr;
    decltype(&RFID_CloseCard) CloseCard = nullptr;
    decltype(&RFID_CloseReader) CloseReader = nullptr;
    decltype(&RFID_FWVersion) FWVersion = nullptr;
    decltype(&RFID_GetAPIVersionString) GetAPIVersionString = nullptr;
    decltype(&RFID_ISO15693Inventory) ISO15693Inventory = nullptr;
    decltype(&RFID_ISO15693LockAfi) ISO15693LockAfi = nullptr;
    decltype(&RFID_ISO15693LockBlock) ISO15693LockBlock = nullptr;
    decltype(&RFID_ISO15693LockDsfid) ISO15693LockDsfid = nullptr;
    decltype(&RFID_ISO15693Read) ISO15693Read = nullptr;
    decltype(&RFID_ISO15693Reset2Ready) ISO15693Reset2Ready = nullptr;
    decltype(&RFID_ISO15693Select) ISO15693Select = nullptr;
    decltype(&RFID_ISO15693StayQuiet) ISO15693StayQuiet = nullptr;
    decltype(&RFID_ISO15693Write) ISO15693Write = nullptr;
    decltype(&RFID_ISO15693WriteAfi) ISO15693WriteAfi = nullptr;
    decltype(&RFID_ISO15693WriteDsfid) ISO15693WriteDsfid = nullptr;
    decltype(&RFID_OpenCard) OpenCard = nullptr;
    decltype(&RFID_ReadMifareOneBlock) ReadMifareOneBlock = nullptr;
    decltype(&RFID_ReadUltraLightBlock) ReadUltraLightBlock = nullptr;
    decltype(&RFID_SRIX4KChipID) SRIX4KChipID = nullptr;
    decltype(&RFID_SRIX4KReadBlock) SRIX4KReadBlock = nullptr;
    decltype(&RFID_SRIX4KWriteBlock) SRIX4KWriteBlock = nullptr;
    decltype(&RFID_WorkingType) WorkingType = nullptr;
    decltype(&RFID_WriteMifareOneBlock) WriteMifareOneBlock = nullptr;
    decltype(&RFID_WriteUltraLightBlock) WriteUltraLightBlock = nullptr;
  };
  class PowerBracket;

  void BindFunctions();
  // Whether the library has the power bracket's functions and `others`.
  template <typename... Function>
  bool Has(Function... others) const {
    return m_functions.PowerOn && m_functions.PowerOff && m_functions.AntennaPowerControl &&
           (... && (others != nullptr));
  }
  // Working type ISO 15693, and the UID of the tag the inventory finds.
  bool FindIso15693(Geo_string& uid);
  // Working type ISO 14443A, and the UID of the card opened within `tries`.
  bool OpenIso14443A(Geo_string& uid, int tries);
  int ReadIso15693(Geo_string& number);
  int ReadIso14443A(Geo_string& number);
  int WriteIso15693(const std::wstring& block);
  int WriteIso14443A(const std::wstring& block);

  Functions m_functions;
  HMODULE m_library = nullptr;  // null when loading failed
  std::uint8_t m_loaded = 0;
  Geo_string m_cardId;  // of the last card found; empty until then
  int m_cardType = kRfidNoCard;
  int m_attempts = 5;  // card searches and card openings
  Geo_string m_cardKey;
};
