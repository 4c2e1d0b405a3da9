#pragma once
// The platform list view's column formats, styles and the record of its
// label-edit notifications, shared by the program's lists.

#include "gdi/gdi_types.h"
#include "win/window_handle.h"

// Column formats.
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;
// List styles.
constexpr DWORD LVS_EDITLABELS = 0x200;
// Extended list styles.
constexpr DWORD LVS_EX_GRIDLINES = 0x1;
constexpr DWORD LVS_EX_SUBITEMIMAGES = 0x2;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x20;
constexpr DWORD LVS_EX_DOUBLEBUFFER = 0x10000;

// The notification a cell editor sends its list when an edit ends
// (WM_NOTIFY, lParam the record's address).
constexpr UINT LVN_ENDLABELEDIT = 0xFFFFFF50;  // LVN_FIRST - 176
constexpr UINT LVIF_TEXT = 0x1;

struct NMHDR {
  HWND hwndFrom;  // the list
  UINT idFrom;    // the list's control id
  UINT code;      // LVN_...
};

struct LVITEM {
  UINT mask;               // LVIF_...
  int iItem;               // row
  int iSubItem;            // column
  const wchar_t* pszText;  // the text, valid during the call
  int cchTextMax;          // its length in characters
};

struct NMLVDISPINFO {
  NMHDR hdr;
  LVITEM item;
};
