#pragma once
// Helpers shared by the index tests: file bytes, byte forms, the text of
// an index exception and the independent Python reader of the storage
// files. Temporary folders and hex text come from the test-support library.

#include "hex_text.h"
#include "index/itc_object.h"
#include "index/itc_storage_manager.h"
#include "temp_folder.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;
using ombrix_test::HexOf;
using ombrix_test::TempFolder;

Bytes readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const Bytes& bytes);

// Little-endian u32 words as bytes, for hand-made index files.
Bytes words(std::initializer_list<uint32_t> values);
// The parts one after the other.
Bytes cat(std::initializer_list<Bytes> parts);
// The byte form an object stores, which must be as long as it says.
Bytes bytesOf(const ITC_Serialize& object);
// The bytes of the storage manager's entry of that id.
Bytes storedEntry(ITC_StorageManager& storage, uint32_t id);

struct ThrownIndexError {
  bool thrown = false;
  int code = 0;
  std::string message;  // narrow text of the message
};
// What the call throws as Geo_Exception (so Geo_RTree_Exception too).
ThrownIndexError thrownBy(const std::function<void()>& call);

struct ReaderRun {
  int status = -1;                 // exit status of the reader
  std::vector<std::string> lines;  // its standard output, by line
  std::string errors;              // its standard error
};
// Runs test/support/gdx_reader/gdx_reader.py on BASE.gdx and BASE.gdt with /usr/bin/python3.
ReaderRun runGdxReader(const std::string& base);
