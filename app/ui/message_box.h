#pragma once
// The message-box service: every box of the main program, and those the
// libraries without Qt ask for through the hook, is shown here.
//
// Called on the UI thread, a box is shown modally and answered. Called on
// any other thread, the box is posted to the UI thread and the caller gets
// IDOK at once without waiting: a waiting worker would deadlock when the
// UI thread joins it (closing the GNSS source does). Such a box has no
// owner.

#include <functional>
#include <vector>

#include "gdi/gdi_types.h"
#include "geo_message_box.h"

class QWidget;

// The caption of AfxMessageBox, and of boxes asked for without one.
inline constexpr const wchar_t* kProgramCaption = L"Ombrix";

// Buttons by the low bits of `type`: MB_OK, MB_OKCANCEL, MB_YESNOCANCEL,
// MB_YESNO (any other set shows OK), with the device's Chinese texts;
// the icon by MB_ICON...; MB_TOPMOST keeps the box above other windows.
// Answers IDOK, IDCANCEL, IDYES or IDNO. A null text shows nothing in the
// box; a null caption is kProgramCaption.
int MessageBox(QWidget* owner, const wchar_t* text, const wchar_t* caption, UINT type);
int AfxMessageBox(const wchar_t* text, UINT type = MB_OK);
// The same box asked once the events already waiting have been handled,
// for a question that arises inside a paint, which a modal box would enter
// again. `answered` then gets the answer on the UI thread. Neither happens
// when `owner` is gone by then.
void PostMessageBox(QWidget* owner, const wchar_t* text, const wchar_t* caption, UINT type,
                    std::function<void(int)> answered);

// Test mode. Boxes shown on the UI thread are recorded and answered from
// the queue; with the queue empty, an OK or OK/Cancel box answers IDOK and
// a Yes/No or Yes/No/Cancel box IDYES (the first button).
void QueueMessageBoxAnswer(int answer);
const std::vector<Geo_MessageBoxRecord>& ShownMessageBoxes();
void ClearMessageBoxScript();  // the queue and the record
