/*
 * Binds the list templates to five concrete final classes, each giving its interface, its element
 * policy, its registered name and the names it answers. The items and their handling sit in
 * Gis_ListOf, and Gis_PersistentListOf adds Save and Load for four of the five.
 */
#pragma once
// The five value lists, one per element kind.

#include "core/gis_list_of.h"
#include "itf_arrays.h"

namespace korvath_map {

class Gis_IntArray final : public Gis_PersistentListOf<Gis_IntArray, ITF_IntArray, IntElement> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_IntArray";
  // QueryInterface tests these in order by exact match; a plain string gives the first interface,
  // so each name here yields the same pointer.
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_IntArray", L"Gis_IntArray"};
};

class Gis_DoubleArray final
    : public Gis_PersistentListOf<Gis_DoubleArray, ITF_DoubleArray, DoubleElement> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_DoubleArray";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_DoubleArray", L"Gis_DoubleArray"};
};

class Gis_StringArray final
    : public Gis_PersistentListOf<Gis_StringArray, ITF_StringArray, StringElement> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_StringArray";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_StringArray", L"Gis_StringArray"};
};

// Built on Gis_Object instead of Gis_Persistent, so the templates give it no Save, Load or
// SaveObject, and its names leave out the two persist ones.
class Gis_ObjArray final
    : public Gis_ListOf<Gis_ObjArray, Gis_Object<Gis_ObjArray, ITF_ObjArray>, ObjElement> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_ObjArray";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_ObjArray", L"Gis_ObjArray"};
};

class Gis_PersistArray final
    : public Gis_PersistentListOf<Gis_PersistArray, ITF_PersistArray, PersistElement> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_PersistArray";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_PersistArray", L"Gis_PersistArray"};
};

}  // namespace korvath_map
