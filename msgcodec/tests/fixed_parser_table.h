#pragma once
// Every fixed-size parser class behind one uniform face, for the table-driven
// tests and the fuzzer.

#include <cstring>
#include <memory>
#include <vector>

#include "parser_classes.h"

struct FixedParserEntry {
  const char* className;
  const Comm_MessageLayout* layout;
  std::unique_ptr<Comm_DataImpl> (*make)();
  // GetFirstRecord, with the record's bytes copied to out.
  int (*firstRecord)(Comm_DataImpl& parser, std::vector<uint8_t>& out);
  // ParseFramesQuiet where the class has one, else null.
  int (*quiet)(Comm_DataImpl& parser, unsigned char* buf, int32_t len, int32_t* pos);
};

template <class P, class Rec>
FixedParserEntry MakeFixedParserEntry(const char* className) {
  FixedParserEntry e{className, &Comm_LayoutFor<Rec>(),
                     [] { return std::unique_ptr<Comm_DataImpl>(new P); },
                     [](Comm_DataImpl& p, std::vector<uint8_t>& out) {
                       Rec r;
                       int ok = static_cast<P&>(p).GetFirstRecord(&r);
                       out.resize(sizeof r);
                       std::memcpy(out.data(), &r, sizeof r);
                       return ok;
                     },
                     nullptr};
  if constexpr (requires(P & p) { p.ParseFramesQuiet(nullptr, 0, nullptr); })
    e.quiet = [](Comm_DataImpl& p, unsigned char* buf, int32_t len, int32_t* pos) {
      return static_cast<P&>(p).ParseFramesQuiet(buf, len, pos);
    };
  return e;
}

#define FIXED_PARSER(P, Rec) MakeFixedParserEntry<P, Rec>(#P),

inline const std::vector<FixedParserEntry>& AllFixedParsers() {
  static const std::vector<FixedParserEntry> all = {TEST_FIXED_PARSERS(FIXED_PARSER)};
  return all;
}
