#pragma once
// Text helpers shared by the engine: conversions between its three text
// forms (wide for names and paths, narrow ANSI code page for stored texts
// and attribute values, UTF-8 for SQLite), trimming, lines, numbers and
// the directory part of a path. Every helper works on the caller's data
// only: no shared buffers, so any thread may call them.

#include <string>
#include <vector>

namespace korvath_map {

std::wstring AnsiToWide(const std::string& text);
std::string WideToAnsi(const std::wstring& text);
// Results in a malloc'ed buffer that the caller frees with free(); the
// count includes the terminator; 0 (and nothing allocated) on failure.
int AnsiToWideAlloc(const char* text, wchar_t** out);
int WideToAnsiAlloc(const wchar_t* text, char** out);
std::string AnsiToUtf8String(const std::string& text);
std::string Utf8ToAnsiString(const char* text);

// atoi and atof rules under every locale (geo_number_text.h).
int TextToInt(const std::string& text);
double TextToDouble(const std::string& text);
std::string IntToText(int value);
std::string DoubleToText(double value);  // as "%f": six decimals, every digit

// Only the space character counts, not tabs or other blanks.
std::wstring TrimLeftSpaces(const std::wstring& text);
std::wstring TrimRightSpaces(const std::wstring& text);
std::wstring TrimSpaces(const std::wstring& text);
// Drops one CR or LF at the start, then one at the end.
std::wstring TrimLineEnds(const std::wstring& text);

// Lines cut at each LF, each without its line ends; a trailing LF adds no
// empty line, two LFs in a row give an empty one. `lines` is cleared first.
void SplitLines(const std::wstring& text, std::vector<std::wstring>& lines);
void SplitLinesAnsi(const std::string& text, std::vector<std::wstring>& lines);
// SplitLines on bytes, without a conversion: for UTF-8 and for ANSI text
// the engine converted itself, in which a CR or LF byte is always that
// character.
void SplitLinesNarrow(const std::string& text, std::vector<std::string>& lines);
// 1 and the index-th line, or 0 with `line` unchanged.
int GetLineW(const std::vector<std::wstring>& lines, unsigned index, std::wstring& line);
// As GetLineW, in the ANSI code page; `line` becomes empty when there is none.
int GetLineAnsi(const std::vector<std::wstring>& lines, unsigned index, std::string& line);

int FindCharW(const wchar_t* text, wchar_t c);  // first index, -1 when absent
int FindLastChar(const char* text, char c);     // last index, -1 when absent

// Everything before the last separator ('\' as written on the handheld, or
// '/'); empty when there is none. Characters, not bytes, are searched.
std::string DirectoryPart(const std::string& path);
std::wstring DirectoryPartW(const std::wstring& path);

// The directory last given to set_EngineWorkspace (empty until then). The
// engine keeps it for the host and reads it nowhere itself.
std::wstring GetEngineWorkspace();
void SetEngineWorkspace(const std::wstring& directory);

}  // namespace korvath_map
