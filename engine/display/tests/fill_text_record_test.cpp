// The fill and text symbols apart from their pixels: the names they
// answer, their records byte for byte, the records Load refuses, the font
// description's face name through a record, cloning and the calls refused
// for missing arguments.

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "core_test_util.h"
#include "display/gis_display_trans.h"
#include "display/gis_simple_fill_symbol.h"
#include "display/gis_simple_text_symbol.h"
#include "symbol_test_util.h"

using namespace korvath_map;
using korvath_map::test::Clean;
using korvath_map::test::NewStream;
using korvath_map::test::SavedBody;
using korvath_map::test::StreamOf;

namespace {

// Two hex digits stand for one byte, and numbers are little-endian, so colour 0xEBCE87 is written
// 87 ce eb 00. The 09 before the name is its length in bytes; no terminator follows it. The sum is
// 12 + 9 for the head and name, 16 for the four colour and style values, 8 for the width and 1 for
// the flag: 46 bytes.
const std::string kFillRecord = Clean(
    "ffffffff 0d000000 09000000 756e646566696e6564"  // id -1, R2_COPYPEN, "undefined"
    "87ceeb00"                                       // fill colour 0xEBCE87
    "00000000"                                       // solid
    "00000000"                                       // hatch 0
    "19197000"                                       // outline colour 0x701919
    "333333333333d33f"                               // outline width 0.3
    "00");                                           // flag

// "Courier New" as 16 UTF-16LE units, zero-padded.
const std::string kCourierFace =
    Clean("43006f00750072006900650072002000 4e0065007700 00000000000000000000");
const std::string kFontNumbers = std::string(56, '0');  // five i32 and eight bytes, all 0
// Three doubles, 48 digits. FaceUnitsAfterTheFirstZeroAreNotPartOfTheName finds the face by
// counting back from the record's end, so this piece has to stay last and directly behind the
// face.
const std::string kTextTail = Clean(
    "0000000000001040"    // character width 4.0
    "0000000000001040"    // character height 4.0
    "0000000000000000");  // spare value
// The head and name take 20 bytes, the text's length 4, colour and flag 5, the font's numbers 28,
// the face 32 and the tail 24: 113 bytes. The text's length therefore starts at byte 20, which the
// test of refused records relies on.
const std::string kTextRecord = Clean(
                                    "ffffffff 0d000000 08000000 756e646566696e65"  // "undefine"
                                    "00000000"                                     // no text
                                    "323ce600"  // colour 0xE63C32
                                    "00") +     // flag
                                kFontNumbers +
                                kCourierFace + kTextTail;

// One row for each symbol class, so that the tests looping over Kinds() run the same checks on
// both. A new class joins them by adding a row.
struct Kind {
  const char* name;
  // Makes a new symbol on each call, so no test sees state left by another.
  std::function<Gis_ObjPtr<ITF_Symbol>()> make;
  std::string record;
  size_t size;
  int32_t kind;
  // The class's own name has to come last, because AnswersExactlyItsNames compares GetClassName
  // with back().
  std::vector<const wchar_t*> answers;  // besides the common names
};

std::vector<Kind> Kinds() {
  return {
      {"fill",
       [] { return Gis_ObjPtr<ITF_Symbol>(new Gis_SimpleFillSymbol()); },
       kFillRecord,
       46,
       kSymbolFill,
       {L"ITF_FillSymbol", L"ITF_SimpleFillSymbol", L"Gis_SimpleFillSymbol"}},
      {"text",
       [] { return Gis_ObjPtr<ITF_Symbol>(new Gis_SimpleTextSymbol()); },
       kTextRecord,
       113,
       kSymbolText,
       {L"ITF_TextSymbol", L"ITF_SimpleTextSymbol", L"Gis_SimpleTextSymbol"}},
  };
}

TEST(FillTextRecord, DefaultRecordsByteForByte) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    // Guards the expected text itself: a digit pair lost from or added to the literal shows here,
    // before the symbol is blamed. For the fill, 92 digits / 2 = 46.
    EXPECT_EQ(kind.record.size() / 2, kind.size);
    test::ExpectDefaultRecord(kind.make, kind.record);
  }
}

TEST(FillTextRecord, AnswersExactlyItsNames) {
  const wchar_t* common[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist", L"ITF_Symbol"};
  // Held in one vector because the loop below tells rows apart by address; a second call of
  // Kinds() would return other objects, and no address would match.
  const auto kinds = Kinds();
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    auto symbol = kind.make();
    EXPECT_EQ(symbol->GetKind(), kind.kind);
    EXPECT_STREQ(symbol->GetClassName(), kind.answers.back());
    std::vector<const wchar_t*> answers(std::begin(common), std::end(common));
    answers.insert(answers.end(), kind.answers.begin(), kind.answers.end());
    // Names that neither class may answer. The other row's names are added below, so a fill symbol
    // that answered to ITF_TextSymbol would fail, and the reverse.
    std::vector<const wchar_t*> refused = {L"ITF_PointSymbol", L"ITF_LineSymbol", L"Gis_Symbol"};
    for (const Kind& other : kinds)
      if (&other != &kind)
        refused.insert(refused.end(), other.answers.begin(), other.answers.end());
    test::ExpectAnswers(symbol.get(), answers, refused);
  }
}

TEST(FillTextRecord, DefaultsThroughTheGetters) {
  Gis_SimpleFillSymbol fill;
  // The variables start at values other than the expected defaults, so a getter that returned
  // without writing would be noticed.
  int32_t style = -1, hatch = -1;
  COLORREF colour = 0, outline = 0;
  double width = 0;
  fill.GetColor(&colour);
  fill.GetFillStyle(&style);
  fill.GetHatchStyle(&hatch);
  fill.GetOutlineColor(&outline);
  fill.GetOutlineWidth(&width);
  EXPECT_EQ(colour, 0xEBCE87u);
  EXPECT_EQ(style, kFillSolid);
  EXPECT_EQ(hatch, kHatchHorizontal);
  EXPECT_EQ(outline, 0x701919u);
  EXPECT_EQ(width, 0.3);
  EXPECT_STREQ(fill.GetName(), L"undefined");
  EXPECT_EQ(fill.GetId(), -1);

  Gis_SimpleTextSymbol text;
  double charWidth = 0, charHeight = 0, spare = 1;
  LOGFONTW font;
  // Filled with a pattern so that the memcmp below proves GetFont writes the whole structure,
  // including the face name's units after its terminator.
  std::memset(&font, 0x5a, sizeof font);
  text.GetColor(&colour);
  text.GetCharWidth(&charWidth);
  text.GetCharHeight(&charHeight);
  text.GetSpareValue(&spare);
  text.GetFont(&font);
  EXPECT_EQ(colour, 0xE63C32u);
  EXPECT_EQ(charWidth, 4.0);
  EXPECT_EQ(charHeight, 4.0);
  EXPECT_EQ(spare, 0.0);
  EXPECT_STREQ(text.GetText(), L"");
  EXPECT_STREQ(text.GetName(), L"undefine");
  // All zero except the face: the numbers and the unused end of the name must compare equal as
  // well.
  LOGFONTW expected{};
  std::wcscpy(expected.lfFaceName, L"Courier New");
  EXPECT_EQ(std::memcmp(&font, &expected, sizeof font), 0);
}

// Every field in its place: a text of the ANSI code page and a font with
// every field set.
TEST(FillTextRecord, EveryFieldInItsPlace) {
  // Each value differs from its default and from its neighbours, so two fields written in the
  // wrong order would change the bytes. The id 7 comes from the constructor.
  Gis_ObjPtr<Gis_SimpleFillSymbol> fill(new Gis_SimpleFillSymbol(7));
  fill->SetColor(0x010203);
  fill->SetFillStyle(kFillHatched);
  fill->SetHatchStyle(kHatchDiagonalCross);
  fill->SetOutlineColor(0x0a0b0c);
  const double half = 0.5;
  fill->SetOutlineWidth(&half);
  fill->SetFlag(1);
  EXPECT_EQ(SavedBody(fill.get()),
            Clean("07000000 0d000000 09000000 756e646566696e6564"
                  "03020100 02000000 05000000 0c0b0a00 000000000000e03f 01"));

  Gis_ObjPtr<Gis_SimpleTextSymbol> text(new Gis_SimpleTextSymbol(2));
  text->SetName(L"");
  // The record counts the bytes of the encoded text, not its characters: these two characters
  // become four bytes, hence the length 04000000 below.
  text->SetText(L"\x6d4b\x8bd5");  // GBK b2e2 cad4
  text->SetColor(0x0000ff);
  text->SetFlag(1);
  // The initialisers follow LOGFONTW's member order, which is also the order in the record. Height
  // -13 is stored in two's complement as f3ffffff, 900 (0x384) as 84030000 and character set 134
  // as 86.
  LOGFONTW font{-13, 7, 900, 450, 700, 1, 1, 0, 134, 3, 2, 4, 0x31, L"Arial"};
  text->SetFont(&font);
  const double w = 1.5, h = 2.0, spare = -1.0;
  text->SetCharWidth(&w);
  text->SetCharHeight(&h);
  text->SetSpareValue(&spare);
  // "Arial" takes 10 of the face's 32 bytes, so 22 zero bytes (44 digits) pad it before the three
  // doubles 1.5, 2.0 and -1.0.
  EXPECT_EQ(SavedBody(text.get()),
            Clean("02000000 0d000000 00000000"  // empty name
                  "04000000 b2e2cad4"           // the text
                  "ff000000 01"
                  "f3ffffff 07000000 84030000 c2010000 bc020000"  // height .. weight
                  "01 01 00 86 03 02 04 31"                       // italic .. pitch and family
                  "41007200690061006c00") +                       // "Arial", zero-padded
                std::string(44, '0') +
                Clean("000000000000f83f 0000000000000040 000000000000f0bf"));
  test::ExpectRecordRoundTrips({fill.get(), text.get()});
}

// Sends a font through a record into the given symbol and returns the face name found there, up to
// its first zero. The record comes from an otherwise default symbol, and what the target held
// before the load can show in the result, which the callers use on purpose.
std::wstring FaceAfterLoad(const LOGFONTW& saved, Gis_SimpleTextSymbol& into) {
  Gis_SimpleTextSymbol from;
  from.SetFont(&saved);
  auto s = NewStream();
  from.Save(s.get(), nullptr);
  // Saving leaves the position at the end; without going back, Load would have nothing to read.
  s->Seek(0, kSeekBegin);
  EXPECT_EQ(into.Load(s.get(), nullptr), s->GetSize());
  LOGFONTW font;
  into.GetFont(&font);
  return font.lfFaceName;
}

LOGFONTW FaceFont(const wchar_t* face) {
  LOGFONTW font{};
  // Pads a short name with zeros up to LF_FACESIZE. A name of that length or more would be left
  // without a terminator, so callers pass shorter ones.
  std::wcsncpy(font.lfFaceName, face, LF_FACESIZE);
  return font;
}

// The record holds 16 UTF-16 units of the face name; Load overwrites those
// and keeps the rest of the symbol's own description.
TEST(FillTextRecord, FaceNameThroughARecord) {
  struct {
    const wchar_t* saved;
    const wchar_t* loaded;  // into a new symbol
  } cases[] = {
      {L"Courier New", L"Courier New"},
      {L"WenQuanYi Micro Hei", L"WenQuanYi Micro "},  // 19 characters, cut to 16
      {L"ABCDEFGHIJKLMNOPQRST", L"ABCDEFGHIJKLMNOP"},
      {L"0123456789abcdef", L"0123456789abcdef"},
      {L"\x5b8b\x4f53", L"\x5b8b\x4f53"},
      // Beyond the basic plane: two units each.
      {L"\U00020000\U00020001x", L"\U00020000\U00020001x"},
      {L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(test::Narrow(c.saved));
    // A new symbol for each case: its default name "Courier New" has zeros from unit 16 on, so a
    // cut name ends after 16 units.
    Gis_SimpleTextSymbol fresh;
    EXPECT_EQ(FaceAfterLoad(FaceFont(c.saved), fresh), c.loaded);
  }

  // A symbol that already had a long name keeps its units 16 and on.
  Gis_SimpleTextSymbol symbol;
  const LOGFONTW twenty = FaceFont(L"ABCDEFGHIJKLMNOPQRST");
  symbol.SetFont(&twenty);
  // The record's face is "xyz" and 13 zeros. The name ends at unit 3, yet "QRST" in units 16 to 19
  // is still there, as the next check shows.
  EXPECT_EQ(FaceAfterLoad(FaceFont(L"xyz"), symbol), L"xyz");
  LOGFONTW font;
  symbol.GetFont(&font);
  EXPECT_EQ(std::wstring(font.lfFaceName + 16), L"QRST");
  // Depends on the load before it: 16 units without a zero leave nothing to end the name at unit
  // 16, so it runs on into the "QRST" kept from earlier.
  EXPECT_EQ(FaceAfterLoad(FaceFont(L"0123456789abcdef"), symbol), L"0123456789abcdefQRST");

  // A name of 32 characters (no terminator) under 16 read ones still ends.
  LOGFONTW full{};
  std::wmemset(full.lfFaceName, L'Z', LF_FACESIZE);
  symbol.SetFont(&full);
  // Units 16 to 30 keep their Z and unit 31, the last, has become the terminator: 16 + 15 = 31
  // characters.
  EXPECT_EQ(FaceAfterLoad(FaceFont(L"0123456789abcdef"), symbol),
            L"0123456789abcdef" + std::wstring(15, L'Z'));
}

TEST(FillTextRecord, FaceUnitsAfterTheFirstZeroAreNotPartOfTheName) {
  std::string record = kTextRecord;
  // "Ab", a zero unit, then "cd".
  record.replace(record.size() - kTextTail.size() - kCourierFace.size(), kCourierFace.size(),
                 Clean("41006200 0000 63006400") + std::string(44, '0'));
  Gis_SimpleTextSymbol symbol;
  auto s = StreamOf(record);
  ASSERT_EQ(symbol.Load(s.get(), nullptr), 113u);
  LOGFONTW font;
  symbol.GetFont(&font);
  EXPECT_EQ(std::wstring(font.lfFaceName), L"Ab");
  // Unit 3 held "c" in the record. Reading an empty string there shows that the units behind the
  // first zero were cleared rather than copied.
  EXPECT_EQ(std::wstring(font.lfFaceName + 3), L"");
}

TEST(FillTextRecord, RefusesRecordsThatDoNotFitAndChangesNothing) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    // A symbol unlike the defaults, so that a partial load would show.
    auto symbol = kind.make();
    const int32_t id = 42;
    symbol->SetId(&id);
    symbol->SetName(L"kept");
    symbol->SetColor(0x123456);
    Gis_ObjPtr<ITF_SimpleTextSymbol> text;
    // The query fails for the fill symbol and leaves the pointer empty; the test on it further
    // down then skips the case that concerns text.
    if (text.QueryFrom(symbol.get(), L"ITF_SimpleTextSymbol")) {
      text->SetText(L"kept");
      const LOGFONTW font = FaceFont(L"Kept Face");
      text->SetFont(&font);
    }
    std::vector<std::string> refused = test::CutSymbolRecords(kind.record);
    if (text) {
      // A text longer than what follows it.
      std::string record = kind.record;
      // Digit 40 is byte 20, the text's length. 0x71 is 113, the size of the whole record, while
      // 89 bytes follow the field.
      record.replace(40, 8, "71000000");
      refused.push_back(record);
    }
    test::ExpectRefused(symbol.get(), refused);
  }
}

TEST(FillTextRecord, CloneCopiesThePersistedStateAndTheWholeFont) {
  Gis_ObjPtr<Gis_DisplayTrans> trans(new Gis_DisplayTrans());
  Gis_SimpleTextSymbol text(3);
  // 26 letters, more than the 16 units a record holds: a clone made by saving and loading would
  // lose the letters after P, and the memcmp below would catch it.
  const LOGFONTW font = FaceFont(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  text.SetFont(&font);
  text.SetText(L"label");
  const double spare = 9;
  text.SetSpareValue(&spare);
  Gis_SimpleFillSymbol fill(4);
  fill.SetFillStyle(kFillHatched);
  fill.SetHatchStyle(kHatchCross);
  for (ITF_Symbol* symbol : std::initializer_list<ITF_Symbol*>{&text, &fill}) {
    SCOPED_TRACE(test::Narrow(symbol->GetClassName()));
    symbol->SetFlag(1);
    // Binds the transformation to the original, so that the check on GetDisplayTrans below means
    // something: the clone must come out unbound.
    symbol->Prepare(nullptr, trans.get(), R2_XORPEN);
    ITF_Obj* raw = nullptr;
    ASSERT_EQ(symbol->Clone(&raw), 1);
    Gis_ObjPtr<ITF_Symbol> copy;
    ASSERT_TRUE(copy.QueryFrom(raw, L"ITF_Symbol"));
    // Gives up the reference received from Clone; from here on the copy lives by the one its own
    // pointer holds.
    raw->Release();
    EXPECT_STREQ(copy->GetClassName(), symbol->GetClassName());
    // Equal records cover the persisted fields. The face name beyond 16 units is not in them and
    // is compared separately for the text symbol.
    EXPECT_EQ(SavedBody(copy.get()), SavedBody(symbol));
    ITF_DisplayTrans* bound = nullptr;
    EXPECT_EQ(copy->GetDisplayTrans(&bound), 0);
    EXPECT_EQ(symbol->Clone(nullptr), 0);
    Gis_ObjPtr<ITF_SimpleTextSymbol> copiedText;
    if (copiedText.QueryFrom(copy.get(), L"ITF_SimpleTextSymbol")) {
      LOGFONTW copied;
      copiedText->GetFont(&copied);
      EXPECT_EQ(std::memcmp(&copied, &font, sizeof font), 0);
    }
  }
}

TEST(FillTextRecord, NullArgumentsAreRefused) {
  Gis_SimpleFillSymbol fill;
  Gis_SimpleTextSymbol text;
  text.SetText(L"kept");
  EXPECT_EQ(fill.GetFillStyle(nullptr), 0);
  EXPECT_EQ(fill.GetHatchStyle(nullptr), 0);
  EXPECT_EQ(fill.GetOutlineColor(nullptr), 0);
  EXPECT_EQ(fill.SetOutlineWidth(nullptr), 0);
  EXPECT_EQ(fill.GetOutlineWidth(nullptr), 0);
  EXPECT_EQ(text.SetText(nullptr), 0);
  // A refused setter must leave the earlier value alone, not clear it.
  EXPECT_STREQ(text.GetText(), L"kept");
  EXPECT_EQ(text.SetFont(nullptr), 0);
  EXPECT_EQ(text.GetFont(nullptr), 0);
  EXPECT_EQ(text.SetCharWidth(nullptr), 0);
  EXPECT_EQ(text.GetCharWidth(nullptr), 0);
  EXPECT_EQ(text.SetCharHeight(nullptr), 0);
  EXPECT_EQ(text.GetCharHeight(nullptr), 0);
  EXPECT_EQ(text.SetSpareValue(nullptr), 0);
  EXPECT_EQ(text.GetSpareValue(nullptr), 0);
  EXPECT_EQ(fill.Save(nullptr, nullptr), 0u);
  EXPECT_EQ(text.Load(nullptr, nullptr), 0u);
  // After all the refused calls the fill symbol still saves its default record, so none of them
  // changed a persisted field.
  EXPECT_EQ(SavedBody(&fill), kFillRecord);
}

}  // namespace
