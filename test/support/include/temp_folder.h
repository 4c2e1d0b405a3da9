#pragma once
// A fresh, private folder for one test, removed with everything in it when
// the object goes. Made by mkdtemp under TMPDIR (else /tmp), or under a
// given parent when what is made there must be renamed into that parent.

#include <string>

namespace ombrix_test {

class TempFolder {
 public:
  // Throws std::runtime_error when the folder cannot be made.
  TempFolder();
  explicit TempFolder(const std::string& parent);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return m_path; }
  // The path of `name` inside the folder.
  std::string join(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

}  // namespace ombrix_test
