#pragma once
// Message boxes asked for by code without a user interface of its own (the
// settings and their stores). The UI kit installs its message-box service
// here at start-up; until it does, and in programs without it, a box is
// only recorded (tests read the record) and answered with IDOK.
//
// The button, icon and answer numbers are the handheld's, so that both
// sides of the hook, and the callers, use one set.

#include <string>
#include <vector>

// Buttons (the low four bits of the type).
constexpr unsigned int MB_OK = 0x0;
constexpr unsigned int MB_OKCANCEL = 0x1;
constexpr unsigned int MB_YESNOCANCEL = 0x3;
constexpr unsigned int MB_YESNO = 0x4;
constexpr unsigned int MB_TYPEMASK = 0xF;
// Icons (the next four bits).
constexpr unsigned int MB_ICONHAND = 0x10;
constexpr unsigned int MB_ICONERROR = MB_ICONHAND;
constexpr unsigned int MB_ICONQUESTION = 0x20;
constexpr unsigned int MB_ICONEXCLAMATION = 0x30;
constexpr unsigned int MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr unsigned int MB_ICONINFORMATION = 0x40;
constexpr unsigned int MB_ICONMASK = 0xF0;
// Window placement.
constexpr unsigned int MB_SETFOREGROUND = 0x10000;
constexpr unsigned int MB_TOPMOST = 0x40000;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// One box as it was asked for.
struct Geo_MessageBoxRecord {
  std::wstring text;
  std::wstring caption;
  unsigned int type = MB_OK;
};

// A hook shows the box and answers with one of the ID values. Either text
// may be null.
using Geo_MessageBoxHook = int (*)(const wchar_t* text, const wchar_t* caption, unsigned int type);

// Installs `hook` (null: back to recording) and returns the one it
// replaces. Meant for start-up; calls from other threads see either hook.
Geo_MessageBoxHook Geo_SetMessageBoxHook(Geo_MessageBoxHook hook);

// Any thread. Through the installed hook, else recorded with the answer
// IDOK.
int Geo_MessageBox(const wchar_t* text, const wchar_t* caption, unsigned int type);

// The boxes recorded while no hook was installed, oldest first.
std::vector<Geo_MessageBoxRecord> Geo_RecordedMessages();
void Geo_ClearRecordedMessages();
