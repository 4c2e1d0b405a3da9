#pragma once
// Every window message number the program uses. The numbers cross threads
// and libraries (the NTRIP client posts to the main program's windows), so
// they keep the handheld program's values.

#include "win/window_handle.h"

// The platform's own messages.
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NOTIFY = 0x004E;  // lParam: the address of an NMHDR-led record
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;  // wParam: the timer's id
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_MOUSELAST = 0x020D;

// The first number free for a program's own messages.
constexpr UINT WM_USER = 0x0400;

// The NTRIP client's reports to the window that started it.
constexpr UINT NTRIP_MSG_TABLE_OK = 1424;
constexpr UINT NTRIP_MSG_TABLE_FAILED = 1425;
constexpr UINT NTRIP_MSG_STOPPED = 1426;
constexpr UINT NTRIP_MSG_CONNECTED = 1427;
constexpr UINT NTRIP_MSG_RECONNECTING = 1428;

// Point collection.
constexpr UINT WM_COLLECT_POSITION = 1525;
constexpr UINT WM_COLLECT_PROGRESS = 1526;

constexpr UINT WM_TRAY_NOTIFY = WM_USER + 101;

// The colour picker's reports to its parent.
constexpr UINT WM_COLOUR_CHANGED = WM_USER + 1001;
constexpr UINT WM_COLOUR_DROPDOWN = WM_USER + 1002;
constexpr UINT WM_COLOUR_CLOSEUP = WM_USER + 1003;
constexpr UINT WM_COLOUR_SELECT_OK = WM_USER + 1004;
constexpr UINT WM_COLOUR_SELECT_CANCEL = WM_USER + 1005;

// A button inside a list row was pressed.
constexpr UINT WM_LIST_ROW_BUTTON = 29690;

// The rich list's in-place editing.
constexpr UINT WM_RICHLIST_KEYMOVE = 33787;
constexpr UINT WM_RICHLIST_GETCHOICES = 33788;
constexpr UINT WM_RICHLIST_ENDEDIT = 33789;
constexpr UINT WM_RICHLIST_EDITOROPEN = 33790;

// A database combo box tells its parent the selected index (wParam) and its
// own tag (lParam).
constexpr UINT WM_DBCOMBO_SELECT = 0xFFFFFF;
