// Compound file layout (the parts a reader of one stream needs):
//
//   The file is a header followed by sectors of 2^sectorShift bytes;
//   sector n starts at (n + 1) * sectorSize, so the header takes the
//   first sector's room (512 bytes, or 4096 with 4 KiB sectors).
//
//   Header, little-endian:
//     0   8  signature D0 CF 11 E0 A1 B1 1A E1
//     26  2  major version: 3 (512-byte sectors) or 4 (4096-byte sectors)
//     28  2  byte order mark FE FF
//     30  2  sector shift: 9 or 12, as the version says
//     32  2  mini sector shift: 6 (64-byte mini sectors)
//     44  4  number of FAT sectors
//     48  4  first sector of the directory chain
//     56  4  mini stream cutoff: 4096; smaller streams live in the mini stream
//     60  4  first sector of the mini FAT chain
//     68  4  first DIFAT sector
//     72  4  number of DIFAT sectors
//     76  436 the first 109 DIFAT entries: the sectors holding the FAT
//
//   A DIFAT sector holds sectorSize / 4 - 1 further FAT sector numbers and,
//   last, the number of the next DIFAT sector. The FAT maps each sector to
//   the next of its chain; a chain ends with ENDOFCHAIN. The mini FAT does
//   the same for the 64-byte sectors of the mini stream, which is the
//   stream of the root entry.
//
//   Directory: 128-byte entries along the directory chain; entry 0 is the
//   root storage. Each entry: its name in UTF-16LE (64 bytes) with the
//   name's byte length, terminator included, at 64; its type at 66 (1
//   storage, 2 stream, 5 root); left and right siblings at 68 and 72 and
//   the child at 76 (entry numbers, NOSTREAM for none), forming one tree
//   per storage; the first sector at 116 and the stream size at 120 (8
//   bytes; version 3 files keep only the low 4).
//
// Nothing read is trusted: every sector number is checked against the FAT
// and the file, every chain walk is bounded by the number of sectors (a
// longer chain loops), and the directory tree walk visits each entry once.

#include "compound_file.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "byte_view.h"

namespace YExcel {

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kEntrySize = 128;
constexpr std::uint8_t kStorage = 1, kStream = 2, kRoot = 5;
constexpr std::size_t kMiniSectorSize = 64;
constexpr std::uint32_t kMiniStreamCutoff = 4096;
constexpr std::uint64_t kWholeChain = UINT64_MAX;

struct DirectoryEntry {
  std::u16string name;
  std::uint8_t type = 0;
  std::uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
  std::uint32_t start = 0;
  std::uint64_t size = 0;
};

class CompoundFile {
 public:
  explicit CompoundFile(std::string_view file) : m_file(file) {
    static const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (m_file.bytes(0, 8) != std::string_view(kSignature, 8))
      throw XlsFormatError("not a compound file");
    const std::uint16_t major = m_file.u16(26), shift = m_file.u16(30);
    if (!((major == 3 && shift == 9) || (major == 4 && shift == 12)) || m_file.u16(28) != 0xFFFE ||
        m_file.u16(32) != 6 || m_file.u32(56) != kMiniStreamCutoff)
      throw XlsFormatError("unknown compound file version");
    m_sectorSize = std::size_t{1} << shift;
    // Sectors wholly or partly in the file; no chain is longer.
    m_sectorCount =
        (m_file.size() - std::min(m_file.size(), m_sectorSize) + m_sectorSize - 1) / m_sectorSize;
    readFat();
    readDirectory();
  }

  std::string_view stream(std::u16string_view name, std::string& copy) const {
    const DirectoryEntry& entry = m_entries[findInRoot(name)];
    if (entry.type != kStream) throw XlsFormatError("not a stream");
    if (entry.size < kMiniStreamCutoff) {
      std::string miniCopy;
      const ByteView mini(fileChain(m_entries[0].start, m_entries[0].size, miniCopy));
      copy = gather(chain(m_miniFat, entry.start), kMiniSectorSize, entry.size, mini, 0);
      return copy;
    }
    return fileChain(entry.start, entry.size, copy);
  }

 private:
  void readFat() {
    const std::uint32_t fatSectors = m_file.u32(44);
    if (fatSectors > m_sectorCount) throw XlsFormatError("more FAT sectors than the file holds");
    std::vector<std::uint32_t> fatSectorList;
    for (std::size_t i = 0; i < kHeaderDifatEntries && fatSectorList.size() < fatSectors; ++i)
      fatSectorList.push_back(m_file.u32(76 + 4 * i));
    const std::size_t perDifat = m_sectorSize / 4 - 1;
    std::uint32_t difat = m_file.u32(68);
    // Each DIFAT sector is visited at most once: no more are needed than
    // the FAT sectors it lists, and never more than the file holds.
    for (std::size_t visited = 0; fatSectorList.size() < fatSectors; ++visited) {
      if (visited >= m_sectorCount) throw XlsFormatError("DIFAT chain loops");
      const std::size_t base = sectorOffset(difat);
      for (std::size_t i = 0; i < perDifat && fatSectorList.size() < fatSectors; ++i)
        fatSectorList.push_back(m_file.u32(base + 4 * i));
      difat = m_file.u32(base + 4 * perDifat);
    }
    m_fat.reserve(fatSectors * (m_sectorSize / 4));
    for (const std::uint32_t sector : fatSectorList) {
      const std::size_t base = sectorOffset(sector);
      for (std::size_t i = 0; i < m_sectorSize / 4; ++i) m_fat.push_back(m_file.u32(base + 4 * i));
    }
    std::string copy;
    const ByteView miniFat(fileChain(m_file.u32(60), kWholeChain, copy));
    for (std::size_t i = 0; i + 4 <= miniFat.size(); i += 4) m_miniFat.push_back(miniFat.u32(i));
  }

  void readDirectory() {
    std::string copy;
    const ByteView view(fileChain(m_file.u32(48), kWholeChain, copy));
    for (std::size_t base = 0; base + kEntrySize <= view.size(); base += kEntrySize) {
      DirectoryEntry entry;
      const std::size_t nameBytes = std::min<std::size_t>(view.u16(base + 64), 64);
      for (std::size_t i = 0; i + 2 <= nameBytes; i += 2) {
        const char16_t c = view.u16(base + i);
        if (c == 0) break;
        entry.name.push_back(c);
      }
      entry.type = view.u8(base + 66);
      entry.left = view.u32(base + 68);
      entry.right = view.u32(base + 72);
      entry.child = view.u32(base + 76);
      entry.start = view.u32(base + 116);
      entry.size = view.u64(base + 120);
      m_entries.push_back(std::move(entry));
    }
    if (m_entries.empty() || m_entries[0].type != kRoot) throw XlsFormatError("no root entry");
    for (DirectoryEntry& entry : m_entries)
      if (m_sectorSize == 512) entry.size &= 0xFFFFFFFF;
  }

  // The entry named `name` among the root's children: a walk of the
  // storage's sibling tree that visits no entry twice.
  std::size_t findInRoot(std::u16string_view name) const {
    std::vector<bool> seen(m_entries.size());
    std::vector<std::uint32_t> pending{m_entries[0].child};
    while (!pending.empty()) {
      const std::uint32_t index = pending.back();
      pending.pop_back();
      if (index == kNoStream) continue;
      if (index >= m_entries.size() || seen[index]) throw XlsFormatError("bad directory tree");
      seen[index] = true;
      const DirectoryEntry& entry = m_entries[index];
      if (entry.type != kStorage && entry.type != kStream) continue;
      if (SameName(entry.name, name)) return index;
      pending.push_back(entry.left);
      pending.push_back(entry.right);
    }
    throw XlsFormatError("no such stream");
  }

  static bool SameName(std::u16string_view a, std::u16string_view b) {
    const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](auto x, auto y) { return upper(x) == upper(y); });
  }

  // The sectors of the chain from `start`, in order. A chain that is
  // longer than its table, or steps outside it, is bad.
  static std::vector<std::uint32_t> chain(const std::vector<std::uint32_t>& table,
                                          std::uint32_t start) {
    std::vector<std::uint32_t> sectors;
    for (std::uint32_t sector = start; sector != kEndOfChain; sector = table[sector]) {
      if (sector >= table.size()) throw XlsFormatError("chain leaves its table");
      if (sectors.size() >= table.size()) throw XlsFormatError("chain loops");
      sectors.push_back(sector);
    }
    return sectors;
  }

  // The length of a chain's bytes: `size`, which the chain must cover, or,
  // for kWholeChain, every sector's bytes.
  static std::size_t chainLength(const std::vector<std::uint32_t>& sectors, std::size_t sectorSize,
                                 std::uint64_t size) {
    const std::uint64_t capacity = std::uint64_t{sectors.size()} * sectorSize;
    if (size == kWholeChain) return capacity;
    if (size > capacity) throw XlsFormatError("stream longer than its chain");
    return size;
  }

  // The bytes of a chain of sectors of `sectorSize` in `source`, where
  // sector n starts at (n + skipped) * sectorSize, cut at chainLength.
  static std::string gather(const std::vector<std::uint32_t>& sectors, std::size_t sectorSize,
                            std::uint64_t size, const ByteView& source, std::size_t skipped) {
    const std::size_t length = chainLength(sectors, sectorSize, size);
    std::string bytes;
    bytes.reserve(std::min(length, source.size()));
    for (const std::uint32_t sector : sectors) {
      const std::size_t take = std::min(sectorSize, length - bytes.size());
      if (take == 0) break;
      bytes.append(source.bytes((std::size_t{sector} + skipped) * sectorSize, take));
    }
    return bytes;
  }

  // A chain of the file's own sectors: in place when they follow one
  // another, else gathered into `copy`.
  std::string_view fileChain(std::uint32_t start, std::uint64_t size, std::string& copy) const {
    const std::vector<std::uint32_t> sectors = chain(m_fat, start);
    const bool consecutive =
        std::adjacent_find(sectors.begin(), sectors.end(), [](std::uint32_t a, std::uint32_t b) {
          return b != a + 1;
        }) == sectors.end();
    if (!consecutive) {
      copy = gather(sectors, m_sectorSize, size, m_file, 1);
      return copy;
    }
    const std::size_t length = chainLength(sectors, m_sectorSize, size);
    if (length == 0) return {};
    return m_file.bytes((std::size_t{sectors[0]} + 1) * m_sectorSize, length);
  }

  std::size_t sectorOffset(std::uint32_t sector) const {
    if (sector >= m_sectorCount) throw XlsFormatError("sector past the end of the file");
    return (std::size_t{sector} + 1) * m_sectorSize;
  }

  ByteView m_file;
  std::size_t m_sectorSize = 0;
  std::size_t m_sectorCount = 0;
  std::vector<std::uint32_t> m_fat;
  std::vector<std::uint32_t> m_miniFat;
  std::vector<DirectoryEntry> m_entries;
};

}  // namespace

std::string_view ReadCompoundStream(std::string_view file, std::u16string_view name,
                                    std::string& copy) {
  return CompoundFile(file).stream(name, copy);
}

}  // namespace YExcel

// Writing lays the file out as: header, the stream's sectors, one
// directory sector (root, the stream, two empty entries), the FAT sectors,
// then the DIFAT sectors that list the FAT sectors past the header's 109.
namespace YExcel {

namespace {

constexpr std::size_t kWriteSectorSize = 512;
constexpr std::size_t kIdsPerSector = kWriteSectorSize / 4;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kFatSectorMark = 0xFFFFFFFD;
constexpr std::uint32_t kDifatSectorMark = 0xFFFFFFFC;

void PutLittle(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}
void Put16(std::string& out, std::uint32_t value) { PutLittle(out, value, 2); }
void Put32(std::string& out, std::uint32_t value) { PutLittle(out, value, 4); }

void PadToSector(std::string& out, char fill = '\0') {
  out.resize((out.size() + kWriteSectorSize - 1) / kWriteSectorSize * kWriteSectorSize, fill);
}

std::string DirectoryEntryBytes(std::u16string_view name, std::uint8_t type, std::uint32_t child,
                                std::uint32_t start, std::uint32_t size) {
  std::string entry;
  for (const char16_t c : name) Put16(entry, c);
  entry.resize(64, '\0');
  Put16(entry, name.empty() ? 0 : static_cast<std::uint32_t>(2 * name.size() + 2));
  entry.push_back(static_cast<char>(type));
  entry.push_back(type == 0 ? '\0' : '\1');  // black in the red-black tree
  Put32(entry, kNoStream);
  Put32(entry, kNoStream);
  Put32(entry, type == 0 ? kNoStream : child);
  entry.resize(116, '\0');
  Put32(entry, start);
  Put32(entry, size);
  Put32(entry, 0);
  return entry;
}

}  // namespace

std::string WriteCompoundFile(std::u16string_view name, std::string_view stream) {
  std::string data(stream);
  data.resize(std::max<std::size_t>(data.size(), kMiniStreamCutoff), '\0');
  PadToSector(data);
  const std::size_t streamSectors = data.size() / kWriteSectorSize;
  // The FAT covers every sector, its own and the DIFAT's included: grow
  // both until they cover themselves.
  std::size_t fatSectors = 0, difatSectors = 0;
  for (;;) {
    const std::size_t total = streamSectors + 1 + fatSectors + difatSectors;
    const std::size_t needFat = (total + kIdsPerSector - 1) / kIdsPerSector;
    const std::size_t beyondHeader =
        needFat > kHeaderDifatEntries ? needFat - kHeaderDifatEntries : 0;
    const std::size_t needDifat = (beyondHeader + kIdsPerSector - 2) / (kIdsPerSector - 1);
    if (needFat == fatSectors && needDifat == difatSectors) break;
    fatSectors = needFat;
    difatSectors = needDifat;
  }
  const auto directorySector = static_cast<std::uint32_t>(streamSectors);
  const auto firstFat = directorySector + 1;
  const auto firstDifat = static_cast<std::uint32_t>(firstFat + fatSectors);

  std::string header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  header.resize(24, '\0');
  Put16(header, 0x003E);  // minor version
  Put16(header, 3);       // major version: 512-byte sectors
  Put16(header, 0xFFFE);  // byte order mark
  Put16(header, 9);       // sector shift
  Put16(header, 6);       // mini sector shift
  header.resize(44, '\0');
  Put32(header, static_cast<std::uint32_t>(fatSectors));
  Put32(header, directorySector);
  Put32(header, 0);  // transaction signature
  Put32(header, kMiniStreamCutoff);
  Put32(header, kEndOfChain);  // no mini FAT
  Put32(header, 0);
  Put32(header, difatSectors ? firstDifat : kEndOfChain);
  Put32(header, static_cast<std::uint32_t>(difatSectors));
  for (std::size_t i = 0; i < kHeaderDifatEntries; ++i)
    Put32(header, i < fatSectors ? firstFat + static_cast<std::uint32_t>(i) : kFreeSector);

  std::string directory =
      DirectoryEntryBytes(u"Root Entry", kRoot, 1, kEndOfChain, 0) +
      DirectoryEntryBytes(name, kStream, kNoStream, 0, static_cast<std::uint32_t>(data.size())) +
      DirectoryEntryBytes(u"", 0, kNoStream, 0, 0) + DirectoryEntryBytes(u"", 0, kNoStream, 0, 0);

  std::string fat;
  for (std::size_t i = 0; i < streamSectors; ++i)
    Put32(fat, i + 1 < streamSectors ? static_cast<std::uint32_t>(i + 1) : kEndOfChain);
  Put32(fat, kEndOfChain);  // the directory's one sector
  for (std::size_t i = 0; i < fatSectors; ++i) Put32(fat, kFatSectorMark);
  for (std::size_t i = 0; i < difatSectors; ++i) Put32(fat, kDifatSectorMark);
  PadToSector(fat, '\xFF');

  std::string difat;
  for (std::size_t i = 0; i < difatSectors; ++i) {
    for (std::size_t k = 0; k < kIdsPerSector - 1; ++k) {
      const std::size_t fatIndex = kHeaderDifatEntries + i * (kIdsPerSector - 1) + k;
      Put32(difat,
            fatIndex < fatSectors ? firstFat + static_cast<std::uint32_t>(fatIndex) : kFreeSector);
    }
    Put32(difat,
          i + 1 < difatSectors ? firstDifat + static_cast<std::uint32_t>(i + 1) : kEndOfChain);
  }
  return header + data + directory + fat + difat;
}

}  // namespace YExcel
