#pragma once
// Helpers shared by the index tests: a temporary folder, file bytes, the
// text of an index exception and the independent Python reader of the
// storage files.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

Bytes readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const Bytes& bytes);
std::string hexOf(const uint8_t* data, size_t size);

// Little-endian u32 words as bytes, for hand-made index files.
Bytes words(std::initializer_list<uint32_t> values);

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
// Runs tests/gdx_reader.py on BASE.gdx and BASE.gdt with /usr/bin/python3.
ReaderRun runGdxReader(const std::string& base);
