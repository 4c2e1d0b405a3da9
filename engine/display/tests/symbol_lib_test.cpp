// The symbol library: its list, its record, and its file in a temporary
// folder, written whole or not at all and read only when it holds a whole
// library.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core_test_util.h"
#include "display/gis_line_template.h"
#include "display/gis_multi_fill_symbol.h"
#include "display/gis_multi_line_symbol.h"
#include "display/gis_multi_point_symbol.h"
#include "display/gis_simple_point_symbol.h"
#include "display/gis_symbol_lib.h"
#include "symbol_test_util.h"
#include "temp_folder.h"

using namespace korvath_map;
using korvath_map::test::Circle;
using korvath_map::test::Hex;
using korvath_map::test::MemberAt;
using korvath_map::test::NameHex;
using korvath_map::test::NewStream;
using korvath_map::test::Record;
using korvath_map::test::SavedBody;
using korvath_map::test::StreamOf;

namespace {

// Exercises Gis_SymbolLib as a list of counted symbols, as a saved record and as a file on disk.
// Bytes are handled as hex text, so a byte count is half a string's length and a byte offset is
// doubled. Saved bodies serve as the measure of equality: a copy must give the same text as its
// source, and a refused load must leave the library's text as it was. Load appends to the list,
// while LoadFromFile replaces it, and several expected counts depend on that difference. FileHex
// gives an empty string for a file that cannot be opened.
std::string FileHex(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  return ombrix_test::HexOf(bytes.data(), bytes.size());
}

// Writes `hex` as the file form of a stream: its size, then its bytes.
void WriteFileForm(const std::string& path, const std::string& hex) {
  // A failed ASSERT leaves only this helper, so the calling test carries on after it.
  ASSERT_EQ(StreamOf(hex)->SaveToFile(path.c_str()), 1);
}

Gis_ObjPtr<Gis_SymbolLib> NewLib() { return Gis_ObjPtr<Gis_SymbolLib>(new Gis_SymbolLib()); }

// GoogleTest builds a new fixture for each test, so every test gets its own m_folder object and
// Path gives names inside it.
class SymbolLibrary : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return m_folder.join(name); }

  // A library of every kind: a circle standing twice, composites of each
  // kind, the point composite sharing the circle.
  Gis_ObjPtr<Gis_SymbolLib> Full() {
    Gis_ObjPtr<Gis_SymbolLib> lib(new Gis_SymbolLib());
    // This one object stands in four places: twice in the point composite and at positions 0 and 4
    // of the library. The round trip test relies on those positions to see whether sharing
    // survives a save.
    auto circle = Circle(2);
    Gis_ObjPtr<Gis_MultiPointSymbol> point(new Gis_MultiPointSymbol());
    Gis_ObjPtr<ITF_PointSymbol> member;
    member.QueryFrom(circle.get(), L"ITF_PointSymbol");
    point->AddSymbol(member.get());
    point->AddSymbol(member.get());
    point->SetName(L"点");
    lib->AddSymbol(circle.get());
    lib->AddSymbol(point.get());
    // The temporary pointer lets go at the end of the statement; the library's own reference keeps
    // the symbol alive.
    lib->AddSymbol(Gis_ObjPtr<ITF_Symbol>(new Gis_MultiLineSymbol()).get());
    lib->AddSymbol(Gis_ObjPtr<ITF_Symbol>(new Gis_MultiFillSymbol()).get());
    lib->AddSymbol(circle.get());
    return lib;
  }

  const ombrix_test::TempFolder m_folder;
};

TEST_F(SymbolLibrary, AnswersItsNamesAndKeepsAnOrderedList) {
  auto lib = NewLib();
  EXPECT_STREQ(lib->GetClassName(), L"Gis_SymbolLib");
  for (const wchar_t* name :
       {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist", L"ITF_SymbolLib", L"Gis_SymbolLib"}) {
    Gis_ObjPtr<ITF_Obj> got;
    EXPECT_TRUE(got.QueryFrom(lib.get(), name)) << test::Narrow(name);
  }
  Gis_ObjPtr<ITF_Obj> none;
  // The library holds symbols but is not one itself, so it must not answer to that interface.
  EXPECT_FALSE(none.QueryFrom(lib.get(), L"ITF_Symbol"));
  EXPECT_EQ(lib->ReservedLibQuery(), 0);
  EXPECT_EQ(lib->ReservedLibQuery2(), 0);

  auto a = Circle(1), b = Circle(2), c = Circle(3);
  EXPECT_EQ(lib->AddSymbol(nullptr), 0);
  for (const auto& s : {a, b, c}) EXPECT_EQ(lib->AddSymbol(s.get()), 1);
  EXPECT_EQ(lib->GetSymbolCount(), 3u);
  // One reference belongs to the local pointer and one to the library.
  EXPECT_EQ(a->GetRefCount(), 2u);
  EXPECT_EQ(lib->ReservedLibQuery(), 0);
  EXPECT_EQ(lib->ReservedLibQuery2(), 0);

  // Starts with a real pointer so that a failed call that writes anything, even null, is noticed.
  ITF_Symbol* out = a.get();
  EXPECT_EQ(lib->GetSymbolAt(nullptr, 0), 0);
  // With three symbols the valid positions are 0 to 2, so 3 is the first one out of range, here
  // and in the calls below.
  EXPECT_EQ(lib->GetSymbolAt(&out, 3), 0);
  EXPECT_EQ(out, a.get());  // left as it was
  EXPECT_EQ(lib->SetSymbolAt(nullptr, 0), 0);
  EXPECT_EQ(lib->SetSymbolAt(c.get(), 3), 0);
  EXPECT_EQ(lib->MoveSymbol(nullptr, 0), 0);
  // A symbol is found by identity, and this new circle was never added.
  EXPECT_EQ(lib->MoveSymbol(Circle(4).get(), 0), 0);
  EXPECT_EQ(lib->MoveSymbol(a.get(), 3), 0);
  EXPECT_EQ(lib->RemoveSymbolAt(3), 0);

  // The order is still a, b, c here, so none of the refused calls changed it. Moving a to 2 takes
  // it from the front and shifts the others down.
  EXPECT_EQ(lib->MoveSymbol(a.get(), 2), 1);   // b, c, a
  // Replaces c with a symbol that is already in the list; the same symbol may stand at more than
  // one position.
  EXPECT_EQ(lib->SetSymbolAt(b.get(), 1), 1);  // b, b, a
  const ITF_Symbol* expected[] = {b.get(), b.get(), a.get()};
  for (uint32_t i = 0; i < 3; ++i)
    EXPECT_EQ(MemberAt<ITF_Symbol>(lib.get(), i).get(), expected[i]) << i;
  // Being replaced must give up the library's reference to c, leaving only the local one.
  EXPECT_EQ(c->GetRefCount(), 1u);
  // Takes out one position only: b stays at the other, and the count falls from 3 to 2.
  EXPECT_EQ(lib->RemoveSymbolAt(0), 1);
  EXPECT_EQ(lib->GetSymbolCount(), 2u);
  EXPECT_EQ(lib->RemoveAllSymbols(), 1);
  EXPECT_EQ(lib->GetSymbolCount(), 0u);
  EXPECT_EQ(a->GetRefCount(), 1u);
}

TEST_F(SymbolLibrary, CloneHoldsACopyOfEverySymbol) {
  auto lib = Full();
  ITF_Obj* raw = nullptr;
  EXPECT_EQ(lib->Clone(nullptr), 0);
  ASSERT_EQ(lib->Clone(&raw), 1);
  Gis_ObjPtr<ITF_SymbolLib> copy;
  ASSERT_TRUE(copy.QueryFrom(raw, L"ITF_SymbolLib"));
  // Clone hands back a reference the caller owns. Once it is released the queried pointer is the
  // only holder, which the count of 1 confirms.
  raw->Release();
  EXPECT_EQ(copy->GetRefCount(), 1u);
  ASSERT_EQ(copy->GetSymbolCount(), lib->GetSymbolCount());
  for (uint32_t i = 0; i < lib->GetSymbolCount(); ++i) {
    auto ours = MemberAt<ITF_Symbol>(lib.get(), i), theirs = MemberAt<ITF_Symbol>(copy.get(), i);
    // Different objects with equal saved bodies: the clone copies the symbols instead of sharing
    // them.
    EXPECT_NE(ours.get(), theirs.get());
    EXPECT_EQ(SavedBody(theirs.get()), SavedBody(ours.get())) << i;
  }
}

// The file: the library's object record in the file form of a stream,
// read back by another library that writes it again byte for byte.
TEST_F(SymbolLibrary, FileRoundTripsThroughAnotherLibrary) {
  auto lib = Full();
  ASSERT_EQ(lib->SaveToFile(Path("symbols.lib").c_str()), 1);
  const std::string file = FileHex(Path("symbols.lib"));
  const std::string head = "01000000" + NameHex(L"Gis_SymbolLib");
  // Guards the substr calls and the subtraction below, which need a file longer than 38 bytes: 4
  // for the size word and 34 for the id and class name that open the record.
  ASSERT_GT(file.size(), 2u * 38);
  EXPECT_EQ(file.substr(8, 2 * 34), head);
  // The size word does not count itself, hence the 4 taken off. It is stored low byte first: a
  // size of 0x1234 would be 34 12 00 00. The two high bytes are written as 0, so the comparison
  // holds only while the record is shorter than 65536 bytes.
  const uint32_t size = static_cast<uint32_t>(file.size() / 2 - 4);
  const unsigned char sizeBytes[4] = {static_cast<unsigned char>(size),
                                      static_cast<unsigned char>(size >> 8), 0, 0};
  EXPECT_EQ(file.substr(0, 8), ombrix_test::HexOf(sizeBytes, 4));
  auto record = NewStream();
  lib->SaveObject(record.get());
  // Apart from the size word, the file is exactly what SaveObject writes to a stream.
  EXPECT_EQ(file.substr(8), Hex(record.get()));

  auto other = NewLib();
  // This circle must be gone after the load: the count below is 5, not 6.
  other->AddSymbol(Circle(9).get());
  ASSERT_EQ(other->LoadFromFile(Path("symbols.lib").c_str()), 1);
  ASSERT_EQ(other->GetSymbolCount(), 5u);
  for (uint32_t i = 0; i < 5; ++i) {
    auto ours = MemberAt<ITF_Symbol>(lib.get(), i), theirs = MemberAt<ITF_Symbol>(other.get(), i);
    EXPECT_NE(ours.get(), theirs.get());
    EXPECT_STREQ(theirs->GetClassName(), ours->GetClassName());
  }
  // The circle saved at positions 0 and 4 comes back as one shared object, not as two equal ones.
  EXPECT_EQ(MemberAt<ITF_Symbol>(other.get(), 0).get(), MemberAt<ITF_Symbol>(other.get(), 4).get());
  ASSERT_EQ(other->SaveToFile(Path("again.lib").c_str()), 1);
  EXPECT_EQ(FileHex(Path("again.lib")), file);
}

TEST_F(SymbolLibrary, LoadThroughAStreamAppends) {
  auto lib = Full();
  const std::string body = SavedBody(lib.get());
  auto other = NewLib();
  other->AddSymbol(Circle(9).get());
  auto s = StreamOf(body);
  // The body has no id or class name in front, only what Load reads, and the answer is the number
  // of bytes taken. The one circle already there stays first and the five loaded symbols follow,
  // which makes 6.
  EXPECT_EQ(other->Load(s.get(), nullptr), body.size() / 2);
  EXPECT_EQ(other->GetSymbolCount(), 6u);
  EXPECT_EQ(SavedBody(MemberAt<ITF_Symbol>(other.get(), 0).get()), SavedBody(Circle(9).get()));
}

// Members that give no object or no symbol are left out; a record that
// does not fit is refused and the library kept.
TEST_F(SymbolLibrary, LoadLeavesOutWhatIsNoSymbolAndRefusesWhatDoesNotFit) {
  Gis_ObjPtr<Gis_LineSimpleTemplate> dashes(new Gis_LineSimpleTemplate());
  const std::string circle = SavedBody(Circle(2).get());
  // Four members, of which only the last can stay: a class that cannot be created, a line template
  // that is no symbol, a memory stream, and a circle.
  const std::string body = "04000000" + Record(0, L"Gis_Unknown", "") +
                           Record(0, L"Gis_LineSimpleTemplate", SavedBody(dashes.get())) +
                           Record(0, L"Gis_MemoryStream", "") +
                           Record(0, L"Gis_SimplePointSymbol", circle);
  auto lib = NewLib();
  auto s = StreamOf(body);
  // Members left out still count as taken, so the answer is the length of the whole body.
  EXPECT_EQ(lib->Load(s.get(), nullptr), body.size() / 2);
  ASSERT_EQ(lib->GetSymbolCount(), 1u);
  EXPECT_EQ(SavedBody(MemberAt<ITF_Symbol>(lib.get(), 0).get()), circle);

  std::vector<std::string> refused = test::CutsOf(body);
  // A huge count with no members behind it, then a count of 2 followed by a single member.
  refused.push_back("ffffffff");
  refused.push_back("02000000" + Record(0, L"Gis_SimplePointSymbol", circle));
  // The library still holds the circle loaded above, so a refusal that cleared or extended it
  // would be seen.
  test::ExpectRefused(lib.get(), refused);
}

// A composite in the file that holds itself (its own id among its members)
// comes back without that member.
TEST_F(SymbolLibrary, CompositeThatHoldsItselfLoadsWithoutThatMember) {
  const std::string circle = SavedBody(Circle(2).get());
  Gis_MultiPointSymbol empty;
  const std::string emptyBody = SavedBody(&empty);
  // An empty composite's body ends with its member count, 4 bytes or 8 hex digits. Those are
  // replaced by a count of 2. The second 02000000 is the first member: the id the composite itself
  // gets in the file below, with no class name after it. The circle follows as the second member.
  const std::string composite = emptyBody.substr(0, emptyBody.size() - 8) + "02000000" +
                                "02000000" + Record(3, L"Gis_SimplePointSymbol", circle);
  WriteFileForm(
      Path("self.lib"),
      Record(1, L"Gis_SymbolLib", "01000000" + Record(2, L"Gis_MultiPointSymbol", composite)));
  auto lib = NewLib();
  ASSERT_EQ(lib->LoadFromFile(Path("self.lib").c_str()), 1);
  ASSERT_EQ(lib->GetSymbolCount(), 1u);
  Gis_ObjPtr<ITF_MultiPointSymbol> multi;
  ASSERT_TRUE(multi.QueryFrom(MemberAt<ITF_Symbol>(lib.get(), 0).get(), L"ITF_MultiPointSymbol"));
  ASSERT_EQ(multi->GetSymbolCount(), 1u);
  ITF_PointSymbol* member = nullptr;
  ASSERT_EQ(multi->GetSymbolAt(&member, 0), 1);
  EXPECT_STREQ(member->GetClassName(), L"Gis_SimplePointSymbol");
  // GetSymbolAt gives out a counted reference, which has to be returned by hand because member is
  // a plain pointer.
  member->Release();
}

// Whatever is wrong with the file, LoadFromFile answers 0 and the library
// keeps what it held.
TEST_F(SymbolLibrary, FilesWithoutAWholeLibraryChangeNothing) {
  auto source = Full();
  ASSERT_EQ(source->SaveToFile(Path("good.lib").c_str()), 1);
  const std::string good = FileHex(Path("good.lib"));
  // Drops the size word, 8 hex digits, so that WriteFileForm can put a fitting one in front of a
  // damaged record.
  const std::string record = good.substr(8);
  {
    // The last 5 bytes are missing while the size word still promises them. The inner block closes
    // the stream, so the bytes are on disk before the file is loaded.
    std::ofstream cut(Path("cut.lib"), std::ios::binary);
    const std::vector<uint8_t> bytes = ombrix_test::BytesOfHex(good.substr(0, good.size() - 10));
    cut.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // Here the size word agrees with the file, and it is the record inside that ends 5 bytes early.
  WriteFileForm(Path("cut-record.lib"), record.substr(0, record.size() - 10));
  // A whole and readable record, but of a symbol and not of a library.
  WriteFileForm(Path("circle.lib"),
                Record(1, L"Gis_SimplePointSymbol", SavedBody(Circle(2).get())));
  WriteFileForm(Path("count.lib"), Record(1, L"Gis_SymbolLib", "ffffffff"));
  WriteFileForm(Path("unknown.lib"), Record(1, L"Gis_Unknown", "00000000"));
  WriteFileForm(Path("empty.lib"), "");

  auto lib = NewLib();
  // Two symbols give the library something to lose. All the files are tried on the same library,
  // so its body must stay the same through the whole loop.
  lib->AddSymbol(Circle(5).get());
  lib->AddSymbol(Circle(6).get());
  const std::string before = SavedBody(lib.get());
  for (const char* name : {"missing.lib", "cut.lib", "cut-record.lib", "circle.lib", "count.lib",
                           "unknown.lib", "empty.lib"}) {
    EXPECT_EQ(lib->LoadFromFile(Path(name).c_str()), 0) << name;
    EXPECT_EQ(SavedBody(lib.get()), before) << name;
  }
  EXPECT_EQ(lib->LoadFromFile(nullptr), 0);
  EXPECT_EQ(lib->SaveToFile(Path("no-such-folder/x.lib").c_str()), 0);
  EXPECT_EQ(lib->SaveToFile(nullptr), 0);
}

// A save cut short (here by a file size limit) answers 0 and leaves the
// old file whole.
TEST_F(SymbolLibrary, SaveCutShortKeepsTheOldFile) {
  auto small = NewLib(), large = NewLib();
  small->AddSymbol(Circle(1).get());
  for (int i = 0; i < 100; ++i) large->AddSymbol(Circle(i).get());
  ASSERT_EQ(small->SaveToFile(Path("keep.lib").c_str()), 1);
  const std::string old = FileHex(Path("keep.lib"));
  // The limit applies while the lambda runs; the old bytes were read beforehand for the
  // comparison.
  EXPECT_EQ(
      test::AnswerWithFilesLimited([&] { return large->SaveToFile(Path("keep.lib").c_str()); }), 0)
      << "the cut save answered 1";
  EXPECT_EQ(FileHex(Path("keep.lib")), old);
  auto back = NewLib();
  ASSERT_EQ(back->LoadFromFile(Path("keep.lib").c_str()), 1);
  EXPECT_EQ(back->GetSymbolCount(), 1u);
  // Without the limit the large library fits.
  ASSERT_EQ(large->SaveToFile(Path("keep.lib").c_str()), 1);
  // The library held one symbol from the load before, so 100 and not 101 shows again that loading
  // a file replaces the list.
  ASSERT_EQ(back->LoadFromFile(Path("keep.lib").c_str()), 1);
  EXPECT_EQ(back->GetSymbolCount(), 100u);
}

}  // namespace
