#pragma once
// The texts of the GNSS status panes and of the command band's status
// text, printed with the on-screen formats (the main program keeps the C
// locale for them).

#include <string>

// The horizontal accuracy in metres as the band shows it: 3 significant
// digits (0.500, 9.99, 10.0), and 99.9 for anything that would print as
// 100 or more, for 0 or less and for no number at all.
std::wstring FormatAccuracy(double metres);

// `value` printed with `decimals` decimals ("%.3f" for 3).
std::wstring FormatFixed(double value, int decimals);

// The value with its fraction cut off ("12" for 12.9, "-3" for -3.5); 0
// for no number.
std::wstring FormatWhole(double value);
