#pragma once
// The bold message that stands over a disabled page of the coordinate-system
// dialog and says why the page is disabled.

class QLabel;

// A bold 26-pixel "Arial", wrapped and centred, as readable as an enabled
// text although its page is disabled; hidden until needed.
void SetUpPageMessage(QLabel& message);
