#pragma once
// String records: how every engine object saves a text.
//
//   length  i32             number of text bytes
//   text    length bytes    ANSI code page (GBK), no terminator; absent when
//                           length <= 0
//
// Wide texts (names, paths) are converted to the ANSI code page before they
// are written and back after they are read; characters the code page cannot
// hold do not survive.

#include <string>

#include "itf_streamx.h"

namespace korvath_map {

// Writes the record; the result is the bytes written (4 + length).
uint32_t WriteString(ITF_StreamX* stream, const std::string& text);

// Reads one record. A length of 0 or less leaves `text` as it was; a
// length beyond the end of the stream yields the bytes that are there; the
// text is cut at its first zero byte. The result is the bytes consumed.
uint32_t ReadString(ITF_StreamX* stream, std::string& text);

uint32_t WriteWString(ITF_StreamX* stream, const std::wstring& text);
// Unlike ReadString, an empty record makes `text` empty.
uint32_t ReadWString(ITF_StreamX* stream, std::wstring& text);
// ReadWString, answering whether the stream held the record whole: a
// reader that must refuse a cut text looks at the length ahead of it.
bool ReadWholeWString(ITF_StreamX* stream, std::wstring& text);

}  // namespace korvath_map
