#pragma once
// What every layer keeps for its caller: its name, whether it is drawn and
// whether it takes part in selections, and two values the engine never
// reads. Layer records hold them so (little-endian):
//   user value   i32
//   visible      u8
//   user byte    u8
//   selectable   u8
//   reserved     u8 (0; ignored when read)
//   name         string record (ANSI code page)

#include <string>

#include "itf_streamx.h"

namespace korvath_map {

struct LayerProperties {
  int32_t userValue = 0;   // stored for the caller
  uint8_t visible = 1;     // drawn when not 0
  uint8_t userByte = 255;  // stored for the caller
  uint8_t selectable = 1;  // takes part in map-wide selection when not 0
  std::wstring name;
};

void WriteLayerProperties(ITF_StreamX* stream, const LayerProperties& properties);
// False when the stream ends inside them; the bytes it has are consumed
// either way, and `properties` may then hold a part.
bool ReadLayerProperties(ITF_StreamX* stream, LayerProperties& properties);

}  // namespace korvath_map
