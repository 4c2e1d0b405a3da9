#include "comma_locale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "peer_program.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "de_DE.UTF-8";

bool SetCommaLocale() {
  return std::setlocale(LC_ALL, kName) != nullptr &&
         std::strcmp(std::localeconv()->decimal_point, ",") == 0;
}

// Made in a private folder and moved into place whole, so tests running at
// once never read a half-made locale; whoever comes second keeps the
// first one's. localedef's status 1 means "made, with warnings".
std::string MakeLocale(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  int status = -1;
  try {
    const ombrix_test::TempFolder making(folder.string());
    status =
        ombrix_test::RunProgram({"localedef", "-i", "de_DE", "-f", "UTF-8", making.join(kName)})
            .status;
    if (status == 0 || status == 1) fs::rename(making.join(kName), folder / kName, error);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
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
  setenv("LOCPATH", folder.c_str(), 1);
  if (!SetCommaLocale())
    m_failure = std::string(kName) + " made in " + folder.string() +
                " does not load or has no decimal comma";
}

CommaLocale::~CommaLocale() { std::setlocale(LC_ALL, "C"); }
