#include "layers/raster_file.h"

#include "geo_open_regular.h"

namespace korvath_map {

bool CGRsFile::Open(const Geo_string& path) {
  Close();
  // A program started while the base map is open must not keep the card's
  // file open after this one ends.
  m_file = Geo_OpenRegularStream(path);
  if (!m_file) return false;
  off_t size = -1;
  if (fseeko(m_file, 0, SEEK_END) == 0) size = ftello(m_file);
  if (size < 0) {
    Close();
    return false;
  }
  m_size = static_cast<uint64_t>(size);
  return true;
}

void CGRsFile::Close() {
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
  m_size = 0;
}

bool CGRsFile::ReadAt(uint64_t offset, void* buffer, uint64_t length) {
  if (!m_file || !Holds(offset, length)) return false;
  if (fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  return std::fread(buffer, 1, length, m_file) == length;
}

}  // namespace korvath_map
