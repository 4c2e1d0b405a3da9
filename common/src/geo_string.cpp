// Geo_string: construction from text, assignment, concatenation,
// formatting, trimming and splitting.

#include <cstring>
#include <cwchar>
#include <cwctype>

#include "geo_code_page.h"
#include "geo_string.h"

namespace {

// Formats allow 8,191 characters; a longer result is a failure.
constexpr std::size_t kFormatLimit = 8192;

// Replaces `target` with the narrow text converted from the system code
// page; nothing changes for an empty text or a failed conversion.
void assignNarrow(std::wstring& target, std::string_view text) {
  std::wstring wide;
  if (!text.empty() && geo_detail::gbkToWide(text, wide) && !wide.empty()) {
    target = std::move(wide);
  }
}

}  // namespace

Geo_string::Geo_string(const wchar_t* text) {
  if (text != nullptr) {
    assign(text);
  }
}

Geo_string::Geo_string(const char* text) {
  if (text != nullptr) {
    assignNarrow(*this, text);
  }
}

Geo_string::Geo_string(const std::wstring& text) : std::wstring(text) {}

Geo_string::Geo_string(std::wstring&& text) : std::wstring(std::move(text)) {}

Geo_string::Geo_string(const std::string& text) { assignNarrow(*this, text); }

Geo_string& Geo_string::operator=(const std::wstring& text) {
  assign(text);
  return *this;
}

// Null, empty or unconvertible text keeps the old content here, while the wide overload empties
// the string when given an empty text.
Geo_string& Geo_string::operator=(const char* text) {
  if (text != nullptr) {
    assignNarrow(*this, text);
  }
  return *this;
}

Geo_string& Geo_string::operator=(const wchar_t* text) {
  if (text != nullptr) {
    assign(text);
  }
  return *this;
}

Geo_string& Geo_string::operator+=(const Geo_string& other) {
  append(other);
  return *this;
}

Geo_string Geo_string::operator+(const Geo_string& other) const {
  Geo_string result(*this);
  result.append(other);
  return result;
}

Geo_string Geo_string::operator+(const wchar_t* text) const {
  Geo_string result(*this);
  if (text != nullptr) {
    result.append(text);
  }
  return result;
}

bool Geo_string::formatV(const wchar_t* format, va_list args) {
  if (format == nullptr) {
    return false;
  }
  std::wstring buffer(kFormatLimit, L'\0');
  // Unlike vsnprintf, vswprintf returns a negative value when the result does not fit, not the
  // length it would need, so the buffer has its full size from the start.
  const int length = std::vswprintf(buffer.data(), buffer.size(), format, args);
  if (length < 0) {
    return false;
  }
  buffer.resize(static_cast<std::size_t>(length));
  // Assigned only after formatting, so a failure keeps the old text and an argument may point into
  // this string's own characters.
  assign(std::move(buffer));
  return true;
}

bool Geo_string::format(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = formatV(format, args);
  va_end(args);
  return ok;
}

bool Geo_string::appendFormat(const wchar_t* format, ...) {
  // Formatted apart from this string, because formatV replaces the content; on failure nothing is
  // appended.
  Geo_string addition;
  va_list args;
  va_start(args, format);
  const bool ok = addition.formatV(format, args);
  va_end(args);
  if (ok) {
    append(addition);
  }
  return ok;
}

std::string Geo_string::toMultiByte() const {
  std::string narrow;
  // An empty result stands for both an empty string and a failed conversion.
  if (empty() || !geo_detail::wideToGbk(*this, narrow)) {
    return {};
  }
  return narrow;
}

std::wstring Geo_string::toWString() const { return *this; }

Geo_string& Geo_string::toLower() {
  for (wchar_t& c : *this) {
    c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  }
  return *this;
}

Geo_string& Geo_string::trimLeft(std::wstring_view set) {
  const size_type first = find_first_not_of(set.data(), 0, set.size());
  // With no character outside the set, the whole text is erased; an empty text takes the same
  // path.
  erase(0, first == npos ? size() : first);
  return *this;
}

Geo_string& Geo_string::trimRight(std::wstring_view set) {
  const size_type last = find_last_not_of(set.data(), npos, set.size());
  // `last` is the final character to keep: trimming spaces from L"ab  " finds 1 and erases from 2.
  // When nothing is to be kept, erasing starts at 0.
  erase(last == npos ? 0 : last + 1);
  return *this;
}

Geo_string& Geo_string::trim(std::wstring_view set) { return trimLeft(set).trimRight(set); }

// Keeps empty fields: L"a,,b" at L"," gives L"a", L"" and L"b", and a trailing separator adds a
// last empty field. An empty text gives one empty field. `out` is cleared first, so this string
// must not be one of its elements.
void Geo_string::split(std::vector<Geo_string>& out, std::wstring_view separator) const {
  out.clear();
  if (separator.empty()) {
    // An empty separator occurs nowhere: the whole text is one field.
    out.emplace_back(*this);
    return;
  }
  size_type start = 0;
  for (;;) {
    const size_type at = find(separator.data(), start, separator.size());
    if (at == npos) {
      out.emplace_back(substr(start));
      return;
    }
    out.emplace_back(substr(start, at - start));
    start = at + separator.size();
  }
}

// The set's characters are separators one by one, and a run of them counts as one, so no field is
// empty. For L"\r\na\r\n\r\nb" with CR and LF, `start` is 2 and `end` 3, then `start` moves to 7,
// giving L"a" and L"b". A text of separators alone, or an empty one, leaves `out` empty.
void Geo_string::splitAny(std::vector<Geo_string>& out, std::wstring_view set) const {
  out.clear();
  size_type start = find_first_not_of(set.data(), 0, set.size());
  while (start != npos) {
    const size_type end = find_first_of(set.data(), start, set.size());
    out.emplace_back(substr(start, end == npos ? npos : end - start));
    start = end == npos ? npos : find_first_not_of(set.data(), end, set.size());
  }
}
