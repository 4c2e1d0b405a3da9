// A shared library for the test that an exception thrown in one library is
// caught by its base class in the program that loaded it.

#include "geo_error.h"

extern "C" __attribute__((visibility("default"))) void common_test_throw_error(int code) {
  throw Geo_Error(static_cast<Geo_ErrorCode>(code));
}
