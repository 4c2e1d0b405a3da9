#include "table_reply_reader.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

constexpr std::string_view kVersion2 = "HTTP/";
constexpr std::string_view kEndMarker = "ENDSOURCETABLE";
// More hexadecimal digits than this would overflow the count.
constexpr std::size_t kMaxSizeDigits = 15;
constexpr std::size_t kMaxLengthDigits = 18;

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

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
  switch (m_stage) {
    case Stage::Broken:
    case Stage::Header:
      m_stage = Stage::Broken;
      return Status::Failed;
    case Stage::Start:
      // Fewer bytes than a version can be told by: they are the table.
      for (char c : m_start) tableByte(c);
      break;
    default:
      break;
  }
  m_stage = Stage::Finished;
  return Status::Done;
}

void TableReplyReader::take(char c) {
  switch (m_stage) {
    case Stage::Start:
      startHeader(c);
      break;
    case Stage::Header:
      headerByte(c);
      break;
    case Stage::Body:
      tableByte(c);
      if (m_hasLength && --m_remaining == 0) m_stage = Stage::Finished;
      break;
    case Stage::ChunkSize:
      chunkSizeByte(c);
      break;
    case Stage::ChunkData:
      tableByte(c);
      if (--m_remaining == 0) {
        m_stage = Stage::ChunkEnd;
        m_chunkEndSeen = 0;
      }
      break;
    case Stage::ChunkEnd:
      if (c != "\r\n"[m_chunkEndSeen]) {
        m_stage = Stage::Broken;
      } else if (++m_chunkEndSeen == 2) {
        m_stage = Stage::ChunkSize;
      }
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
    m_stage = Stage::Body;
    for (char kept : m_start) tableByte(kept);
    m_start.clear();
    return;
  }
  if (m_start.size() == kVersion2.size()) {
    m_stage = Stage::Header;
    m_headerBytes = m_start.size();
    m_line = m_start;
  }
}

void TableReplyReader::headerByte(char c) {
  if (++m_headerBytes > kMaxHeaderBytes) {
    m_stage = Stage::Broken;
    return;
  }
  if (c != '\n') {
    m_line.push_back(c);
    return;
  }
  if (!m_line.empty() && m_line.back() == '\r') m_line.pop_back();
  headerLine();
  m_line.clear();
}

void TableReplyReader::headerLine() {
  if (!m_line.empty()) {
    const std::size_t colon = m_line.find(':');
    if (colon == std::string::npos) return;
    const std::string name = Lower(std::string_view(m_line).substr(0, colon));
    const std::string value = Lower(std::string_view(m_line).substr(colon + 1));
    if (name == "transfer-encoding" && value.find("chunked") != std::string::npos) {
      m_chunked = true;
    } else if (name == "content-length") {
      const std::size_t first = value.find_first_not_of(" \t");
      std::uint64_t length = 0;
      std::size_t digits = 0;
      for (std::size_t i = first; i < value.size() && digits <= kMaxLengthDigits &&
                                  std::isdigit(static_cast<unsigned char>(value[i]));
           ++i, ++digits) {
        length = length * 10 + static_cast<std::uint64_t>(value[i] - '0');
      }
      if (digits > 0 && digits <= kMaxLengthDigits) {
        m_hasLength = true;
        m_remaining = length;
      }
    }
    return;
  }
  if (m_chunked) {
    m_stage = Stage::ChunkSize;
  } else if (m_hasLength && m_remaining == 0) {
    m_stage = Stage::Finished;
  } else {
    m_stage = Stage::Body;
  }
}

void TableReplyReader::chunkSizeByte(char c) {
  if (c != '\n') {
    if (m_line.size() >= kMaxSizeLineBytes) {
      m_stage = Stage::Broken;
    } else {
      m_line.push_back(c);
    }
    return;
  }
  if (m_line.empty() || m_line.back() != '\r') {
    m_stage = Stage::Broken;
    return;
  }
  m_line.pop_back();
  const std::string_view digits = std::string_view(m_line).substr(0, m_line.find(';'));
  std::uint64_t size = 0;
  bool valid = !digits.empty() && digits.size() <= kMaxSizeDigits;
  for (char d : digits) {
    const int value = HexDigit(d);
    valid = valid && value >= 0;
    size = size * 16 + static_cast<std::uint64_t>(std::max(value, 0));
  }
  m_line.clear();
  if (!valid) {
    m_stage = Stage::Broken;
  } else if (size == 0) {
    m_stage = Stage::Finished;
  } else {
    m_stage = Stage::ChunkData;
    m_remaining = size;
  }
}

void TableReplyReader::tableByte(char c) {
  if (m_table.size() < kRawSourceTableSize) m_table.push_back(c);
  m_tail.push_back(c);
  if (m_tail.size() > kEndMarker.size()) m_tail.erase(0, 1);
  if (m_tail == kEndMarker) m_endSeen = true;
}
