#pragma once
// Ordered maps: reference-counted dictionaries with unique keys, kept in
// ascending key order. Slot order is binding. The seven persistable maps
// continue after the ITF_Persist slots (Set is slot 11); ITF_IntMapObj and
// ITF_StringMapObj directly after ITF_Obj (Set is slot 7). Text keys and
// values are NUL-terminated ANSI texts, copied in; they come out as new
// ITF_AnsiString objects with one reference for the caller.

#include "itf_arrays.h"

namespace korvath_map {

class ITF_IntMapInt : public ITF_Persist {
 public:
  virtual int Set(int key, int value) = 0;                            // slot 11
  virtual int Get(int key, int* out) = 0;                             // slot 12
  virtual int GetAt(uint32_t index, int* keyOut, int* valueOut) = 0;  // slot 13
  virtual void GetKeys(ITF_IntArray** out) = 0;                       // slot 14
  virtual void GetValues(ITF_IntArray** out) = 0;                     // slot 15
  virtual void Clear() = 0;                                           // slot 16
  virtual uint32_t GetCount() = 0;                                    // slot 17

 protected:
  ~ITF_IntMapInt() = default;
};

class ITF_IntMapDouble : public ITF_Persist {
 public:
  virtual int Set(int key, double value) = 0;                            // slot 11
  virtual int Get(int key, double* out) = 0;                             // slot 12
  virtual int GetAt(uint32_t index, int* keyOut, double* valueOut) = 0;  // slot 13
  virtual void GetKeys(ITF_IntArray** out) = 0;                          // slot 14
  virtual void GetValues(ITF_DoubleArray** out) = 0;                     // slot 15
  virtual void Clear() = 0;                                              // slot 16
  virtual uint32_t GetCount() = 0;                                       // slot 17

 protected:
  ~ITF_IntMapDouble() = default;
};

class ITF_IntMapString : public ITF_Persist {
 public:
  virtual int Set(int key, const char* value) = 0;                                // slot 11
  virtual int Get(int key, ITF_AnsiString** out) = 0;                             // slot 12
  virtual int GetAt(uint32_t index, int* keyOut, ITF_AnsiString** valueOut) = 0;  // slot 13
  virtual void GetKeys(ITF_IntArray** out) = 0;                                   // slot 14
  virtual void GetValues(ITF_StringArray** out) = 0;                              // slot 15
  virtual void Clear() = 0;                                                       // slot 16
  virtual uint32_t GetCount() = 0;                                                // slot 17

 protected:
  ~ITF_IntMapString() = default;
};

class ITF_IntMapObj : public ITF_Obj {
 public:
  virtual int Set(int key, ITF_Obj* value) = 0;                            // slot 7
  virtual int Get(int key, ITF_Obj** out) = 0;                             // slot 8
  virtual int GetAt(uint32_t index, int* keyOut, ITF_Obj** valueOut) = 0;  // slot 9
  virtual void GetKeys(ITF_IntArray** out) = 0;                            // slot 10
  virtual void GetValues(ITF_ObjArray** out) = 0;                          // slot 11
  virtual void Clear() = 0;                                                // slot 12
  virtual uint32_t GetCount() = 0;                                         // slot 13

 protected:
  ~ITF_IntMapObj() = default;
};

class ITF_IntMapPersist : public ITF_Persist {
 public:
  virtual int Set(int key, ITF_Persist* value) = 0;                            // slot 11
  virtual int Get(int key, ITF_Persist** out) = 0;                             // slot 12
  virtual int GetAt(uint32_t index, int* keyOut, ITF_Persist** valueOut) = 0;  // slot 13
  virtual void GetKeys(ITF_IntArray** out) = 0;                                // slot 14
  virtual void GetValues(ITF_PersistArray** out) = 0;                          // slot 15
  virtual void Clear() = 0;                                                    // slot 16
  virtual uint32_t GetCount() = 0;                                             // slot 17

 protected:
  ~ITF_IntMapPersist() = default;
};

class ITF_StringMapInt : public ITF_Persist {
 public:
  virtual int Set(const char* key, int value) = 0;                                // slot 11
  virtual int Get(const char* key, int* out) = 0;                                 // slot 12
  virtual int GetAt(uint32_t index, ITF_AnsiString** keyOut, int* valueOut) = 0;  // slot 13
  virtual void GetKeys(ITF_StringArray** out) = 0;                                // slot 14
  virtual void GetValues(ITF_IntArray** out) = 0;                                 // slot 15
  virtual void Clear() = 0;                                                       // slot 16
  virtual uint32_t GetCount() = 0;                                                // slot 17

 protected:
  ~ITF_StringMapInt() = default;
};

class ITF_StringMapDouble : public ITF_Persist {
 public:
  virtual int Set(const char* key, double value) = 0;                                // slot 11
  virtual int Get(const char* key, double* out) = 0;                                 // slot 12
  virtual int GetAt(uint32_t index, ITF_AnsiString** keyOut, double* valueOut) = 0;  // slot 13
  virtual void GetKeys(ITF_StringArray** out) = 0;                                   // slot 14
  virtual void GetValues(ITF_DoubleArray** out) = 0;                                 // slot 15
  virtual void Clear() = 0;                                                          // slot 16
  virtual uint32_t GetCount() = 0;                                                   // slot 17

 protected:
  ~ITF_StringMapDouble() = default;
};

class ITF_StringMapObj : public ITF_Obj {
 public:
  virtual int Set(const char* key, ITF_Obj* value) = 0;                                // slot 7
  virtual int Get(const char* key, ITF_Obj** out) = 0;                                 // slot 8
  virtual int GetAt(uint32_t index, ITF_AnsiString** keyOut, ITF_Obj** valueOut) = 0;  // slot 9
  virtual void GetKeys(ITF_StringArray** out) = 0;                                     // slot 10
  virtual void GetValues(ITF_ObjArray** out) = 0;                                      // slot 11
  virtual void Clear() = 0;                                                            // slot 12
  virtual uint32_t GetCount() = 0;                                                     // slot 13

 protected:
  ~ITF_StringMapObj() = default;
};

class ITF_StringMapPersist : public ITF_Persist {
 public:
  virtual int Set(const char* key, ITF_Persist* value) = 0;  // slot 11
  virtual int Get(const char* key, ITF_Persist** out) = 0;   // slot 12
  virtual int GetAt(uint32_t index, ITF_AnsiString** keyOut,
                    ITF_Persist** valueOut) = 0;       // slot 13
  virtual void GetKeys(ITF_StringArray** out) = 0;     // slot 14
  virtual void GetValues(ITF_PersistArray** out) = 0;  // slot 15
  virtual void Clear() = 0;                            // slot 16
  virtual uint32_t GetCount() = 0;                     // slot 17

 protected:
  ~ITF_StringMapPersist() = default;
};

}  // namespace korvath_map
