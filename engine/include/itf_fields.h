#pragma once
// Attribute data: one typed value, a feature's list of values, one field
// of a layer's schema and the schema itself. Slot order is binding (see
// itf_obj.h); every interface continues after the ITF_Persist slots.
//
// Narrow texts are ANSI code page bytes; names are wide.

#include <string>

#include "itf_ansistring.h"

namespace korvath_map {

enum FieldValueType : int32_t {
  kFieldNone = 0,   // a value fresh from the registry
  kFieldInt16 = 1,  // kept in 16 bits, set and read as an int
  kFieldInt32 = 2,
  kFieldFloat = 3,  // kept in single precision, set and read as a double
  kFieldDouble = 4,
  kFieldText = 5,    // narrow text with its terminating zero
  kFieldBinary = 6,  // bytes; made only by loading and copying
};

class ITF_FieldValue : public ITF_Persist {
 public:
  virtual void SetType(int32_t type) = 0;               // slot 11: numbers keep their bytes
  virtual int32_t GetType() = 0;                        // slot 12
  virtual int SetInteger(int value) = 0;                // slot 13: types 1 and 2
  virtual int GetInteger(int* out) = 0;                 // slot 14: types 1 and 2
  virtual int SetDouble(const double* value) = 0;       // slot 15: types 3 and 4
  virtual int GetDouble(double* out) = 0;               // slot 16: types 3 and 4
  virtual int SetString(const char* text) = 0;          // slot 17: type 5
  virtual const char* GetString() = 0;                  // slot 18: type 5 text or null
  virtual std::string& ToString(std::string& out) = 0;  // slot 19: display text into out
  virtual void GetTextObject(
      ITF_AnsiString** out) = 0;  // slot 20: the display text as a new object

 protected:
  ~ITF_FieldValue() = default;
};

// Every operation with an index answers 0 and writes nothing when the
// index is not below the count.
class ITF_FieldValues : public ITF_Persist {
 public:
  virtual int GetValue(uint32_t index, ITF_FieldValue** out) = 0;  // slot 11: a copy, one reference
  virtual int GetType(uint32_t index, int32_t* out) = 0;           // slot 12
  virtual int SetInteger(uint32_t index, int value) = 0;           // slot 13
  virtual int GetInteger(uint32_t index, int* out) = 0;            // slot 14
  virtual int SetDouble(uint32_t index, const double* value) = 0;  // slot 15
  virtual int GetDouble(uint32_t index, double* out) = 0;          // slot 16
  virtual int SetString(uint32_t index, const char* text) = 0;     // slot 17
  virtual const char* GetString(uint32_t index) = 0;               // slot 18: null on a bad index
  virtual uint32_t GetCount() = 0;                                 // slot 19

 protected:
  ~ITF_FieldValues() = default;
};

class ITF_Field : public ITF_Persist {
 public:
  virtual const wchar_t* GetName() = 0;                    // slot 11: owned by the field
  virtual int32_t GetType() = 0;                           // slot 12: the default value's type
  virtual int32_t GetUserInt() = 0;                        // slot 13: kept, never interpreted
  virtual uint8_t GetUserFlag() = 0;                       // slot 14: kept, never interpreted
  virtual int GetDefaultValue(ITF_FieldValue** out) = 0;   // slot 15: a copy, one reference
  virtual int SetDefaultValue(ITF_FieldValue* value) = 0;  // slot 16: held itself, not copied

 protected:
  ~ITF_Field() = default;
};

// Names are unique within a schema (exact comparison); a field with an
// empty name or of type 0 is never added.
class ITF_Fields : public ITF_Persist {
 public:
  virtual int AppendField(ITF_Field* field) = 0;  // slot 11: a copy
  virtual int AddTypedField(const wchar_t* name, int32_t type, int32_t userInt,
                            uint8_t userFlag) = 0;  // slot 12
  virtual int AddField(const wchar_t* name, int32_t type, int32_t userInt, uint8_t userFlag,
                       const wchar_t* defaultText) = 0;       // slot 13
  virtual int RemoveField(uint32_t index) = 0;                // slot 14
  virtual int Reserved15() = 0;                               // slot 15: 0
  virtual int GetField(uint32_t index, ITF_Field** out) = 0;  // slot 16: a copy
  virtual uint32_t GetFieldCount() = 0;                       // slot 17

 protected:
  ~ITF_Fields() = default;
};

}  // namespace korvath_map
