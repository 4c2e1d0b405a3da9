/*
 * Works out from the server's answer text which records it already holds. ParseSendStatusText
 * turns the text into pairs of numbers, DataIdNumber draws the number to compare from a data id,
 * and IsDelivered sets that number against the pairs. No state is kept between calls.
 */
#include "upload/send_status_answer.h"

#include <algorithm>
#include <string_view>

#include "geo_number_text.h"

std::vector<SendStatusEntry> ParseSendStatusText(const std::vector<std::uint8_t>& text) {
  const auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
  const std::string_view all(reinterpret_cast<const char*>(text.data()),
                             static_cast<std::size_t>(end - text.begin()));
  std::vector<SendStatusEntry> entries;
  std::size_t start = 0;
  // The <= lets a start at the very end run once more; the empty entry after a final ";" has no
  // comma and is dropped. "7,3;8;9,1,2;" yields only {7, 3}.
  while (start <= all.size()) {
    const std::size_t stop = std::min(all.find(';', start), all.size());
    const std::string_view entry = all.substr(start, stop - start);
    const std::size_t comma = entry.find(',');
    if (comma != std::string_view::npos && entry.find(',', comma + 1) == std::string_view::npos)
      entries.push_back(
          {Geo_TextToLong(entry.substr(0, comma)), Geo_TextToLong(entry.substr(comma + 1))});
    start = stop + 1;
  }
  return entries;
}

long DataIdNumber(const Geo_string& dataId) {
  const std::wstring_view id(dataId.c_str(), dataId.size());
  // Searched from the right, so "4_12_30" gives 30.
  const std::size_t underscore = id.rfind(L'_');
  return underscore == std::wstring_view::npos ? 0 : Geo_TextToLong(id.substr(underscore + 1));
}

bool IsDelivered(const std::vector<SendStatusEntry>& entries, long objectId, long number) {
  return std::any_of(entries.begin(), entries.end(), [&](const SendStatusEntry& entry) {
    return entry.objectId == objectId && number <= entry.number;
  });
}
