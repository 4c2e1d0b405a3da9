/*
 * Switches the process to a German locale with a decimal comma for the lifetime of one object. The
 * constructor tries the locale as the system finds it, then a copy under test-locales beside the
 * binary folder, which localedef builds when its LC_NUMERIC is absent. An empty m_failure means
 * the comma is in force; otherwise it holds the reason. The destructor returns the process to the
 * "C" locale.
 */
#include "comma_locale.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "de_DE.UTF-8";

bool SetCommaLocale() {
  // The name alone proves nothing about the numbers, so the decimal point in force is checked too.
  return std::setlocale(LC_ALL, kName) != nullptr &&
         std::strcmp(std::localeconv()->decimal_point, ",") == 0;
}

// localedef's exit status, -1 when it could not be started. Its messages
// go to /dev/null: 1 means "made, with warnings".
int RunLocaledef(const fs::path& output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string target = output.string();
  const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", target.c_str(), nullptr};
  pid_t pid;
  const int spawned = posix_spawnp(&pid, "localedef", &actions, nullptr,
                                   const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // posix_spawnp returns its error instead of setting errno. A localedef ended by a signal has no
  // exit status and also gives -1.
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Made in a private folder and moved into place whole, so tests running at
// once never read a half-made locale; whoever comes second keeps the
// first one's.
std::string MakeLocale(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  // mkdtemp writes the folder's real name over the X's, so it needs a writable string.
  std::string pattern = (folder / "making-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return "cannot make a folder in " + folder.string();
  const fs::path making = pattern;
  const int status = RunLocaledef(making / kName);
  // Renaming onto a folder that already has entries fails. The error is not thrown, and the copy
  // left behind goes with the making folder.
  if (status == 0 || status == 1) fs::rename(making / kName, folder / kName, error);
  fs::remove_all(making, error);
  if (status < 0) return "localedef could not be run (Debian package libc-bin)";
  if (status > 1) return "localedef -i de_DE -f UTF-8 failed (Debian package locales)";
  return {};
}

}  // namespace

CommaLocale::CommaLocale() {
  if (SetCommaLocale()) return;
  const fs::path folder = fs::path(OMBRIX_BIN_DIR).parent_path() / "test-locales";
  if (!fs::exists(folder / kName / "LC_NUMERIC")) m_failure = MakeLocale(folder);
  if (!m_failure.empty()) return;
  // Must come before the second attempt, because setlocale looks up LOCPATH when it loads the
  // locale.
  setenv("LOCPATH", folder.c_str(), 1);
  if (!SetCommaLocale()) m_failure = std::string(kName) + " made in " + folder.string() +
                                     " does not load or has no decimal comma";
}

CommaLocale::~CommaLocale() { std::setlocale(LC_ALL, "C"); }
