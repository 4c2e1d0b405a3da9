#include "table_reply_reader.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kVersion2 = "HTTP/";
constexpr std::string_view kEndMarker = "ENDSOURCETABLE";

}  // namespace

TableReplyReader::Status TableReplyReader::feed(const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size && m_stage != Stage::Finished && m_stage != Stage::Broken; ++i) {
    take(data[i]);
  }
  // The piece that brings the end marker is kept whole, as it arrived.
  if (m_endSeen && m_stage != Stage::Broken) m_stage = Stage::Finished;
  if (m_stage == Stage::Broken) return Status::Failed;
  return m_stage == Stage::Finished ? Status::Done : Status::More;
}

TableReplyReader::Status TableReplyReader::close() {
  // A table cut short of the end its header announced did not arrive
  // whole, however many records it holds.
  if (m_stage == Stage::Broken ||
      (m_stage == Stage::Http && (m_http.inHeader() || m_http.awaitsEnd()))) {
    m_stage = Stage::Broken;
    return Status::Failed;
  }
  // Fewer bytes than a version can be told by: they are the table.
  if (m_stage == Stage::Start) tableBytes(m_start);
  m_stage = Stage::Finished;
  return Status::Done;
}

void TableReplyReader::take(char c) {
  switch (m_stage) {
    case Stage::Start:
      startHeader(c);
      break;
    case Stage::Plain:
      tableBytes(std::string_view(&c, 1));
      break;
    case Stage::Http:
      m_body.clear();
      m_http.take(c, m_body);
      tableBytes(m_body);
      if (m_http.broken()) m_stage = Stage::Broken;
      if (m_http.finished()) m_stage = Stage::Finished;
      break;
    case Stage::Finished:
    case Stage::Broken:
      break;
  }
}

void TableReplyReader::startHeader(char c) {
  m_start.push_back(c);
  const std::size_t known = std::min(m_start.size(), kVersion2.size());
  if (m_start.compare(0, known, kVersion2.substr(0, known)) != 0) {
    m_stage = Stage::Plain;
    tableBytes(m_start);
  } else if (m_start.size() == kVersion2.size()) {
    m_stage = Stage::Http;
    for (char kept : m_start) m_http.take(kept, m_body);
  } else {
    return;
  }
  m_start.clear();
}

void TableReplyReader::tableBytes(std::string_view bytes) {
  for (char c : bytes) {
    if (m_table.size() < kRawSourceTableSize) m_table.push_back(c);
    m_tail.push_back(c);
    if (m_tail.size() > kEndMarker.size()) m_tail.erase(0, 1);
    if (m_tail == kEndMarker) m_endSeen = true;
  }
}
