#include "default_password.h"

#include "program_key.h"

Geo_string ReadDefaultPassword() { return ReadProgramKeyText(L"DefaultPassword"); }
