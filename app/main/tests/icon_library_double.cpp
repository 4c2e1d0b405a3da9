// A library in the icon library's place: the frame only loads and frees it.
extern "C" __attribute__((visibility("default"))) int ombrix_icon_library_double() { return 1; }
