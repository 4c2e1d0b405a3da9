// An object that serves two interface chains: one reference count, one
// identity, and the ITF_Obj and ITF_Persist slots of the second chain
// leading to those of the first.

#include <gtest/gtest.h>

#include "core/gis_persist_context.h"
#include "core/gis_persistent.h"
#include "core_test_util.h"

using namespace korvath_map;
using korvath_map::test::Hex;
using korvath_map::test::NewStream;

namespace {

class ITF_Front : public ITF_Persist {
 public:
  virtual int Front() = 0;

 protected:
  ~ITF_Front() = default;
};

class ITF_Back : public ITF_Persist {
 public:
  virtual int Back() = 0;

 protected:
  ~ITF_Back() = default;
};

class TwoFaced final : public Gis_Persistent<TwoFaced, ITF_Front, ITF_Back> {
 public:
  static constexpr const wchar_t* kClassName = L"TwoFaced";
  static constexpr Gis_InterfaceName kNames[] = {
      {L"ITF_Obj", 0},   {L"ITF_Persist", 0}, {L"Gis_Persist", 0},
      {L"ITF_Front", 0}, {L"ITF_Back", 1},
  };
  int Clone(ITF_Obj**) override { return 0; }
  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext*) override {
    return stream->Write("\x2a", 1);
  }
  uint32_t Load(ITF_StreamX*, Gis_PersistContext*) override { return 0; }
  int Front() override { return 1; }
  int Back() override { return 2; }
};

template <class T>
T* Ask(ITF_Obj* obj, const wchar_t* name) {
  void* out = nullptr;
  obj->QueryInterface(name, &out);
  return static_cast<T*>(out);
}

TEST(MultiInterface, TheSecondChainSharesCountAndNames) {
  auto* made = new TwoFaced;
  ITF_Front* front = Ask<ITF_Front>(static_cast<ITF_Front*>(made), L"ITF_Front");
  ASSERT_NE(front, nullptr);
  ITF_Back* back = Ask<ITF_Back>(front, L"ITF_Back");
  ASSERT_NE(back, nullptr);
  EXPECT_NE(static_cast<void*>(back), static_cast<void*>(front));  // a part of its own
  EXPECT_EQ(back->Back(), 2);
  EXPECT_EQ(front->GetRefCount(), 2u);
  EXPECT_EQ(back->AddRef(), 3u);  // one count, whichever part is asked
  EXPECT_EQ(front->Release(), 2u);
  EXPECT_STREQ(back->GetClassName(), L"TwoFaced");

  // Every name asked through the second part gives what the first gives.
  EXPECT_EQ(Ask<ITF_Front>(back, L"ITF_Front"), front);
  EXPECT_EQ(Ask<ITF_Back>(back, L"ITF_Back"), back);
  EXPECT_EQ(Ask<void>(back, L"Nothing"), nullptr);
  EXPECT_EQ(front->GetRefCount(), 4u);
  front->Release();
  front->Release();
  EXPECT_EQ(back->Release(), 1u);
  EXPECT_EQ(front->Release(), 0u);  // gone, through either part
}

TEST(MultiInterface, OneIdentityInAPersistContext) {
  Gis_ObjPtr<ITF_Front> front(new TwoFaced);
  Gis_ObjPtr<ITF_Back> back;
  ASSERT_TRUE(back.QueryFrom(front.get(), L"ITF_Back"));
  Gis_PersistContext context;
  auto stream = NewStream();
  const uint32_t first = back->SaveObject(stream.get(), &context);
  EXPECT_EQ(front->SaveObject(stream.get(), &context), 4u);  // the same object: its id alone
  EXPECT_EQ(Hex(stream.get()).substr(0, 8), "01000000");
  EXPECT_EQ(Hex(stream.get()).substr(2 * first), "01000000");
}

}  // namespace
