#pragma once
// The photo records that follow an upload record inside its frame, one for
// each photo file, in the order of the record's photo list:
//
//   u32   R, little-endian: 4 + name bytes + 1 + content bytes
//   the file's name without its folder, GBK
//   one zero byte
//   the file's content
//
// A file that cannot be opened, is no regular file or is empty has no
// record. The frame announces the records' byte count before they go out,
// so every file is opened and sized first and kept open while the records
// stream: what is announced is what the open files are to deliver, and a
// file cut short meanwhile shows when it is read, never as a wrong count.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geo_string.h"

class PhotoPack {
 public:
  // Receives the records' bytes piece by piece; false stops the stream.
  using Sink = std::function<bool(const std::uint8_t* bytes, std::size_t count)>;

  // Opens and sizes every file of `paths`.
  explicit PhotoPack(const std::vector<Geo_string>& paths);

  // Bytes of all the records.
  std::uint64_t Size() const { return m_size; }

  // Streams the records through `sink`, one piece of a file in memory at a
  // time. False when the sink refused a piece or a file ended before its
  // size; nothing follows the piece that failed. Once only.
  bool Stream(const Sink& sink);

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  struct Photo {
    std::string name;  // GBK, without folder
    std::unique_ptr<std::FILE, FileCloser> file;
    std::uint64_t size = 0;  // content bytes as the file was opened
  };

  bool StreamOne(Photo& photo, const Sink& sink, std::vector<std::uint8_t>& piece);

  std::vector<Photo> m_photos;
  std::uint64_t m_size = 0;
};
