#pragma once
// The program's texts into the widgets' texts and back.

#include <QString>

#include "geo_string.h"

inline QString ToQ(const Geo_string& text) { return QString::fromStdWString(text); }
inline Geo_string FromQ(const QString& text) { return text.toStdWString(); }
