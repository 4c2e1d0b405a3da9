// Property sets, their byte form, and the messages of the index exception.

#include "index/geo_propset.h"
#include "index/geo_rtree_exception.h"
#include "index_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// The bytes of a name as stored, with its terminating zero: "v" gives two bytes.
Bytes text(const char* s) { return Bytes(s, s + std::strlen(s) + 1); }

}  // namespace

TEST(PropSet, GoldenByteForms) {
  Geo_PropSet empty;
  EXPECT_EQ(bytesOf(empty), words({0}));

  Geo_PropSet page;
  page.setProperty("PageSize", Geo_Variant::ofULong(4096));
  // The property count 1 in four bytes, low byte first, then the name with its zero (9 bytes), the
  // type 7 (4 bytes) and the value 4096 = 0x1000 as 00 10 00 00: 4 + 9 + 4 + 4 = 21.
  Bytes golden = {1,   0, 0, 0, 'P', 'a', 'g',  'e',  'S', 'i', 'z',
                  'e', 0, 7, 0, 0,   0,   0x00, 0x10, 0,   0};
  EXPECT_EQ(bytesOf(page), golden);
  EXPECT_EQ(golden.size(), 21u);
}

TEST(PropSet, NamesAreWrittenInByteOrder) {
  struct Case {
    std::vector<std::string> names;  // in the order they are set
    std::vector<std::string> written;
  };
  // Order must not depend on the order of setting. Upper case sorts before lower ('A' is 65, 'a'
  // is 97), and a name sorts before a longer one that starts with it.
  const Case cases[] = {
      {{"b", "a"}, {"a", "b"}},       {{"FillFactor", "Dimension"}, {"Dimension", "FillFactor"}},
      {{"a", "A"}, {"A", "a"}},       {{"ab", "a"}, {"a", "ab"}},
      {{"\xE9", "z"}, {"z", "\xE9"}},  // bytes compare as unsigned
  };
  for (const Case& c : cases) {
    Geo_PropSet set;
    for (const auto& name : c.names) set.setProperty(name, Geo_Variant::ofBool(true));
    // The count comes once; each property then adds its name, the type 10 and a single value byte
    // 1.
    Bytes expected = words({uint32_t(c.written.size())});
    for (const auto& name : c.written)
      expected = cat({expected, text(name.c_str()), words({10}), {1}});
    EXPECT_EQ(bytesOf(set), expected) << c.names[0];
  }
}

TEST(PropSet, EveryByteFormWidthRoundTrips) {
  struct Case {
    uint32_t type;
    // Wider than most types need, to show that only the low bytes are written: type 2 with
    // 0x123456 gives 56 34 and drops the 12.
    uint64_t raw;   // value bytes set
    Bytes written;  // value as written
  };
  const Case cases[] = {
      {Geo_Variant::VT_LONG, 0xFFFFFFFE, {0xFE, 0xFF, 0xFF, 0xFF}},
      {1, 0x1234, {0x34}},
      {2, 0x123456, {0x56, 0x34}},
      {3, 0x12345678, {0x78, 0x56, 0x34, 0x12}},
      {Geo_Variant::VT_DOUBLE, 0x3FF0000000000000, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {5, 0xAB, {0xAB}},
      {6, 0xBEEF, {0xEF, 0xBE}},
      {Geo_Variant::VT_ULONG, 4096, {0, 0x10, 0, 0}},
      {Geo_Variant::VT_BOOL, 1, {1}},
      {Geo_Variant::VT_LONGLONG,
       0xFFFFFFFFFFFFFFFF,
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {15, 0x0102030405060708, {8, 7, 6, 5, 4, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Geo_Variant v;
    v.m_varType = c.type;
    v.m_val.raw = c.raw;
    Geo_PropSet set;
    set.setProperty("v", v);
    Bytes form = bytesOf(set);
    EXPECT_EQ(form, cat({words({1}), text("v"), words({c.type}), c.written}));

    Geo_PropSet back;
    back.loadFromBytes(form.data(), uint32_t(form.size()));
    EXPECT_EQ(back.getProperty("v").m_varType, c.type);
    // Byte forms are compared, not raw values, since the high bytes of a narrow type are not
    // stored and cannot come back.
    EXPECT_EQ(bytesOf(back), form);
  }
}

TEST(PropSet, GetAndSetProperty) {
  Geo_PropSet set;
  set.setProperty("Dimension", Geo_Variant::ofULong(2));
  // Setting a name again replaces both type and value; the size checked below has room for one
  // property only.
  set.setProperty("Dimension", Geo_Variant::ofDouble(0.5));
  Geo_Variant v = set.getProperty("Dimension");
  EXPECT_EQ(v.m_varType, Geo_Variant::VT_DOUBLE);
  EXPECT_EQ(v.m_val.dblVal, 0.5);
  // Count 4, "Dimension" with its zero 10, type 4, double 8.
  EXPECT_EQ(set.getByteSize(), 4u + 10 + 4 + 8);
  // Names match by case and in full, and a missing one gives an empty variant instead of an
  // exception.
  EXPECT_EQ(set.getProperty("dimension").m_varType, Geo_Variant::VT_EMPTY);
  EXPECT_EQ(set.getProperty("Dim").m_varType, Geo_Variant::VT_EMPTY);
}

TEST(PropSet, PropertiesWithoutByteFormCanBeReadButNotStored) {
  // Setting and reading accept these types; only asking for the size or the bytes fails, and both
  // calls must give the same code and message.
  for (uint32_t type : {8u, 9u, 11u, 12u, 13u, 16u, 0xFFFFFFFFu}) {
    Geo_PropSet set;
    Geo_Variant v;
    v.m_varType = type;
    set.setProperty("FileName", v);
    EXPECT_EQ(set.getProperty("FileName").m_varType, type);
    for (auto call : {std::function<void()>([&] { set.getByteSize(); }),
                      std::function<void()>([&] { bytesOf(set); })}) {
      ThrownIndexError e = thrownBy(call);
      EXPECT_EQ(e.code, GEO_INDEX_NOT_SUPPORTED);
      EXPECT_EQ(e.message, "GEOERR_ARGUMENT--Geo_PropSet::getSize: Unknown type.");
    }
  }
}

TEST(PropSet, LoadingOddForms) {
  // A bool byte of 2 reads as true and is written back as 1.
  Bytes form = cat({words({1}), text("Overwrite"), words({10}), {2}});
  Geo_PropSet set;
  set.loadFromBytes(form.data(), uint32_t(form.size()));
  EXPECT_TRUE(set.getProperty("Overwrite").m_val.blVal);
  EXPECT_EQ(bytesOf(set).back(), 1);

  // Of two properties with one name, the first read stays.
  form = cat({words({2}), text("a"), words({7, 1}), text("a"), words({7, 2})});
  set.loadFromBytes(form.data(), uint32_t(form.size()));
  EXPECT_EQ(set.getProperty("a").m_val.ulVal, 1u);
  // 14 bytes hold a single "a", so the duplicate was dropped, and "Overwrite" from the previous
  // load is gone too.
  EXPECT_EQ(set.getByteSize(), 4u + 2 + 4 + 4);
}

// Forms whose counts or terminators promise more than the bytes hold.
TEST(PropSet, ShortOrBadFormsThrowAndKeepWhatWasRead) {
  const std::string bad = "GEOERR_STATE--Geo_PropSet::Geo_PropSet: Deserialization problem.";
  // A complete property, put before the faulty one to show that loading keeps what it read up to
  // the failure.
  const Bytes good = cat({text("a"), words({7, 1})});
  struct Case {
    const char* name;
    Bytes form;
    bool keepsA;  // the property before the bad one stays
  };
  // Each form breaks at a different point: in the count, the name, the type or the value. The
  // count 0xFFFFFFFF is followed by one property, so "a" is read before the bytes run out. In the
  // last form "a" itself is the broken property, so nothing is kept.
  const Case cases[] = {
      {"no count", {1, 0}, false},
      {"count beyond the properties", cat({words({0xFFFFFFFF}), good}), true},
      {"name without terminator", cat({words({2}), good, {'b', 'c'}}), true},
      {"value cut short", cat({words({2}), good, text("b"), words({4}), {0, 0}}), true},
      {"type without byte form", cat({words({2}), good, text("b"), words({11}), words({0})}), true},
      {"type cut short", cat({words({1}), text("a"), {7, 0}}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Geo_PropSet set;
    // Must be gone afterwards: loading empties the set before reading, so even a failed load does
    // not bring the former properties back.
    set.setProperty("old", Geo_Variant::ofBool(true));
    ThrownIndexError e =
        thrownBy([&] { set.loadFromBytes(c.form.data(), uint32_t(c.form.size())); });
    EXPECT_EQ(e.code, GEO_INDEX_BAD_STATE);
    EXPECT_EQ(e.message, bad);
    EXPECT_EQ(set.getProperty("old").m_varType, Geo_Variant::VT_EMPTY);
    // Compares two truth values, so it also fails when "a" is present in a case that should not
    // keep it.
    EXPECT_EQ(set.getProperty("a").m_varType == Geo_Variant::VT_ULONG, c.keepsA);
  }
}

TEST(RTreeException, MessagesByKind) {
  struct Case {
    std::function<void()> raise;
    Geo_IndexError code;
    const char* message;
  };
  // The prefix depends on the code and on whether a number or a text is given: GEO_INDEX_BAD_STATE
  // gives GEOERR_STATE with a text but GEOERR_UNKNOW with a number, and GEO_INDEX_OUT_OF_BOUNDS
  // has its own prefix only with a number. Numbers print as signed, so 0xFFFFFFFF reads -1. The
  // spelling of the prefixes is part of what is checked.
  const Case cases[] = {
      {[] { throw Geo_RTree_Exception(GEO_INDEX_UNKNOWN_PAGE, 7u); }, GEO_INDEX_UNKNOWN_PAGE,
       "GEOERR_INVALIDPAGE--Unknown page id 7"},
      {[] { throw Geo_RTree_Exception(GEO_INDEX_OUT_OF_BOUNDS, 3u); }, GEO_INDEX_OUT_OF_BOUNDS,
       "GEOERR_INDEXOUtOfBOUNDS--Invalid index 3"},
      {[] { throw Geo_RTree_Exception(GEO_INDEX_UNKNOWN_PAGE, 0xFFFFFFFFu); },
       GEO_INDEX_UNKNOWN_PAGE, "GEOERR_INVALIDPAGE--Unknown page id -1"},
      {[] { throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, 12u); }, GEO_INDEX_BAD_STATE,
       "GEOERR_UNKNOW-- 12"},
      {[] { throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT, "x"); }, GEO_INDEX_BAD_ARGUMENT,
       "GEOERR_ARGUMENT--x"},
      {[] { throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, " x"); }, GEO_INDEX_BAD_STATE,
       "GEOERR_STATE-- x"},
      {[] { throw Geo_RTree_Exception(GEO_INDEX_BUSY, "x"); }, GEO_INDEX_BUSY,
       "GEOERR_ARGUMENT--x"},
      {[] { throw Geo_RTree_Exception(GEO_INDEX_NOT_SUPPORTED, "x"); }, GEO_INDEX_NOT_SUPPORTED,
       "GEOERR_ARGUMENT--x"},
      {[] { throw Geo_RTree_Exception(GEO_INDEX_OUT_OF_BOUNDS, "x"); }, GEO_INDEX_OUT_OF_BOUNDS,
       "GEOERR_UNKNOW--x"},
      {[] { throw Geo_RTree_Exception(GEO_INDEX_UNKNOWN_PAGE, "x"); }, GEO_INDEX_UNKNOWN_PAGE,
       "GEOERR_UNKNOW--x"},
  };
  for (const Case& c : cases) {
    ThrownIndexError e = thrownBy(c.raise);
    EXPECT_TRUE(e.thrown);
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.message, c.message);
  }
}
