#pragma once
// A growable byte buffer in memory behind ITF_StreamX. Created by name to
// receive encoded geometries (callers read the result in place through
// GetBuffer and GetSize) and by engine code for metadata and blobs.

#include "core/gis_stream.h"

namespace korvath_map {

class Gis_MemoryStream final : public Gis_Stream<Gis_MemoryStream> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_MemoryStream";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_StreamX", L"Gis_Stream",
                                              L"Gis_MemoryStream"};

  Gis_MemoryStream() = default;
  // Data of `size` zero bytes, positioned at the start (when memory allows).
  explicit Gis_MemoryStream(uint32_t size);
  ~Gis_MemoryStream();

  int Clone(ITF_Obj** out) override;

  int IsReadOnly() override { return 0; }
  uint32_t Seek(uint32_t offset, int origin) override;
  uint32_t GetPosition() override { return m_position; }
  int SetSize(uint32_t size) override;
  uint32_t GetSize() override { return m_size; }
  void* GetBuffer() override { return m_data; }
  int Attach(void* buffer, uint32_t size) override;
  int Detach(void* buffer) override;
  int SaveToFile(const char* path) override;
  int LoadFromFile(const char* path) override;
  uint32_t ReadRaw(void* buffer, uint32_t count) override;
  uint32_t WriteRaw(const void* buffer, uint32_t count) override;
  uint32_t CopyTo(Gis_ObjPtr<ITF_StreamX> destination, uint32_t count) override;

  uint32_t Capacity() const { return m_capacity; }

 private:
  bool Grow(uint32_t size);
  void Forget();

  unsigned char* m_data = nullptr;  // malloc'ed block, null while nothing is held
  uint32_t m_position = 0;          // where the next read or write happens
  uint32_t m_capacity = 0;          // bytes allocated
  uint32_t m_size = 0;              // valid bytes, <= m_capacity
};

}  // namespace korvath_map
