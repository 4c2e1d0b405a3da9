#pragma once
// Boxes that take typed text raise the soft input panel when the stylus
// taps them, so the keyboard is there whichever box the user starts in.

class QWidget;

// From now on a press on `box` raises the panel; the filter lives as long
// as the box.
void RaisePanelOnTap(QWidget* box);
