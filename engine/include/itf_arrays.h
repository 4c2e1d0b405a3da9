#pragma once
// Value lists: reference-counted sequences of plain values or objects.
// Slot order is binding. The four persistable lists continue after the
// ITF_Persist slots (Add is slot 11); ITF_ObjArray directly after ITF_Obj
// (Add is slot 7). Indexes and counts are unsigned 32-bit.

#include "itf_ansistring.h"

namespace korvath_map {

class ITF_IntArray : public ITF_Persist {
 public:
  virtual int Add(int value) = 0;                    // slot 11
  virtual int SetAt(uint32_t index, int value) = 0;  // slot 12
  virtual int GetAt(uint32_t index, int* out) = 0;   // slot 13
  virtual void Clear() = 0;                          // slot 14
  virtual int Resize(uint32_t count) = 0;            // slot 15
  virtual uint32_t GetCount() = 0;                   // slot 16

 protected:
  ~ITF_IntArray() = default;
};

class ITF_DoubleArray : public ITF_Persist {
 public:
  virtual int Add(double value) = 0;                    // slot 11
  virtual int SetAt(uint32_t index, double value) = 0;  // slot 12
  virtual int GetAt(uint32_t index, double* out) = 0;   // slot 13
  virtual void Clear() = 0;                             // slot 14
  virtual int Resize(uint32_t count) = 0;               // slot 15
  virtual uint32_t GetCount() = 0;                      // slot 16

 protected:
  ~ITF_DoubleArray() = default;
};

class ITF_StringArray : public ITF_Persist {
 public:
  virtual int Add(const char* text) = 0;                        // slot 11
  virtual int SetAt(uint32_t index, const char* text) = 0;      // slot 12
  virtual int GetAt(uint32_t index, ITF_AnsiString** out) = 0;  // slot 13: a new object each call
  virtual void Clear() = 0;                                     // slot 14
  virtual int Resize(uint32_t count) = 0;                       // slot 15
  virtual uint32_t GetCount() = 0;                              // slot 16

 protected:
  ~ITF_StringArray() = default;
};

class ITF_ObjArray : public ITF_Obj {
 public:
  virtual int Add(ITF_Obj* object) = 0;                    // slot 7
  virtual int SetAt(uint32_t index, ITF_Obj* object) = 0;  // slot 8
  virtual int GetAt(uint32_t index, ITF_Obj** out) = 0;    // slot 9
  virtual void Clear() = 0;                                // slot 10
  virtual int Resize(uint32_t count) = 0;                  // slot 11: sets the count, returns 0
  virtual uint32_t GetCount() = 0;                         // slot 12

 protected:
  ~ITF_ObjArray() = default;
};

class ITF_PersistArray : public ITF_Persist {
 public:
  virtual int Add(ITF_Persist* object) = 0;                    // slot 11
  virtual int SetAt(uint32_t index, ITF_Persist* object) = 0;  // slot 12
  virtual int GetAt(uint32_t index, ITF_Persist** out) = 0;    // slot 13
  virtual void Clear() = 0;                                    // slot 14
  virtual int Resize(uint32_t count) = 0;                      // slot 15: sets the count, returns 0
  virtual uint32_t GetCount() = 0;                             // slot 16

 protected:
  ~ITF_PersistArray() = default;
};

}  // namespace korvath_map
