// A codec library that lacks destroyDataObj, for the loader's tests.
#include <cstdint>
extern "C" __attribute__((visibility("default"))) void* createDataObj(uint32_t) { return nullptr; }
