#pragma once
// The built codec library as the server link sees it: loaded with dlopen by
// its path in the program folder, its two exports bound by name.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "comm_codec.h"

inline const char* const kCodecLibrary = OMBRIX_BIN_DIR "/libmsgcodec_ce.so";

class CodecLibrary : public testing::Test {
 protected:
  void SetUp() override {
    handle = dlopen(kCodecLibrary, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    create = reinterpret_cast<Comm_CreateDataObjFn>(dlsym(handle, "createDataObj"));
    destroy = reinterpret_cast<Comm_DestroyDataObjFn>(dlsym(handle, "destroyDataObj"));
    ASSERT_NE(create, nullptr);
    ASSERT_NE(destroy, nullptr);
  }
  void TearDown() override {
    if (handle != nullptr) dlclose(handle);
  }

  void* handle = nullptr;
  Comm_CreateDataObjFn create = nullptr;
  Comm_DestroyDataObjFn destroy = nullptr;
};
