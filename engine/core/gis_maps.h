/*
 * Ties the ordered map templates to nine concrete final classes, each choosing a key policy, a
 * value policy and the list classes that GetKeys and GetValues build. The entries and their
 * handling sit in Gis_MapOf, and Gis_PersistentMapOf adds Save and Load for seven of the nine.
 * Both getters walk the same tree in key order, so item i of the key list belongs to item i of the
 * value list as long as the map does not change between the calls.
 */
#pragma once
// The nine ordered maps, one per key and value kind.

#include "core/gis_lists.h"
#include "core/gis_map_of.h"
#include "itf_maps.h"

namespace korvath_map {

// The two list arguments must match the key and value policies, since GetKeys feeds Key::AsIn to
// the key list's Add and GetValues does the same with the values. Setting 5 to 1 and then -2 to 7
// saves the count 2 followed by -2, 7, 5, 1.
class Gis_IntMapInt final : public Gis_PersistentMapOf<Gis_IntMapInt, ITF_IntMapInt, IntElement,
                                                       IntElement, Gis_IntArray, Gis_IntArray> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_IntMapInt";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_IntMapInt", L"Gis_IntMapInt"};
};

// Setting a key that is already present replaces its value and leaves the count alone.
class Gis_IntMapDouble final
    : public Gis_PersistentMapOf<Gis_IntMapDouble, ITF_IntMapDouble, IntElement, DoubleElement,
                                 Gis_IntArray, Gis_DoubleArray> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_IntMapDouble";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_IntMapDouble", L"Gis_IntMapDouble"};
};

class Gis_IntMapString final
    : public Gis_PersistentMapOf<Gis_IntMapString, ITF_IntMapString, IntElement, StringElement,
                                 Gis_IntArray, Gis_StringArray> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_IntMapString";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_IntMapString", L"Gis_IntMapString"};
};

// Takes Gis_MapOf over plain Gis_Object, so the templates give it no Save or Load and it answers
// no persist name.
class Gis_IntMapObj final
    : public Gis_MapOf<Gis_IntMapObj, Gis_Object<Gis_IntMapObj, ITF_IntMapObj>, IntElement,
                       ObjElement, Gis_IntArray, Gis_ObjArray> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_IntMapObj";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_IntMapObj", L"Gis_IntMapObj"};
};

class Gis_IntMapPersist final
    : public Gis_PersistentMapOf<Gis_IntMapPersist, ITF_IntMapPersist, IntElement, PersistElement,
                                 Gis_IntArray, Gis_PersistArray> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_IntMapPersist";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_IntMapPersist", L"Gis_IntMapPersist"};
};

// String keys go by their bytes, so "B" (0x42) comes before "a" (0x61) and "ab" before "abc";
// GetAt and GetKeys follow that order.
class Gis_StringMapInt final
    : public Gis_PersistentMapOf<Gis_StringMapInt, ITF_StringMapInt, StringElement, IntElement,
                                 Gis_StringArray, Gis_IntArray> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_StringMapInt";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_StringMapInt", L"Gis_StringMapInt"};
};

class Gis_StringMapDouble final
    : public Gis_PersistentMapOf<Gis_StringMapDouble, ITF_StringMapDouble, StringElement,
                                 DoubleElement, Gis_StringArray, Gis_DoubleArray> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_StringMapDouble";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_StringMapDouble", L"Gis_StringMapDouble"};
};

class Gis_StringMapObj final
    : public Gis_MapOf<Gis_StringMapObj, Gis_Object<Gis_StringMapObj, ITF_StringMapObj>,
                       StringElement, ObjElement, Gis_StringArray, Gis_ObjArray> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_StringMapObj";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_StringMapObj", L"Gis_StringMapObj"};
};

// GetAt steps from the smallest key on each call: reading 1,000 entries by index takes 499,500
// steps, where GetKeys and GetValues pass over the tree once each.
class Gis_StringMapPersist final
    : public Gis_PersistentMapOf<Gis_StringMapPersist, ITF_StringMapPersist, StringElement,
                                 PersistElement, Gis_StringArray, Gis_PersistArray> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_StringMapPersist";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_StringMapPersist", L"Gis_StringMapPersist"};
};

}  // namespace korvath_map
