/*
 * Makes the exception's text from an SQLite result code and message; the number shown is the whole
 * code, while its name and the damage test go by the low byte.
 */
#include "stores/cpp_sqlite3_exception.h"

#include <sqlite3.h>

namespace {

struct CodeName {
  int code;
  const char* name;
};

// The # operator takes its argument unexpanded, so CODE_NAME(SQLITE_BUSY) gives {5,
// "SQLITE_BUSY"}; passed through another macro, the name would become "5".
#define CODE_NAME(code) \
  { code, #code }

constexpr CodeName kCodeNames[] = {
    CODE_NAME(SQLITE_OK),        CODE_NAME(SQLITE_ERROR),      CODE_NAME(SQLITE_INTERNAL),
    CODE_NAME(SQLITE_PERM),      CODE_NAME(SQLITE_ABORT),      CODE_NAME(SQLITE_BUSY),
    CODE_NAME(SQLITE_LOCKED),    CODE_NAME(SQLITE_NOMEM),      CODE_NAME(SQLITE_READONLY),
    CODE_NAME(SQLITE_INTERRUPT), CODE_NAME(SQLITE_IOERR),      CODE_NAME(SQLITE_CORRUPT),
    CODE_NAME(SQLITE_NOTFOUND),  CODE_NAME(SQLITE_FULL),       CODE_NAME(SQLITE_CANTOPEN),
    CODE_NAME(SQLITE_PROTOCOL),  CODE_NAME(SQLITE_EMPTY),      CODE_NAME(SQLITE_SCHEMA),
    CODE_NAME(SQLITE_TOOBIG),    CODE_NAME(SQLITE_CONSTRAINT), CODE_NAME(SQLITE_MISMATCH),
    CODE_NAME(SQLITE_MISUSE),    CODE_NAME(SQLITE_NOLFS),      CODE_NAME(SQLITE_AUTH),
    CODE_NAME(SQLITE_FORMAT),    CODE_NAME(SQLITE_RANGE),      CODE_NAME(SQLITE_NOTADB),
    CODE_NAME(SQLITE_NOTICE),    CODE_NAME(SQLITE_WARNING),    CODE_NAME(SQLITE_ROW),
    CODE_NAME(SQLITE_DONE),
};

#undef CODE_NAME

}  // namespace

CppSQLite3Exception::CppSQLite3Exception(int errorCode, const std::string& message)
    : m_code(errorCode),
      m_text(std::string(errorCodeAsString(errorCode)) + "[" + std::to_string(errorCode) +
             "]: " + message) {}

bool CppSQLite3Exception::isDamage() const {
  // Extended codes count as damage too: 267 (SQLITE_CORRUPT_VTAB) masks to 11, SQLITE_CORRUPT.
  const int primary = m_code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

const char* CppSQLite3Exception::errorCodeAsString(int errorCode) {
  // An extended code carries its primary code in the low byte.
  if (errorCode < 0) return "UNKNOWN_ERROR";
  // Negative codes have left by now: -256 would mask to 0 and be named SQLITE_OK.
  for (const CodeName& entry : kCodeNames) {
    if (entry.code == (errorCode & 0xFF)) return entry.name;
  }
  return "UNKNOWN_ERROR";
}
