#include "stores/store_operation.h"

#include "geo_message_box.h"
#include "geo_string.h"

void ShowStoreError(const CppSQLite3Exception& error) {
  // SQLite's texts are UTF-8; the names inside them (tables, columns) all
  // have a code-page form, since the stores refuse names without one.
  const Geo_string text(Geo_UTF8ToAnsi(error.errorMessage().c_str()));
  Geo_MessageBox(text.c_str(), nullptr, MB_OK);
}
