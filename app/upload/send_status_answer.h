#pragma once
// The server's answer about records it holds (kMsgDataSendInfo and
// kMsgDataSendInfoGroup): a text of entries separated by ";", each an object
// id and a number joined by ",". A record of the unsent-data list counts as delivered when an entry
// has its object id and a number not smaller than the number at the end
// of its data id.

#include <cstdint>
#include <vector>

#include "geo_string.h"

struct SendStatusEntry {
  long objectId = 0;
  long number = 0;
};

// The entries of `text`, read up to its end or first zero byte; entries
// without exactly two parts are left out, and a part that is no number
// reads 0.
std::vector<SendStatusEntry> ParseSendStatusText(const std::vector<std::uint8_t>& text);

// The decimal number at the start of what follows the data id's last "_";
// 0 when there is none.
long DataIdNumber(const Geo_string& dataId);

// True when an entry covers the record of that object id and number.
bool IsDelivered(const std::vector<SendStatusEntry>& entries, long objectId, long number);
