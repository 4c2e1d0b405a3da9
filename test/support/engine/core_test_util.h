#pragma once
// Small helpers of the engine core tests: objects made by class name,
// streams from and to hex text, object records saved and loaded again, a
// save run where files cannot grow.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/gis_class_registry.h"
#include "core/gis_memory_stream.h"
#include "core/object_record.h"
#include "hex_text.h"

namespace korvath_map::test {

// A new object of a registered class, asked for interface `name`.
template <class T>
Gis_ObjPtr<T> Make(const wchar_t* className, const wchar_t* name) {
  return CreateObjectAs<T>(className, name);
}

inline Gis_ObjPtr<ITF_StreamX> NewStream() {
  return Make<ITF_StreamX>(L"Gis_MemoryStream", L"ITF_StreamX");
}

// ASCII names for test messages.
inline std::string Narrow(const std::wstring& text) {
  return std::string(text.begin(), text.end());
}

// Every byte of the stream as lower-case hex, no separators.
inline std::string Hex(ITF_StreamX* stream) {
  return ombrix_test::HexOf(stream->GetBuffer(), stream->GetSize());
}

// The name part of an object record (u32 units, UTF-16LE text) as hex.
inline std::string NameHex(const std::wstring& name) {
  auto s = NewStream();
  uint32_t units = static_cast<uint32_t>(name.size());
  unsigned char count[4] = {static_cast<unsigned char>(units), 0, 0, 0};
  s->WriteRaw(count, 4);
  for (wchar_t c : name) {
    unsigned char unit[2] = {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8)};
    s->WriteRaw(unit, 2);
  }
  return Hex(s.get());
}

// A stream holding the bytes of `hex` (spaces ignored), positioned at 0.
inline Gis_ObjPtr<ITF_StreamX> StreamOf(const std::string& hex) {
  Gis_ObjPtr<ITF_StreamX> stream = NewStream();
  const std::vector<uint8_t> bytes = ombrix_test::BytesOfHex(hex);
  stream->WriteRaw(bytes.data(), static_cast<uint32_t>(bytes.size()));
  stream->Seek(0, kSeekBegin);
  return stream;
}

// `object` saved as an object record and loaded with a fresh context,
// asked for interface `name` (null when the copy has none); the load must
// take every byte the save wrote. `saved`, when given, receives the record.
template <class T>
Gis_ObjPtr<T> Reloaded(ITF_Persist* object, const wchar_t* name,
                       Gis_ObjPtr<ITF_StreamX>* saved = nullptr) {
  auto s = NewStream();
  uint32_t written = object->SaveObject(s.get());
  s->Seek(0, kSeekBegin);
  Gis_ObjPtr<ITF_Obj> loaded;
  EXPECT_EQ(LoadObjectWithFreshContext(s, &loaded), written);
  if (saved) *saved = s;
  Gis_ObjPtr<T> back;
  back.QueryFrom(loaded.get(), name);
  return back;
}

// The copy of each object that an object record rebuilds saves the same
// bytes.
inline void ExpectRecordRoundTrips(std::initializer_list<ITF_Persist*> objects) {
  for (ITF_Persist* object : objects) {
    SCOPED_TRACE(Narrow(object->GetClassName()));
    Gis_ObjPtr<ITF_StreamX> saved;
    Gis_ObjPtr<ITF_Persist> back = Reloaded<ITF_Persist>(object, L"ITF_Persist", &saved);
    ASSERT_TRUE(back);
    auto again = NewStream();
    back->SaveObject(again.get());
    EXPECT_EQ(Hex(again.get()), Hex(saved.get()));
  }
}

// What `save` answers in a child process whose files cannot grow beyond
// 4096 bytes (a write past that fails with EFBIG, not a signal); -1 when
// the child did not finish.
inline int AnswerWithFilesLimited(const std::function<int()>& save) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(save() == 0 ? 0 : 1);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace korvath_map::test
