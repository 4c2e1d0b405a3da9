#pragma once
// The engine's seekable byte stream. Slot order is binding (see itf_obj.h).
// Offsets and sizes are unsigned 32-bit; the position never exceeds the
// size. A relative seek backwards is an offset whose 32-bit sum with the
// position lands at or before the size.

#include "itf_obj.h"

namespace korvath_map {

enum StreamOrigin : int { kSeekBegin = 0, kSeekCurrent = 1, kSeekEnd = 2 };

class ITF_StreamX : public ITF_Obj {
 public:
  virtual int IsReadOnly() = 0;  // slot 7
  virtual uint32_t Seek(uint32_t offset,
                        int origin) = 0;  // slot 8: new position, or 0 without moving
  virtual uint32_t GetPosition() = 0;     // slot 9
  virtual int IsEOF() = 0;                // slot 10
  virtual int IsBOF() = 0;                // slot 11
  virtual uint32_t Read(void* buffer, uint32_t count) = 0;         // slot 12: same as ReadRaw
  virtual uint32_t Write(const void* buffer, uint32_t count) = 0;  // slot 13: same as WriteRaw
  virtual int SetSize(uint32_t size) = 0;                          // slot 14
  virtual uint32_t GetSize() = 0;                                  // slot 15
  virtual void* GetBuffer() = 0;                        // slot 16: the data in place, or null
  virtual int Attach(void* buffer, uint32_t size) = 0;  // slot 17: adopt a malloc'ed block
  virtual int Detach(void* buffer) = 0;                 // slot 18: give it back unfreed
  virtual int SaveToFile(const char* path) = 0;         // slot 19: path in the ANSI code page
  virtual int LoadFromFile(const char* path) = 0;       // slot 20
  virtual uint32_t ReadRaw(void* buffer, uint32_t count) = 0;         // slot 21: bytes copied out
  virtual uint32_t WriteRaw(const void* buffer, uint32_t count) = 0;  // slot 22: bytes copied in
  virtual uint32_t CopyTo(Gis_ObjPtr<ITF_StreamX> destination, uint32_t count) = 0;  // slot 23

 protected:
  ~ITF_StreamX() = default;
};

}  // namespace korvath_map
