/*
 * Delegates the preset password's lookup to the program key's text reader.
 */
#include "login/default_password.h"

#include "login/program_key.h"

Geo_string ReadDefaultPassword() { return ReadProgramKeyText(L"DefaultPassword"); }
