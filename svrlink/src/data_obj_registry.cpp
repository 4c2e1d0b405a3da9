// Loading the codec and keeping its parsers.

#include "data_obj_registry.h"

#include <cstdio>
#include <mutex>

#include "geo_error.h"

namespace {

// The loader's only diagnostics: one line of what failed, one of why.
void reportFailure(const Geo_string& what) {
  const Geo_string why = Geo_Error::lastErrorText();
  std::fputs((what.toMultiByte() + "\n").c_str(), stdout);
  std::fputs((why.toMultiByte() + "\n").c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

DataObjRegistry* DataObjRegistry::instance() {
  // Made once, thread-safely, and never destroyed: a parser may still be out
  // while the process ends, and no exit-time destructor races the timer.
  static DataObjRegistry* const registry = new DataObjRegistry();
  return registry;
}

void DataObjRegistry::destroy() {
  DataObjRegistry& registry = *instance();
  std::lock_guard<Geo_Lock> guard(registry.lock);
  if (registry.destroyFn != nullptr) {
    for (auto& [type, entry] : registry.parsers) {
      if (!entry.out) {
        registry.destroyFn(entry.parser);
      }
    }
  }
  registry.parsers.clear();
  if (registry.module != nullptr) {
    FreeLibrary(registry.module);
  }
  registry.module = nullptr;
  registry.createFn = nullptr;
  registry.destroyFn = nullptr;
}

bool DataObjRegistry::load(const Geo_string& fileName) {
  if (module != nullptr && createFn != nullptr && destroyFn != nullptr) {
    return true;
  }
  if (module == nullptr) {
    module = LoadLibrary(fileName);
    if (module == nullptr) {
      reportFailure(Geo_string(L"Load") + fileName + L" failed");
      return false;
    }
  }
  createFn = reinterpret_cast<Comm_CreateDataObjFn>(GetProcAddress(module, "createDataObj"));
  if (createFn == nullptr) {
    reportFailure(L"Get createDataObj function failed.");
    return false;
  }
  destroyFn = reinterpret_cast<Comm_DestroyDataObjFn>(GetProcAddress(module, "destroyDataObj"));
  if (destroyFn == nullptr) {
    reportFailure(L"Get destroyDataObj function failed.");
    return false;
  }
  return true;
}

Comm_IData* DataObjRegistry::GetDataObj(uint32_t type, obsver* observer) {
  std::lock_guard<Geo_Lock> guard(lock);
  auto held = parsers.find(type);
  if (held != parsers.end() && !held->second.out) {
    held->second.out = true;
    return held->second.parser;
  }
  if (createFn == nullptr) {
    return nullptr;
  }
  Comm_IData* parser = createFn(type);
  if (parser != nullptr) {
    parser->AttachObserver(observer);
  }
  return parser;
}

void DataObjRegistry::PutDataObj(uint32_t type, Comm_IData* parser) {
  std::lock_guard<Geo_Lock> guard(lock);
  auto [entry, added] = parsers.try_emplace(type, Entry{parser, false});
  if (added || entry->second.parser == parser || entry->second.out) {
    // A parser still out under this id never came back (an exception left
    // the parse): the one put back now takes its place.
    entry->second = Entry{parser, false};
    return;
  }
  // The receive path never holds two parsers of one type; should a second
  // come back all the same, it goes back to the codec rather than leak.
  if (destroyFn != nullptr) {
    destroyFn(parser);
  }
}
