#pragma once
// The handheld's RFID reader library "Juno3ERFID.dll": the functions it
// exports, which the program binds by name after loading it (it never links
// against them). Every function answers 0 on success. Texts are wide strings
// of hexadecimal digits, two per byte; a buffer the library writes a text
// into holds RFID_TEXT_CHARS wide characters, terminator included.
//
// The program powers the reader up (RFID_PowerOn, then the antenna on) and
// down again around each operation, picks the tag kind with
// RFID_WorkingType (0 ISO 15693 vicinity tags, 1 ISO 14443A MIFARE Classic
// cards), finds the tag (RFID_ISO15693Inventory, RFID_OpenCard) and reads or
// writes one block of it. The other functions are bound with them and never
// called.

#include <cstddef>

inline constexpr std::size_t RFID_TEXT_CHARS = 260;

// Exported with default visibility from the library that defines them.
#pragma GCC visibility push(default)
extern "C" {

int RFID_PowerOn();
int RFID_PowerOff();
int RFID_OpenReader();
// 1 on, 0 off.
int RFID_AntennaPowerControl(int on);
int RFID_14443BSelect(wchar_t* uid);
// Ends the work with the card RFID_OpenCard found.
int RFID_CloseCard();
int RFID_CloseReader();
int RFID_FWVersion(wchar_t* version);
int RFID_GetAPIVersionString(wchar_t* version);
// The UID of an ISO 15693 tag in the field.
int RFID_ISO15693Inventory(const wchar_t* flags, const wchar_t* afi, wchar_t* uid);
int RFID_ISO15693LockAfi(const wchar_t* uid);
int RFID_ISO15693LockBlock(const wchar_t* block, const wchar_t* uid);
int RFID_ISO15693LockDsfid(const wchar_t* uid);
// Block `block` (a hexadecimal number) of the tag `uid`.
int RFID_ISO15693Read(const wchar_t* block, const wchar_t* uid, const wchar_t* extra,
                      wchar_t* data);
int RFID_ISO15693Reset2Ready(const wchar_t* uid);
int RFID_ISO15693Select(const wchar_t* uid);
int RFID_ISO15693StayQuiet(const wchar_t* uid);
int RFID_ISO15693Write(const wchar_t* block, const wchar_t* uid, const wchar_t* extra,
                       const wchar_t* data);
int RFID_ISO15693WriteAfi(const wchar_t* uid, const wchar_t* afi);
int RFID_ISO15693WriteDsfid(const wchar_t* uid, const wchar_t* dsfid);
// Finds an ISO 14443A card and opens it for block access: its UID, and a
// second text the program does not use.
int RFID_OpenCard(wchar_t* uid, wchar_t* other);
// Block `block` of the open card, with the access key `key` (twelve
// hexadecimal digits); `keyKind` tells the library which of the card's keys
// is meant.
int RFID_ReadMifareOneBlock(int keyKind, const wchar_t* block, const wchar_t* key, wchar_t* data);
int RFID_ReadUltraLightBlock(const wchar_t* block, wchar_t* data);
int RFID_SRIX4KChipID(wchar_t* id);
int RFID_SRIX4KReadBlock(const wchar_t* block, wchar_t* data);
int RFID_SRIX4KWriteBlock(const wchar_t* block, const wchar_t* data);
// 0 ISO 15693, 1 ISO 14443A.
int RFID_WorkingType(int type);
int RFID_WriteMifareOneBlock(int keyKind, const wchar_t* block, const wchar_t* key,
                             const wchar_t* data);
int RFID_WriteUltraLightBlock(const wchar_t* block, const wchar_t* data);

}  // extern "C"
#pragma GCC visibility pop
