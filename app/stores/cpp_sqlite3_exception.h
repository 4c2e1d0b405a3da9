#pragma once
// The one error every SQLite call of the stores raises. Its text names the
// result code the way the stores show it to the user:
// "SQLITE_ERROR[1]: no such table: x".

#include <string>

class CppSQLite3Exception {
 public:
  // `message` is SQLite's own text (UTF-8).
  CppSQLite3Exception(int errorCode, const std::string& message);

  int errorCode() const { return m_code; }
  // The file is no sound database (SQLITE_CORRUPT, SQLITE_NOTADB): a page
  // overwritten or cut off, not a refusal that may pass.
  bool isDamage() const;
  // "%s[%d]: %s": the code's name, the code, SQLite's text.
  const std::string& errorMessage() const { return m_text; }

  // "SQLITE_BUSY" for 5, and so on, by the primary code; "UNKNOWN_ERROR"
  // for a number SQLite does not define.
  static const char* errorCodeAsString(int errorCode);

 private:
  int m_code;          // SQLite's result code
  std::string m_text;  // the whole text of errorMessage
};
