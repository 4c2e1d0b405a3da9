#pragma once
// Object records: a complete persistable object on a stream, rebuilt by a
// reader that does not know its class in advance.
//
//   id           u32                   identity within this save; 0 when
//                                      written without a context
//   name length  u32                   UTF-16 units of the class name, no
//                                      terminator; present when the id is 0
//                                      or not seen before in this save
//   class name   2 x name length bytes GetClassName in UTF-16LE, whatever
//                                      wchar_t is here; present with the length
//   body         variable              what the class's Save writes; present
//                                      with the name
//
// An object reached again in the same save is written as its id alone (4
// bytes). A record has no body length: a reader that cannot rebuild the
// class cannot skip its body, and the position after it means nothing.
//
// The saver records an object before writing its body, and the loader
// registers it before reading its body, so an object whose body refers
// back to itself (a list that holds itself) is written as its id and read
// back as the same object.

#include "itf_persist.h"

namespace korvath_map {

// Class names are below this many UTF-16 units (a reader's name buffer
// holds this many with the terminator); every registered name is far shorter.
constexpr uint32_t kMaxClassNameUnits = 1000;

// Writes self's object record (ITF_Persist slot 9); context may be null.
uint32_t SaveObjectRecord(ITF_Persist* self, ITF_StreamX* stream, Gis_PersistContext* context);
// Slot 10: the same with a context made for this one save.
uint32_t SaveObjectWithFreshContext(ITF_Persist* self, ITF_StreamX* stream);

// Reads one record; *out receives the object's "Gis_Persist" interface, or
// null when the record's class is unknown, not persistable or its name too
// long (the body is then not read). Without a context ids are never looked
// up or recorded. The result is the bytes consumed. A body that its class
// refuses (its Load answers 0: cut short, or not a body of that class)
// gives null, 0 and the stream back where the record began.
uint32_t LoadObject(Gis_ObjPtr<ITF_StreamX> stream, Gis_ObjPtr<ITF_Obj>* out,
                    Gis_PersistContext* context);
// LoadObject for a record inside another body, which holds its members
// whole: a record whose head (id, name length, name) is cut short is
// refused like a cut body (0, no object, the stream back where the record
// began), so that the enclosing body is refused as well.
uint32_t LoadMemberObject(Gis_ObjPtr<ITF_StreamX> stream, Gis_ObjPtr<ITF_Obj>* out,
                          Gis_PersistContext* context);
uint32_t LoadObjectWithFreshContext(Gis_ObjPtr<ITF_StreamX> stream, Gis_ObjPtr<ITF_Obj>* out);

}  // namespace korvath_map
