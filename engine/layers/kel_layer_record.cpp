/*
 * Moves a layer's fixed record to and from a stream field by field, so Write and Read must keep
 * the same order and widths. The fields add up to kSize: 250 + 120 + 1 + 1 + 4 + 2000 + 2000 + 4 =
 * 4380.
 */
#include "layers/kel_layer_record.h"

#include "core/stream_io.h"

namespace korvath_map {

bool KelLayerRecord::SetColumnTexts(const std::string& columns, const std::string& defaults) {
  // Both sizes are tested before either Put, so a refused second text cannot leave the first one
  // changed. 1999 bytes fit, 2000 do not.
  if (columns.size() >= m_columns.size() || defaults.size() >= m_defaults.size()) return false;
  return Put(m_columns, columns) && Put(m_defaults, defaults);
}

uint32_t KelLayerRecord::Write(ITF_StreamX* stream) const {
  if (!stream) return 0;
  StreamSpan span(stream);
  WriteBytes(stream, m_type.data(), m_type.size());
  WriteBytes(stream, m_kind.data(), m_kind.size());
  WriteU8(stream, m_format);
  WriteU8(stream, uint8_t(m_letter));
  WriteI32(stream, m_reserved);
  WriteBytes(stream, m_columns.data(), m_columns.size());
  WriteBytes(stream, m_defaults.data(), m_defaults.size());
  WriteI32(stream, m_tag);
  return span.Moved();
}

uint32_t KelLayerRecord::Read(ITF_StreamX* stream) {
  if (!stream || Remaining(stream) < kSize) return 0;
  StreamSpan span(stream);
  uint8_t letter = 0;
  ReadBytes(stream, m_type.data(), m_type.size());
  ReadBytes(stream, m_kind.data(), m_kind.size());
  ReadU8(stream, m_format);
  ReadU8(stream, letter);
  m_letter = char(letter);
  ReadI32(stream, m_reserved);
  ReadBytes(stream, m_columns.data(), m_columns.size());
  ReadBytes(stream, m_defaults.data(), m_defaults.size());
  ReadI32(stream, m_tag);
  return span.Moved();
}

}  // namespace korvath_map
