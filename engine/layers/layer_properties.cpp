/*
 * Stores the properties as a bare run of fields without tag or length, so writer and reader must
 * keep the same order and widths.
 */
#include "layers/layer_properties.h"

#include "core/stream_io.h"
#include "core/string_record.h"

namespace korvath_map {

void WriteLayerProperties(ITF_StreamX* stream, const LayerProperties& properties) {
  WriteI32(stream, properties.userValue);
  WriteU8(stream, properties.visible);
  WriteU8(stream, properties.userByte);
  WriteU8(stream, properties.selectable);
  WriteU8(stream, 0);
  WriteWString(stream, properties.name);
}

bool ReadLayerProperties(ITF_StreamX* stream, LayerProperties& properties) {
  uint8_t reserved = 0;
  // The chain stops at the first failed read, leaving later fields as they were.
  return ReadI32(stream, properties.userValue) && ReadU8(stream, properties.visible) &&
         ReadU8(stream, properties.userByte) && ReadU8(stream, properties.selectable) &&
         ReadU8(stream, reserved) && ReadWholeWString(stream, properties.name);
}

}  // namespace korvath_map
