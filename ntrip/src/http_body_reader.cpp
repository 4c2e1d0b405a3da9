#include "http_body_reader.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>

#include "geo_number_text.h"

namespace {

// More hexadecimal digits than this would overflow the count.
constexpr std::size_t kMaxSizeDigits = 15;
constexpr std::size_t kMaxLengthDigits = 18;

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

void HttpBodyReader::take(char c, std::string& body) {
  switch (m_stage) {
    case Stage::Header:
      headerByte(c);
      break;
    case Stage::Body:
      body.push_back(c);
      if (m_hasLength && --m_remaining == 0) m_stage = Stage::Finished;
      break;
    case Stage::ChunkSize:
      chunkSizeByte(c);
      break;
    case Stage::ChunkData:
      body.push_back(c);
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

bool HttpBodyReader::awaitsEnd() const {
  switch (m_stage) {
    case Stage::Body:
      return m_hasLength;
    case Stage::ChunkSize:
    case Stage::ChunkData:
    case Stage::ChunkEnd:
      return true;
    default:
      return false;
  }
}

void HttpBodyReader::headerByte(char c) {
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

void HttpBodyReader::headerLine() {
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
      if (digits > 0) {
        m_hasLength = true;
        m_remaining =
            digits <= kMaxLengthDigits ? length : std::numeric_limits<std::uint64_t>::max();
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

void HttpBodyReader::chunkSizeByte(char c) {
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
    const int value = Geo_HexDigitValue(d);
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
