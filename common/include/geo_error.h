#pragma once
// Error codes with fixed texts, the three exception classes and the calling
// thread's last system error.
//
// The exceptions cross shared libraries (thrown in one, caught in another),
// so they have default visibility and one layout: a message and a code.

#include "geo_string.h"

#ifndef GEO_EXPORT
#define GEO_EXPORT __attribute__((visibility("default")))
#endif

enum Geo_ErrorCode : int {
  GEO_OK = 0,
  GEO_ERR_UNKNOWN = -1,
  GEO_ERR_ALLOC_MEMORY = -20,
  GEO_ERR_INVALID_DATA_HEADER = -30,
  GEO_ERR_INSERT_SQL = -40,
  GEO_ERR_UPDATE_SQL = -41,
  GEO_ERR_SELECT_SQL = -42,
  GEO_ERR_DDL_SQL = -43,
  GEO_ERR_INVALID_DB_HANDLE = -44,
  GEO_ERR_UNKNOWN_SQL = -49,
  GEO_ERR_NO_UPDATE_PACKAGE = -50,
  GEO_ERR_GET_FILE_SIZE = -60,
  GEO_ERR_OPEN_FILE = -61,
  GEO_ERR_WSA_VERSION = -70,
  GEO_ERR_ARGUMENT_NOT_EXIST = -80,
};

class GEO_EXPORT Geo_Exception {
 public:
  Geo_Exception(const Geo_string& message, int code);

  Geo_string message;
  int code;
};

// Built right after a failing system call: message and code describe the
// calling thread's last error (Geo_GetLastError).
class GEO_EXPORT Geo_Runtime_Exception : public Geo_Exception {
 public:
  Geo_Runtime_Exception();
};

class GEO_EXPORT Geo_Error : public Geo_Exception {
 public:
  explicit Geo_Error(Geo_ErrorCode code);

  // Table text of the code; "Unknown error." for a code not in the table.
  static const Geo_string& errorText(int code);
  // "SYS-", the number as unsigned decimal, ": ", the system's text.
  static Geo_string systemErrorText(int code);
  static Geo_string lastErrorText();
};

// The calling thread's last system error. Wrappers of system calls store
// errno here right after the failing call, before anything can change it.
int Geo_GetLastError();
void Geo_SetLastError(int error);
