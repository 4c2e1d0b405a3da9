#pragma once
// The program's list look. Dialogs that style their lists themselves use
// the same values with their own row height.

#include "gdi/gdi_types.h"

constexpr COLORREF g_clrListBack = 0x00F5F5F5;      // RGB(245, 245, 245)
constexpr COLORREF g_clrListSelected = 0x00B4B5B5;  // RGB(181, 181, 180)
constexpr COLORREF g_clrListHeader = 0x0061DBFF;    // RGB(255, 219, 97)
constexpr COLORREF g_clrListText = 0;
