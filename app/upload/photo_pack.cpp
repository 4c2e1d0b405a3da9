#include "upload/photo_pack.h"

#include <sys/stat.h>

#include <algorithm>

#include "geo_open_regular.h"
#include "upload/upload_photos.h"

namespace {

// Bytes of a record besides its name and content: the length word and the
// name's zero.
constexpr std::uint64_t kRecordOverhead = 5;
// One read of a file: large enough that the socket, not the loop, sets the
// pace; small enough that a big photo is never in memory whole.
constexpr std::size_t kPieceBytes = 64 * 1024;

}  // namespace

PhotoPack::PhotoPack(const std::vector<Geo_string>& paths) {
  for (const Geo_string& path : paths) {
    Photo photo;
    photo.file.reset(Geo_OpenRegularStream(path));
    struct stat status {};
    if (!photo.file || fstat(fileno(photo.file.get()), &status) != 0 || status.st_size <= 0)
      continue;
    photo.size = static_cast<std::uint64_t>(status.st_size);
    photo.name = PhotoFileName(path).toMultiByte();
    m_size += photo.size + photo.name.size() + kRecordOverhead;
    m_photos.push_back(std::move(photo));
  }
}

bool PhotoPack::Stream(const Sink& sink) {
  std::vector<std::uint8_t> piece(kPieceBytes);
  for (Photo& photo : m_photos)
    if (!StreamOne(photo, sink, piece)) return false;
  m_photos.clear();
  return true;
}

bool PhotoPack::StreamOne(Photo& photo, const Sink& sink, std::vector<std::uint8_t>& piece) {
  const std::uint64_t recordLength = photo.size + photo.name.size() + kRecordOverhead;
  // The head goes out with the content's first bytes.
  std::vector<std::uint8_t> head(4);
  for (int i = 0; i < 4; ++i) head[i] = static_cast<std::uint8_t>(recordLength >> (8 * i));
  head.insert(head.end(), photo.name.begin(), photo.name.end());
  head.push_back(0);
  if (piece.size() < head.size() + 1) piece.resize(head.size() + kPieceBytes);
  std::copy(head.begin(), head.end(), piece.begin());
  std::size_t filled = head.size();
  std::uint64_t left = photo.size;
  while (left > 0) {
    const std::size_t room = std::min<std::uint64_t>(piece.size() - filled, left);
    const std::size_t got = std::fread(piece.data() + filled, 1, room, photo.file.get());
    if (got == 0) return false;
    left -= got;
    if (!sink(piece.data(), filled + got)) return false;
    filled = 0;
  }
  photo.file.reset();
  return true;
}
