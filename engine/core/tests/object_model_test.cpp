// Reference counting, interface lookup by name, the class registry and the
// create_obj entry point.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "carto_exports.h"
#include "core_test_util.h"
#include "itf_maps.h"

using namespace korvath_map;
using korvath_map::test::Make;

namespace {

// The registration name of one class and the interface names it must answer. "ITF_Obj" is left out
// because the test adds it for each class.
struct ClassNames {
  const wchar_t* className;
  std::vector<const wchar_t*> answers;  // besides "ITF_Obj"
};

// Every class of this part of the engine and every name it answers.
std::vector<ClassNames> RegisteredClasses() {
  // These four do not list ITF_Persist, so the test also proves that they refuse the persistence
  // names.
  std::vector<ClassNames> classes = {
      {L"Gis_MemoryStream", {L"ITF_StreamX", L"Gis_Stream", L"Gis_MemoryStream"}},
      {L"Gis_ObjArray", {L"ITF_ObjArray", L"Gis_ObjArray"}},
      {L"Gis_IntMapObj", {L"ITF_IntMapObj", L"Gis_IntMapObj"}},
      {L"Gis_StringMapObj", {L"ITF_StringMapObj", L"Gis_StringMapObj"}},
  };
  // Persistable classes answer their two own names and the persistence names.
  for (std::wstring x :
       {L"AnsiString", L"IntArray", L"DoubleArray", L"StringArray", L"PersistArray", L"IntMapInt",
        L"IntMapDouble", L"IntMapString", L"IntMapPersist", L"StringMapInt", L"StringMapDouble",
        L"StringMapPersist"}) {
    static std::vector<std::wstring> keep;  // the texts outlive the table
    keep.push_back(L"ITF_" + x);
    keep.push_back(L"Gis_" + x);
    // The ITF_ text was pushed just before the Gis_ text, so it is second from the end: for
    // "IntArray" this gives "ITF_IntArray".
    const wchar_t* itf = keep[keep.size() - 2].c_str();
    const wchar_t* gis = keep.back().c_str();
    classes.push_back({gis, {L"ITF_Persist", L"Gis_Persist", itf, gis}});
  }
  return classes;
}

// Each class is asked for the names of all the others too, so an extra answer fails just as a
// missing one does. A new class needs a row in RegisteredClasses to be covered.
TEST(ObjectModel, EveryClassIsRegisteredAndAnswersExactlyItsNames) {
  std::set<std::wstring> allNames = {L"ITF_Obj"};
  for (const auto& c : RegisteredClasses()) allNames.insert(c.answers.begin(), c.answers.end());

  for (const auto& c : RegisteredClasses()) {
    SCOPED_TRACE(test::Narrow(c.className));
    Gis_ObjPtr<ITF_Obj> obj = Make<ITF_Obj>(c.className, L"ITF_Obj");
    ASSERT_TRUE(obj) << "not registered";
    EXPECT_STREQ(obj->GetClassName(), c.className);
    EXPECT_EQ(obj->GetRefCount(), 1u);  // only our smart pointer holds it

    std::set<std::wstring> answers(c.answers.begin(), c.answers.end());
    answers.insert(L"ITF_Obj");
    for (const std::wstring& name : allNames) {
      // Starts as a non-null value, so a refused query passes only if it writes null itself.
      void* out = reinterpret_cast<void*>(1);
      int found = obj->QueryInterface(name.c_str(), &out);
      EXPECT_EQ(found, answers.count(name) ? 1 : 0) << test::Narrow(name);
      if (found) {
        EXPECT_EQ(out, obj.get());  // one base: every name gives the object itself
        EXPECT_EQ(obj->GetRefCount(), 2u);
        // Gives back the reference the query took; without this the next name found would see a
        // count of 3 instead of 2.
        obj->Release();
      } else {
        EXPECT_EQ(out, nullptr);
      }
    }
  }
}

TEST(ObjectModel, ReferenceCountLifecycle) {
  ITF_Obj* obj = nullptr;
  ASSERT_EQ(create_obj(L"Gis_IntArray", &obj), 1);
  EXPECT_EQ(obj->GetRefCount(), 1u);
  EXPECT_EQ(obj->AddRef(), 2u);
  EXPECT_EQ(obj->Release(), 1u);
  EXPECT_EQ(obj->Release(), 0u);  // gone: the leak checker sees no block left
}

// Names match exactly: other case, a missing letter, a trailing space and the empty string are all
// refused, and no refusal may change the count.
TEST(ObjectModel, QueryInterfaceRefusals) {
  Gis_ObjPtr<ITF_Obj> obj = Make<ITF_Obj>(L"Gis_IntArray", L"ITF_Obj");
  EXPECT_EQ(obj->QueryInterface(L"ITF_Obj", nullptr), 0);
  EXPECT_EQ(obj->GetRefCount(), 1u);
  void* out = nullptr;
  for (const wchar_t* wrong :
       {L"itf_obj", L"ITF_OBJ", L"ITF_Ob", L"ITF_Obj ", L"", L"ITF_Geometry"})
    EXPECT_EQ(obj->QueryInterface(wrong, &out), 0);
  EXPECT_EQ(obj->QueryInterface(nullptr, &out), 0);
  EXPECT_EQ(obj->GetRefCount(), 1u);
}

TEST(ObjectModel, CreateObjEntryPoint) {
  // A marker address that is only compared, never dereferenced. On failure create_obj leaves the
  // caller's pointer as it was, whereas a refused QueryInterface sets it to null.
  ITF_Obj* sentinel = reinterpret_cast<ITF_Obj*>(0x10);
  ITF_Obj* out = sentinel;
  EXPECT_EQ(create_obj(L"Gis_FileMapStream", &out), 0);  // exists later, never registered
  EXPECT_EQ(out, sentinel);
  EXPECT_EQ(create_obj(L"gis_intarray", &out), 0);
  EXPECT_EQ(create_obj(nullptr, &out), 0);
  EXPECT_EQ(out, sentinel);
  EXPECT_EQ(create_obj(L"Gis_IntArray", nullptr), 0);

  Gis_ObjPtr<ITF_Obj> none;
  CreateObjectByName(L"Gis_Unknown", &none);
  EXPECT_FALSE(none);
}

TEST(ObjectModel, SmartPointerAssignmentKeepsOneReference) {
  Gis_ObjPtr<ITF_Obj> a = Make<ITF_Obj>(L"Gis_IntArray", L"ITF_Obj");
  {
    Gis_ObjPtr<ITF_Obj> b = a;
    EXPECT_EQ(a->GetRefCount(), 2u);
    b = a;  // same pointer: nothing happens
    EXPECT_EQ(a->GetRefCount(), 2u);
    // Assigning a different object drops b's reference to the first one, so a goes from 2 back to
    // 1 and the new object has b as its only holder.
    b = Make<ITF_Obj>(L"Gis_IntArray", L"ITF_Obj");
    EXPECT_EQ(a->GetRefCount(), 1u);
    EXPECT_EQ(b->GetRefCount(), 1u);
  }
  EXPECT_EQ(a->GetRefCount(), 1u);
}

TEST(ObjectModel, RegistryRefusesTheSameFactoryTwice) {
  Gis_ClassRegistry& registry = GetClassRegistry();
  auto found = registry.find(L"Gis_IntArray");
  ASSERT_NE(found, registry.end());
  EXPECT_NE(found->second->Registered(), 0u);
  // The factory found in the registry already reports itself as registered, so adding it again
  // must return 0.
  EXPECT_EQ(RegisterFactory(registry, found->second), 0);
}

TEST(ObjectModel, CloneIsIndependentWithOneReference) {
  auto text = Make<ITF_AnsiString>(L"Gis_AnsiString", L"ITF_AnsiString");
  text->Set("abc");
  ITF_Obj* raw = nullptr;
  ASSERT_EQ(text->Clone(&raw), 1);
  EXPECT_EQ(raw->GetRefCount(), 1u);
  Gis_ObjPtr<ITF_AnsiString> copy;
  // QueryFrom takes a reference of its own, which keeps the clone alive when the raw one is
  // released on the next line.
  copy.QueryFrom(raw, L"ITF_AnsiString");
  raw->Release();
  copy->Set("xyz");
  EXPECT_STREQ(text->Get(), "abc");
  EXPECT_STREQ(copy->Get(), "xyz");
  EXPECT_EQ(text->Clone(nullptr), 0);
}

}  // namespace
