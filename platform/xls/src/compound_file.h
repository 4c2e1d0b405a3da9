#pragma once
// The streams of a compound file (the container of a BIFF8 workbook).

#include <string>
#include <string_view>

namespace YExcel {

// The bytes of the stream named `name` (compared without regard to ASCII
// letter case, as the format does) in the root storage of the compound
// file `file`: a view into `file` where the stream's sectors follow one
// another there, as they mostly do, else into `copy`, which they are then
// gathered into. Throws XlsFormatError when the file is not a compound
// file, has no such stream, or any structure on the way is bad.
std::string_view ReadCompoundStream(std::string_view file, std::u16string_view name,
                                    std::string& copy);

}  // namespace YExcel

namespace YExcel {

// A compound file (version 3, 512-byte sectors) whose root storage holds
// one stream, `name`, of the bytes `stream`. A stream under the mini
// stream cutoff is padded up to it, so that it lives in ordinary sectors.
std::string WriteCompoundFile(std::u16string_view name, std::string_view stream);

}  // namespace YExcel
