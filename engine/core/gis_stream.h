#pragma once
// The common base of the engine's streams: the four slots that every
// stream derives from its position, size and raw transfers.

#include "gis_object.h"
#include "itf_streamx.h"

namespace korvath_map {

template <class Derived>
class Gis_Stream : public Gis_Object<Derived, ITF_StreamX> {
public:
  int IsEOF() override { return this->GetPosition() == this->GetSize(); }
  int IsBOF() override { return this->GetPosition() == 0; }
  uint32_t Read(void* buffer, uint32_t count) override { return this->ReadRaw(buffer, count); }
  uint32_t Write(const void* buffer, uint32_t count) override { return this->WriteRaw(buffer, count); }

protected:
  Gis_Stream() = default;
  ~Gis_Stream() = default;
};

}  // namespace korvath_map
