// Loading the codec, the parser registry, and a link whose codec is absent
// or incomplete.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "data_obj_registry.h"
#include "geo_error.h"
#include "map_comm.h"
#include "program_folder.h"
#include "test_frames.h"

namespace {

// The constructor's exception and what the loader printed.
std::pair<Geo_string, std::string> constructFailing() {
  // The loader prints from inside the constructor, so the capture starts before the link is made;
  // GetCapturedStdout ends it.
  testing::internal::CaptureStdout();
  Geo_string message;
  try {
    CMapComm link;
    // ADD_FAILURE does not leave the function: the caller gets an empty message, and its own
    // comparison fails too.
    ADD_FAILURE() << "no exception";
  } catch (const Geo_Exception& e) {
    message = e.message;
    EXPECT_EQ(e.code, 0);
  }
  return {message, testing::internal::GetCapturedStdout()};
}

}  // namespace

TEST(CodecLoader, LoadsOnceAndKeepsOneParserPerType) {
  DataObjRegistry* registry = DataObjRegistry::instance();
  ASSERT_TRUE(registry->load(L"msgcodec_ce.dll"));
  ASSERT_TRUE(registry->load(L"msgcodec_ce.dll"));
  RecordingObserver observer;
  Comm_IData* first = registry->GetDataObj(150, &observer);
  ASSERT_NE(first, nullptr);
  // The parser belongs to the caller until it comes back; then it is reused.
  std::vector<uint8_t> frame = makeFrame(150, std::vector<uint8_t>(268, 0x42));
  int32_t pos = 0;
  // The 268 body bytes and 15 of framing make a 283-byte frame; the 7 passed here comes back as
  // the notice's value.
  EXPECT_EQ(first->ParseFrames(7, frame.data(), int32_t(frame.size()), &pos), 1);
  registry->PutDataObj(150, first);
  EXPECT_EQ(registry->GetDataObj(150, nullptr), first);
  registry->PutDataObj(150, first);
  ASSERT_EQ(observer.notices().size(), 1u);
  EXPECT_EQ(observer.notices()[0].value, 7u);
  EXPECT_EQ(observer.notices()[0].type, 150);
  // The registry is shared by the whole process, so it goes here to let the next test start with
  // no codec loaded.
  DataObjRegistry::destroy();
}

TEST(CodecLoader, MissingCodecThrowsAfterTwoLines) {
  const ombrix_test::ProgramFolder folder;
  const auto [message, printed] = constructFailing();
  EXPECT_EQ(message, L"load msgcodec_ce.dll fail");
  EXPECT_EQ(printed, "Loadmsgcodec_ce.dll failed\nSYS-2: No such file or directory\n");
  DataObjRegistry::destroy();  // nothing loaded, nothing to destroy
}

TEST(CodecLoader, CodecWithoutDestroyStaysLoadedAndFails) {
  const ombrix_test::ProgramFolder folder;
  const std::string codec = folder.path() + "/libmsgcodec_ce.so";
  // This library exports createDataObj alone: it loads, and the lookup of destroyDataObj is what
  // fails.
  std::filesystem::copy_file(FAKE_CODEC_PATH, codec);
  const auto [message, printed] = constructFailing();
  EXPECT_EQ(message, L"load msgcodec_ce.dll fail");
  EXPECT_EQ(printed, "Get destroyDataObj function failed.\nSYS-2: No such file or directory\n");
  // RTLD_NOLOAD gives a handle only if the library is already in the process. That handle is one
  // more reference, so it is closed again; otherwise the check after destroy would still find the
  // library.
  void* stillLoaded = dlopen(codec.c_str(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(stillLoaded, nullptr);
  if (stillLoaded != nullptr) dlclose(stillLoaded);
  DataObjRegistry::destroy();
  EXPECT_EQ(dlopen(codec.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}
