#include "layer_properties.h"

#include "stream_io.h"
#include "string_record.h"

namespace korvath_map {

namespace {

// A string record reader takes what is there of a cut text; whether it was
// all there is seen from the length ahead of it.
bool ReadWholeName(ITF_StreamX* stream, std::wstring& name) {
  const uint32_t start = stream->GetPosition();
  int32_t length = 0;
  const bool whole = ReadI32(stream, length) &&
                     (length <= 0 || static_cast<uint32_t>(length) <= Remaining(stream));
  stream->Seek(start, kSeekBegin);
  ReadWString(stream, name);
  return whole;
}

}  // namespace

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
  return ReadI32(stream, properties.userValue) && ReadU8(stream, properties.visible) &&
         ReadU8(stream, properties.userByte) && ReadU8(stream, properties.selectable) &&
         ReadU8(stream, reserved) && ReadWholeName(stream, properties.name);
}

}  // namespace korvath_map
