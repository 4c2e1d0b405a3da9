// Geo_File over a C stream.
//
// Text files as read and written here:
//   UTF-16 text   FF FE, then UTF-16LE code units (written without the
//                 FF FE mark; read as UTF-16 only when it is there)
//   other text    bytes in the system code page (GBK), no mark
//
// Rolling log: a log "<base><extension>" (the extension is the last "." of
// the file name and what follows, possibly nothing) of at least 1,048,576
// bytes is moved to "<base>_0001<extension>", or the next free number up
// to "_9999", and the log path is opened again with mode "a+".

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>

#include "geo_file.h"
#include "geo_open_regular.h"
#include "geo_path.h"

namespace {

// The C library's mode for a mode of the handheld's _wfopen: "r", "w" or
// "a", then "+", "b" or "x" as given; the text flag "t" and anything else
// falls away. "e" keeps the descriptor from programs we start.
std::string nativeMode(const wchar_t* mode) {
  if (mode == nullptr || (mode[0] != L'r' && mode[0] != L'w' && mode[0] != L'a')) {
    return {};
  }
  std::string native(1, static_cast<char>(mode[0]));
  for (const wchar_t* c = mode + 1; *c != L'\0'; ++c) {
    if (*c == L'+' || *c == L'b' || *c == L'x') {
      native += static_cast<char>(*c);
    }
  }
  return native + 'e';
}

std::uint64_t fileSize(const Geo_string& path) {
  Geo_FileInfo info;
  return Geo_GetFileInfo(path, info) ? info.size : 0;
}

// Moves `from` to `to` unless `to` exists; the check and the move are one
// step, so a file that appears in between is not replaced either.
bool moveWithoutReplacing(const std::string& from, const std::string& to) {
  return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

}  // namespace

Geo_File::Geo_File() : m_file(nullptr) {}

Geo_File::Geo_File(const Geo_string& path, const wchar_t* mode) : m_file(nullptr) {
  open(path, mode);
}

Geo_File::~Geo_File() {
  if (m_file != nullptr) {
    std::fclose(m_file);
  }
}

bool Geo_File::open(const Geo_string& path, const wchar_t* mode) {
  const std::string native = nativeMode(mode);
  if (m_file != nullptr || native.empty()) {
    return false;
  }
  // Only a regular file: a pipe in its place would hold a reader, or a
  // writer once it is full, for ever.
  m_file = Geo_OpenRegularStream(path, native.c_str());
  if (m_file == nullptr) {
    return false;
  }
  m_path = path;
  return true;
}

bool Geo_File::write(const Geo_string& text, bool asMultiByte) {
  if (m_file == nullptr || text.empty()) {
    return false;
  }
  const std::string bytes = asMultiByte ? text.toMultiByte() : Geo_ToUTF16LE(text);
  if (bytes.empty()) {
    return false;
  }
  const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), m_file);
  // A short write or a failed flush (a full disk) is a failure, not a success.
  return std::fflush(m_file) == 0 && written == bytes.size();
}

bool Geo_File::readAll(Geo_string& text) {
  if (m_file == nullptr || std::fseek(m_file, 0, SEEK_SET) != 0) {
    return false;
  }
  // Read to the end rather than by the size the stream reports: a folder
  // opens as a stream too, and reports a size no buffer can hold.
  std::string bytes;
  char chunk[65536];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, m_file)) > 0;) {
    bytes.append(chunk, got);
  }
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    text = Geo_FromUTF16LE(bytes.data() + 2, bytes.size() - 2);
  } else {
    // System code-page text ends at its first zero byte.
    text = Geo_string(std::string(bytes.c_str()));
  }
  return !bytes.empty();
}

void Geo_File::rollOver() {
  if (m_path.empty() || fileSize(m_path) < kRollOverSize) {
    return;
  }
  std::lock_guard<Geo_Lock> guard(m_lock);
  // Another thread may have moved the log while this one waited.
  if (fileSize(m_path) < kRollOverSize) {
    return;
  }
  const Geo_string base = Geo_RemoveExtension(m_path);
  const Geo_string extension(m_path.substr(base.size()));

  if (m_file != nullptr) {
    std::fclose(m_file);
    m_file = nullptr;
  }
  const std::string log = Geo_PathToNative(m_path);
  for (int n = 1; n <= kLastRollOverNumber; ++n) {
    Geo_string number;
    number.format(L"_%04d", n);
    if (moveWithoutReplacing(log, Geo_PathToNative(base + number + extension)) || errno != EEXIST) {
      // Moved, or the move cannot succeed under any name: the log grows on.
      break;
    }
  }
  m_file = Geo_OpenRegularStream(m_path, "a+");
}
