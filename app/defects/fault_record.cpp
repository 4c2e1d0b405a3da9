/*
 * Converts a defect's eight levels to one separated text and back. Joining and splitting both take
 * their order from Levels(), so that order is part of the stored text: changing it would put texts
 * already stored into the wrong levels.
 */
#include "defects/fault_record.h"

#include <string_view>

#include "settings/xml_file.h"

std::array<Geo_string*, FaultRecord::kLevelCount> FaultRecord::Levels() {
  return {&deviceType,        &deviceKind,        &component,    &componentKind,
          &componentPosition, &defectDescription, &defectDetail, &defectLevel};
}

std::array<const Geo_string*, FaultRecord::kLevelCount> FaultRecord::Levels() const {
  return {&deviceType,        &deviceKind,        &component,    &componentKind,
          &componentPosition, &defectDescription, &defectDetail, &defectLevel};
}

Geo_string JoinFaultText(const FaultRecord& record) {
  Geo_string text;
  for (const Geo_string* level : record.Levels()) {
    // Compares addresses, not contents, so an empty level 1 is still followed by its separator.
    if (level != &record.deviceType) text += kFaultTextSeparator;
    text += *level;
  }
  return text;
}

std::vector<Geo_string> SplitFaultText(const Geo_string& text) {
  const std::wstring_view separator = kFaultTextSeparator;
  std::vector<Geo_string> parts;
  std::size_t from = 0;
  // "a*#**#*b" gives "a", "" and "b"; an empty text gives one empty part.
  for (std::size_t at = text.find(separator); at != std::wstring::npos;
       at = text.find(separator, from)) {
    parts.emplace_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  parts.emplace_back(text.substr(from));
  return parts;
}

void SetFaultLevels(FaultRecord& record, const std::vector<Geo_string>& parts) {
  const auto levels = record.Levels();
  for (std::size_t i = 0; i < levels.size(); ++i)
    *levels[i] = i < parts.size() ? parts[i] : Geo_string();
}

bool IsStorableLevelText(const Geo_string& text) {
  if (text.find(kFaultTextSeparator) != std::wstring::npos) return false;
  // Only the success of the conversion counts; the converted bytes are dropped.
  std::string gbk;
  return XmlToCodePage(text, gbk);
}
