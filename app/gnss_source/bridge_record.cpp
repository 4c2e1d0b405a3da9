// The file "gnss_bridge.pid" of the program folder holds one line: the
// bridge's process stamp as Geo_ProcessStamp::ToText writes it (its
// process id, its start time in clock ticks after the boot and the boot's
// id, separated by blanks), then a blank and the absolute path of the
// program folder whose program started it, to the end of the line. Older
// programs wrote the stamp alone; either program reads the stamp of
// either line. It is written whole (a crash leaves the old one or the new
// one) and removed once the bridge is known to have ended.
//
// It is read only from a regular file of a record's size, opened without
// following a link and without waiting: a folder, a pipe nobody writes to
// or a device in its place is no record, and the start never waits on it.

#include "gnss_source/bridge_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <sstream>
#include <string_view>

#include "geo_path.h"
#include "geo_read_bytes.h"
#include "geo_replace_file.h"

namespace {

namespace fs = std::filesystem;

// A stamp and a folder's path (at most 4096 bytes) fit.
constexpr std::size_t kLargestRecord = 8192;

std::string ProgramFolder() { return Geo_PathToNative(Geo_GetProgramFolder()); }

std::string RecordPath() {
  return Geo_PathToNative(Geo_JoinPath(Geo_GetProgramFolder(), L"gnss_bridge.pid"));
}

std::optional<std::string> ReadRecordFile() {
  const int fd =
      ::open(RecordPath().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  std::string text;
  // A byte more than a record holds tells a file that grew since.
  const bool whole = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                     static_cast<std::size_t>(status.st_size) <= kLargestRecord &&
                     Geo_ReadUpTo(fd, kLargestRecord + 1, text) && text.size() <= kLargestRecord;
  ::close(fd);
  if (!whole) return std::nullopt;
  return text;
}

// What follows the stamp's three fields and their blank.
std::string FolderOf(const std::string& record) {
  std::istringstream fields(record);
  std::string skipped;
  for (int field = 0; field < 3; ++field) fields >> skipped;
  if (fields.get() != ' ') return {};
  std::string folder(std::istreambuf_iterator<char>(fields), {});
  if (!folder.empty() && folder.back() == '\n') folder.pop_back();
  return folder;
}

}  // namespace

bool BridgeRecord::NamesAnotherFolder() const {
  std::error_code error;
  return !folder.empty() && !fs::equivalent(folder, ProgramFolder(), error);
}

bool KeepBridgeRecord(const Geo_ProcessStamp& bridge) {
  const std::string stamp = bridge.ToText();
  std::error_code error;
  const std::string folder = fs::absolute(ProgramFolder(), error).native();
  return Geo_ReplaceFile(
      RecordPath(), {std::string_view(stamp).substr(0, stamp.find('\n')), " ", folder, "\n"}, 0644);
}

std::optional<BridgeRecord> ReadBridgeRecord() {
  const std::optional<std::string> text = ReadRecordFile();
  const std::optional<Geo_ProcessStamp> bridge =
      text ? Geo_ProcessStamp::FromText(*text) : std::nullopt;
  if (!bridge) return std::nullopt;
  return BridgeRecord{*bridge, FolderOf(*text)};
}

void ForgetBridgeRecord() {
  const std::string path = RecordPath();
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::unlink(path.c_str());
}
