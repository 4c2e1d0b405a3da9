#pragma once
// How a store runs an operation on its database: a database error it
// catches is shown in a message box with an OK button (through the hook
// the UI kit installs), or for the operations that report nothing kept
// quiet, and answered with the operation's failure value, so that no
// database error leaves a store.

#include "stores/cpp_sqlite3_exception.h"

void ShowStoreError(const CppSQLite3Exception& error);

// body(), or `failure` after showing the error body threw.
template <typename Result, typename Body>
Result StoreOperation(Result failure, Body body) {
  try {
    return body();
  } catch (const CppSQLite3Exception& error) {
    ShowStoreError(error);
    return failure;
  }
}

// body(), or `failure` without a message when body threw.
template <typename Result, typename Body>
Result QuietStoreOperation(Result failure, Body body) {
  try {
    return body();
  } catch (const CppSQLite3Exception&) {
    return failure;
  }
}
