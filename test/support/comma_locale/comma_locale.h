#pragma once
// The process under a locale whose decimal separator is a comma, as Qt
// sets it for a German user: de_DE.UTF-8 when it is installed, else made
// once with localedef into the build folder. Tests of texts that must not
// follow the locale run their code under it.

#include <string>

class CommaLocale {
 public:
  // Sets LC_ALL; failure() says why when it could not.
  CommaLocale();
  // Back to "C".
  ~CommaLocale();
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  bool active() const { return m_failure.empty(); }
  const std::string& failure() const { return m_failure; }

 private:
  std::string m_failure;
};
