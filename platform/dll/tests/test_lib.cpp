// A library with one entry point for the loader's tests.
extern "C" __attribute__((visibility("default"))) int answer() { return 42; }
