#pragma once
// What the program's not yet finished parts were asked to do, in the order
// asked: one line a call ("CPhotoQueue::Stop"). They do nothing else, so
// that the parts which drive them can be checked for what they ask and in
// which order. UI thread.

#include <string>
#include <vector>

void RecordStandInCall(const std::string& call);
const std::vector<std::string>& StandInCalls();
void ClearStandInCalls();
