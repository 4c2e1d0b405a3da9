// The error-code table, system error texts and the thread's last error.

#include <cstring>
#include <map>

#include "geo_error.h"

namespace {

thread_local int t_lastError = 0;

const std::map<int, Geo_string>& codeTable() {
  // Built once, safely even when two threads come first at the same time.
  static const std::map<int, Geo_string> table = {
      {GEO_OK, L"OK."},
      {GEO_ERR_UNKNOWN, L"Unknown error."},
      {GEO_ERR_ALLOC_MEMORY, L"Alloc memory failed."},
      {GEO_ERR_INVALID_DATA_HEADER, L"Invalid data header."},
      {GEO_ERR_INSERT_SQL, L"Insert sql failed."},
      {GEO_ERR_UPDATE_SQL, L"Update sql failed."},
      {GEO_ERR_SELECT_SQL, L"Select Sql failed."},
      {GEO_ERR_DDL_SQL, L"DDL sql failed."},
      {GEO_ERR_INVALID_DB_HANDLE, L"Invalid database handle."},
      {GEO_ERR_UNKNOWN_SQL, L"Unknown sql failed."},
      {GEO_ERR_NO_UPDATE_PACKAGE, L"Has no update package."},
      {GEO_ERR_GET_FILE_SIZE, L"Get file size failed."},
      {GEO_ERR_OPEN_FILE, L"Open file failed."},
      {GEO_ERR_WSA_VERSION, L"WSAStartup failed: invalid version."},
      {GEO_ERR_ARGUMENT_NOT_EXIST, L"Argument not exist."},
  };
  return table;
}

}  // namespace

int Geo_GetLastError() { return t_lastError; }

void Geo_SetLastError(int error) { t_lastError = error; }

Geo_Exception::Geo_Exception(const Geo_string& message, int code) : message(message), code(code) {}

Geo_Runtime_Exception::Geo_Runtime_Exception() : Geo_Exception(Geo_string(), Geo_GetLastError()) {
  message = Geo_Error::systemErrorText(code);
}

Geo_Error::Geo_Error(Geo_ErrorCode code) : Geo_Exception(errorText(code), code) {}

const Geo_string& Geo_Error::errorText(int code) {
  const auto& table = codeTable();
  const auto found = table.find(code);
  return found != table.end() ? found->second : table.at(GEO_ERR_UNKNOWN);
}

// Network error numbers (2100 to 2999 on the handheld) have no text module
// of their own here: every number takes the C library's text.
Geo_string Geo_Error::systemErrorText(int code) {
  Geo_string text;
  text.format(L"SYS-%u: ", static_cast<unsigned>(code));
  char buffer[256];
  const char* system = strerror_r(code, buffer, sizeof buffer);
  if (system != nullptr) {
    text += Geo_string(std::wstring(system, system + std::strlen(system)));
  }
  return text;
}

Geo_string Geo_Error::lastErrorText() { return systemErrorText(Geo_GetLastError()); }
