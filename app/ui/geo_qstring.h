#pragma once
// The program's texts into the widgets' texts.

#include <QString>

#include "geo_string.h"

inline QString ToQ(const Geo_string& text) { return QString::fromStdWString(text); }
