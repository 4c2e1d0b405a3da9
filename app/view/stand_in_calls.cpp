/*
 * Keeps one list of recorded calls, built on first use; the reference StandInCalls returns shows
 * later changes.
 */
#include "view/stand_in_calls.h"

namespace {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

}  // namespace

void RecordStandInCall(const std::string& call) { Calls().push_back(call); }

const std::vector<std::string>& StandInCalls() { return Calls(); }

void ClearStandInCalls() { Calls().clear(); }
