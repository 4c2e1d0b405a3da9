// The built library as the server link sees it: loaded with dlopen by its
// path in the program folder, its two exports bound by name. Every type id
// of the 16-bit range (and the largest 32-bit one) either gives a new object
// of the class that the golden generator names for it, which decodes the
// generator's frame of that id, or throws "Invalid data type." with code 0.

#include <cxxabi.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <typeinfo>

#include "codec_library.h"
#include "comm_codec.h"
#include "comm_frame_head.h"
#include "geo_error.h"
#include "golden_frames.h"
#include "peer_program.h"

namespace {

std::string ClassName(Comm_IData* object) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(typeid(*object).name(), nullptr, nullptr, &status), &std::free);
  return status == 0 ? name.get() : "?";
}

// The golden frames by type id: the first frame the generator wrote for it.
std::map<uint32_t, const GoldenFrame*> GoldenById() {
  std::map<uint32_t, const GoldenFrame*> byId;
  for (const GoldenFrame& f : Golden()) byId.emplace(f.type, &f);
  return byId;
}

TEST_F(CodecLibrary, EveryTypeIdGivesItsClassOrInvalidDataType) {
  const std::map<uint32_t, const GoldenFrame*> golden = GoldenById();
  int made = 0;
  std::vector<uint32_t> ids;
  for (uint32_t id = 0; id <= 0xFFFF; ++id) ids.push_back(id);
  ids.push_back(0xFFFFFFFF);
  for (uint32_t id : ids) {
    auto g = golden.find(id);
    // The link places a frame by the same ranges the catalogue serves.
    EXPECT_EQ(Comm_IsCatalogueType(id), g != golden.end()) << id;
    if (g == golden.end()) {
      try {
        Comm_IData* object = create(id);
        destroy(object);
        ADD_FAILURE() << "id " << id << " made an object";
      } catch (const Geo_Exception& e) {
        EXPECT_EQ(e.message, L"Invalid data type.") << id;
        EXPECT_EQ(e.code, 0) << id;
      }
      continue;
    }
    SCOPED_TRACE("id " + std::to_string(id));
    const GoldenFrame& f = *g->second;
    Comm_IData* object = create(id);
    ASSERT_NE(object, nullptr);
    ++made;
    EXPECT_EQ(ClassName(object), f.className);

    // The classes of 40 and 147 skip frames of their own id, as the
    // generator says ("refused").
    ViewingObserver observer(*FindParser(f.className));
    EXPECT_EQ(object->AttachObserver(&observer), 1);
    std::vector<uint8_t> buf = f.bytes;
    int32_t pos = 0;
    EXPECT_EQ(object->ParseFrames(7, buf.data(), static_cast<int32_t>(buf.size()), &pos),
              f.decoded ? 1 : 0);
    EXPECT_EQ(pos, static_cast<int32_t>(buf.size()));
    ASSERT_EQ(observer.notices.size(), f.decoded ? 1u : 0u);
    if (f.decoded) {
      EXPECT_EQ(observer.notices[0].value, 7u);
      EXPECT_EQ(observer.notices[0].type, f.type);
      EXPECT_EQ(observer.notices[0].idFrom, f.head[3]);
      EXPECT_EQ(observer.notices[0].idTo, f.head[4]);
      ExpectRecord(f, observer.views[0]);
    }
    destroy(object);
  }
  EXPECT_EQ(made, 138);
}

TEST_F(CodecLibrary, EachCallMakesANewIndependentObject) {
  Comm_IData* a = create(2);
  Comm_IData* b = create(2);
  ASSERT_NE(a, b);
  RecordingObserver observer;
  a->AttachObserver(&observer);
  const GoldenFrame& f = *GoldenById().at(2);
  std::vector<uint8_t> buf = f.bytes;
  int32_t pos = 0;
  EXPECT_EQ(b->ParseFrames(0, buf.data(), static_cast<int32_t>(buf.size()), &pos), 1);
  EXPECT_TRUE(observer.notices.empty());
  destroy(a);
  destroy(b);
  destroy(nullptr);
}

// Only the two exports are ours; the exception's type information may show.
TEST(CodecLibraryFile, ExportsTheTwoFunctionsOnly) {
  const ombrix_test::ProgramRun nm =
      ombrix_test::RunProgram({"nm", "-D", "--defined-only", kCodecLibrary});
  ASSERT_EQ(nm.status, 0) << nm.errors;
  std::vector<std::string> symbols;
  std::istringstream lines(nm.output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string address, kind, name;
    words >> address >> kind >> name;
    if (name.rfind("_ZTI", 0) == 0 || name.rfind("_ZTS", 0) == 0) {
      EXPECT_NE(name.find("Geo_"), std::string::npos) << name;
      continue;
    }
    symbols.push_back(kind + " " + name);
  }
  EXPECT_EQ(symbols, (std::vector<std::string>{"T createDataObj", "T destroyDataObj"}));
}

}  // namespace
