/*
 * Converts, trims, cuts and searches texts. Wide and ANSI forms change into each other through
 * Geo_string, while the UTF-8 pair hands a buffer converter to ConvertInto, which picks the buffer
 * and builds the result. Line handling is written once as templates for both character widths, and
 * SplitLinesAnsi widens its text before the cut. The workspace directory is the one value kept
 * between calls.
 */
#include "core/engine_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "geo_number_text.h"
#include "geo_path.h"
#include "geo_string.h"

namespace korvath_map {

namespace {

// Conversions of texts up to this many bytes run in a stack buffer.
constexpr size_t kStackText = 1024;

// Runs a buffer converter of the utility library with `size` bytes of room.
template <class Convert>
std::string ConvertInto(size_t size, Convert convert) {
  char stackBuffer[kStackText];
  std::vector<char> heapBuffer;
  char* buffer = stackBuffer;
  // Both buffers live until the return has copied the text out. The limit itself still fits: 1024
  // bytes stay on the stack, 1025 go to the heap.
  if (size > kStackText) {
    heapBuffer.resize(size);
    buffer = heapBuffer.data();
  }
  int written = convert(buffer, static_cast<int>(size));
  // The length is the converter's count, not the place of a terminator; a count of zero or below
  // gives an empty string.
  return std::string(buffer, written > 0 ? written : 0);
}

std::wstring& Workspace() {
  static std::wstring directory;
  return directory;
}

}  // namespace

std::wstring AnsiToWide(const std::string& text) { return Geo_string(text); }

std::string WideToAnsi(const std::wstring& text) { return Geo_string(text).toMultiByte(); }

int AnsiToWideAlloc(const char* text, wchar_t** out) {
  // Tested before the conversion, since a std::string cannot be built from null. *out is written
  // only on success.
  if (!text || !out) return 0;
  std::wstring wide = AnsiToWide(text);
  auto* buffer = static_cast<wchar_t*>(std::malloc((wide.size() + 1) * sizeof(wchar_t)));
  if (!buffer) return 0;
  // c_str() ends in a terminator, so size + 1 takes it along: "ab" copies and reports 3.
  std::wmemcpy(buffer, wide.c_str(), wide.size() + 1);
  *out = buffer;
  return static_cast<int>(wide.size() + 1);
}

int WideToAnsiAlloc(const wchar_t* text, char** out) {
  if (!text || !out) return 0;
  std::string narrow = WideToAnsi(text);
  auto* buffer = static_cast<char*>(std::malloc(narrow.size() + 1));
  if (!buffer) return 0;
  std::memcpy(buffer, narrow.c_str(), narrow.size() + 1);
  *out = buffer;
  return static_cast<int>(narrow.size() + 1);
}

std::string AnsiToUtf8String(const std::string& text) {
  if (text.empty()) return {};
  // Three bytes of room per input byte plus three spare: 340 bytes ask for 1023 and stay on the
  // stack, 341 ask for 1026 and use the heap.
  return ConvertInto(3 * (text.size() + 1), [&](char* buffer, int size) {
    return AnsiToUtf8(buffer, size, text.data(), static_cast<int>(text.size()));
  });
}

std::string Utf8ToAnsiString(const char* text) {
  if (!text || !*text) return {};
  size_t length = std::strlen(text);
  // ASCII is the same bytes in both: most stored values need no conversion.
  if (std::all_of(text, text + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(text, length);
  return ConvertInto(length + 1, [&](char* buffer, int size) {
    return Utf8ToAnsi(buffer, size, text, static_cast<int>(length));
  });
}

// atoi keeps the low 32 bits of strtol's long.
int TextToInt(const std::string& text) { return static_cast<int>(Geo_TextToLong(text)); }

double TextToDouble(const std::string& text) { return Geo_TextToDouble(text); }

std::string IntToText(int value) { return Geo_IntText(value); }

std::string DoubleToText(double value) { return Geo_FixedText(value, 6); }

std::wstring TrimLeftSpaces(const std::wstring& text) {
  size_t first = text.find_first_not_of(L' ');
  // substr(npos) would throw, so a text of spaces only is answered separately.
  return first == std::wstring::npos ? std::wstring() : text.substr(first);
}

std::wstring TrimRightSpaces(const std::wstring& text) {
  size_t last = text.find_last_not_of(L' ');
  return last == std::wstring::npos ? std::wstring() : text.substr(0, last + 1);
}

std::wstring TrimSpaces(const std::wstring& text) { return TrimRightSpaces(TrimLeftSpaces(text)); }

namespace {

template <class Text>
Text TrimLineEndsOf(const Text& text) {
  auto isLineEnd = [](auto c) { return c == '\r' || c == '\n'; };
  Text trimmed = text;
  if (!trimmed.empty() && isLineEnd(trimmed.front())) trimmed.erase(0, 1);
  // Emptiness is tested again because the first step may have taken the only character, and back()
  // needs one. One mark goes per end, so "a\r\n" keeps its CR.
  if (!trimmed.empty() && isLineEnd(trimmed.back())) trimmed.pop_back();
  return trimmed;
}

template <class Text>
void SplitLinesOf(const Text& text, std::vector<Text>& lines) {
  // Clearing first means that text must not be an element of lines.
  lines.clear();
  size_t start = 0;
  // In "a\r\nb" the LF is at 2, so "a\r" is cut out and trimmed to "a", and the next search starts
  // at 3.
  for (size_t end; (end = text.find('\n', start)) != Text::npos; start = end + 1)
    lines.push_back(TrimLineEndsOf(text.substr(start, end - start)));
  if (start < text.size()) lines.push_back(text.substr(start));
}

}  // namespace

std::wstring TrimLineEnds(const std::wstring& text) { return TrimLineEndsOf(text); }

void SplitLines(const std::wstring& text, std::vector<std::wstring>& lines) {
  SplitLinesOf(text, lines);
}

void SplitLinesNarrow(const std::string& text, std::vector<std::string>& lines) {
  SplitLinesOf(text, lines);
}

void SplitLinesAnsi(const std::string& text, std::vector<std::wstring>& lines) {
  SplitLines(AnsiToWide(text), lines);
}

int GetLineW(const std::vector<std::wstring>& lines, unsigned index, std::wstring& line) {
  if (index >= lines.size()) return 0;
  line = lines[index];
  return 1;
}

int GetLineAnsi(const std::vector<std::wstring>& lines, unsigned index, std::string& line) {
  std::wstring wide;
  int found = GetLineW(lines, index, wide);
  line = found ? WideToAnsi(wide) : std::string();
  return found;
}

int FindCharW(const wchar_t* text, wchar_t c) {
  // wcschr also finds the terminator, so a search for NUL gives the length of the text, not -1.
  const wchar_t* at = text ? std::wcschr(text, c) : nullptr;
  return at ? static_cast<int>(at - text) : -1;
}

int FindLastChar(const char* text, char c) {
  const char* at = text ? std::strrchr(text, c) : nullptr;
  return at ? static_cast<int>(at - text) : -1;
}

// Split as wide text: the second byte of a GBK character can be the byte
// of "\", so the narrow bytes are never searched for it.
std::string DirectoryPart(const std::string& path) {
  return WideToAnsi(DirectoryPartW(AnsiToWide(path)));
}

std::wstring DirectoryPartW(const std::wstring& path) {
  Geo_string folder, name;
  return Geo_SplitPath(path, folder, name) ? folder : std::wstring();
}

std::wstring GetEngineWorkspace() { return Workspace(); }

void SetEngineWorkspace(const std::wstring& directory) { Workspace() = directory; }

}  // namespace korvath_map
