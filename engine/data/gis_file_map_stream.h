#pragma once
// A stream whose data lives in a file of its own, mapped into memory:
// reads and writes go straight to the mapped view and the file grows in
// fixed steps. Made only by create_fileMappingStream, not by class name.

#include <ctime>
#include <string>

#include "core/gis_stream.h"

namespace korvath_map {

class Gis_FileMapStream final : public Gis_Stream<Gis_FileMapStream> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_FileMapStream";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_StreamX", L"Gis_Stream",
                                              L"Gis_FileStream", L"Gis_FileMapStream"};
  // Bytes the file grows by when a write reaches past its end.
  static constexpr uint32_t kGrowthStep = 16384;
  // Header bytes before the data.
  static constexpr uint32_t kHeadSize = 216;
  // Longest path accepted, in characters.
  static constexpr size_t kMaxPath = 2999;

  // Opens (read-write: creates) the file; a failed open leaves the stream
  // closed, which GetFileHandle tells.
  Gis_FileMapStream(const wchar_t* path, bool readOnly);
  ~Gis_FileMapStream();

  // The descriptor of the open file, -1 while closed.
  int GetFileHandle() const { return m_fd; }

  int Clone(ITF_Obj** out) override;
  int IsReadOnly() override { return m_readOnly; }
  uint32_t Seek(uint32_t offset, int origin) override;
  uint32_t GetPosition() override { return m_position; }
  int SetSize(uint32_t size) override;
  uint32_t GetSize() override { return m_length; }
  void* GetBuffer() override { return nullptr; }
  int Attach(void*, uint32_t) override { return 0; }
  int Detach(void*) override { return 0; }
  int SaveToFile(const char* path) override;
  int LoadFromFile(const char* path) override;
  uint32_t ReadRaw(void* buffer, uint32_t count) override;
  uint32_t WriteRaw(const void* buffer, uint32_t count) override;
  uint32_t CopyTo(Gis_ObjPtr<ITF_StreamX> destination, uint32_t count) override;

  // Slots after ITF_StreamX, in this order.
  virtual const wchar_t* GetPath();   // slot 24: empty while closed
  virtual int IsModified();           // slot 25: changed through another handle
  virtual int RememberFileTime();     // slot 26
  virtual Gis_FileMapStream* Self();  // slot 27: no reference added
  virtual int Reopen();               // slot 28
  virtual uint32_t LoadState(Gis_ObjPtr<ITF_StreamX> stream);  // slot 29: bytes consumed
  virtual uint32_t SaveState(Gis_ObjPtr<ITF_StreamX> stream);  // slot 30: bytes written

 private:
  bool Open(const std::wstring& path, bool readOnly);
  void Close();
  bool Map(uint64_t size);
  void Unmap();
  bool MakeRoom(uint64_t more);
  void StoreLength(uint32_t length);
  bool FileTime(timespec& out) const;

  std::wstring m_path;  // empty while closed
  bool m_readOnly = false;
  uint64_t m_fileSize = 0;          // bytes, as last known
  int m_fd = -1;                    // -1 while closed
  unsigned char* m_view = nullptr;  // the whole file mapped, or null
  uint32_t m_position = 0;          // offset into the data
  uint32_t m_length = 0;            // copy of the data length in the header
  timespec m_writeTime = {};        // last-write time remembered
};

}  // namespace korvath_map
