#pragma once
// The library's log "logView.txt" in the program folder.

#include <string>

// Appends "[hh:mm:ss]  text" (UTC, as the handheld's system time) and CR LF,
// opening the file write-through for this one line; nothing is reported
// when it cannot be opened. Never given a password.
void WriteLog(const std::string& text);

// The text on the debugger output.
void DebugText(const std::string& text);
