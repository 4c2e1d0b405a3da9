#pragma once
// The codec loaded at run time and its parsers, one per message type id.
//
// One registry per process, made on first use. A parser taken out with
// GetDataObj belongs to the caller until PutDataObj puts it back; the
// registry owns the rest and the library, and destroy() gives every parser
// back to the codec before it unloads the library, leaving the registry as
// new.

#include <cstdint>
#include <map>

#include "comm_codec.h"
#include "comm_idata.h"
#include "geo_string.h"
#include "geo_sync.h"
#include "platform_dll.h"

class DataObjRegistry {
 public:
  static DataObjRegistry* instance();
  static void destroy();

  // Loads the codec and resolves both entry points; on failure writes two
  // lines to standard output (what failed, the system error) and is false.
  bool load(const Geo_string& fileName);
  // The parser of `type`, made (and attached to `observer`) when none is held.
  Comm_IData* GetDataObj(uint32_t type, obsver* observer);
  void PutDataObj(uint32_t type, Comm_IData* parser);

 private:
  DataObjRegistry() = default;
  ~DataObjRegistry() = default;

  HMODULE module = nullptr;                   // the codec library
  Comm_CreateDataObjFn createFn = nullptr;    // its createDataObj
  Comm_DestroyDataObjFn destroyFn = nullptr;  // its destroyDataObj
  // One parser per type id. A parser handed out stays in its entry, marked
  // out, so taking and putting back allocate nothing on the receive path.
  struct Entry {
    Comm_IData* parser;  // owned by the registry while not out
    bool out;            // handed out by GetDataObj, not yet put back
  };
  std::map<uint32_t, Entry> parsers;
  Geo_Lock lock;  // guards parsers
};
