// The system code page is GBK (code page 936). iconv descriptors are not
// safe to share between threads: the two directions of the system code page,
// converted for every stored text, are opened once per thread (opening one
// costs more than converting a short text); the rarer conversions open
// theirs for one call.

#include "geo_code_page.h"

#include <iconv.h>
#include <cerrno>
#include <cstring>

#include "geo_string.h"

namespace {

constexpr const char* kSystemCodePage = "GBK";
constexpr const char* kWide = "WCHAR_T";

class IconvDescriptor {
 public:
  IconvDescriptor(const char* from, const char* to) : m_cd(iconv_open(to, from)) {}
  ~IconvDescriptor() {
    if (valid()) {
      iconv_close(m_cd);
    }
  }
  IconvDescriptor(const IconvDescriptor&) = delete;
  IconvDescriptor& operator=(const IconvDescriptor&) = delete;

  bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return m_cd; }
  // Back to the initial shift state, for a descriptor used again.
  void reset() const { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

 private:
  iconv_t m_cd;
};

// Converts all of `in`; an input unit of `unitSize` bytes that cannot be
// converted (or an incomplete one at the end) becomes `replacement`, which
// is already in the target encoding.
bool convertLenient(const IconvDescriptor& cd, std::string_view in, std::size_t unitSize,
                    std::string_view replacement, std::string& out) {
  if (!cd.valid()) {
    return false;
  }
  cd.reset();
  out.assign(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  std::size_t written = 0;
  while (srcLeft > 0) {
    char* dst = out.data() + written;
    std::size_t dstLeft = out.size() - written;
    const std::size_t rc = iconv(cd.get(), &src, &srcLeft, &dst, &dstLeft);
    written = out.size() - dstLeft;
    if (rc != static_cast<std::size_t>(-1)) {
      break;
    }
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // EILSEQ or EINVAL: replace one unit (or the incomplete tail) and go on.
    const std::size_t skip = errno == EINVAL ? srcLeft : std::min(unitSize, srcLeft);
    if (out.size() - written < replacement.size()) {
      out.resize(out.size() * 2);
    }
    std::memcpy(out.data() + written, replacement.data(), replacement.size());
    written += replacement.size();
    src += skip;
    srcLeft -= skip;
  }
  out.resize(written);
  return true;
}

const IconvDescriptor& gbkToWideDescriptor() {
  thread_local const IconvDescriptor cd(kSystemCodePage, kWide);
  return cd;
}

const IconvDescriptor& wideToGbkDescriptor() {
  thread_local const IconvDescriptor cd(kWide, kSystemCodePage);
  return cd;
}

}  // namespace

namespace geo_detail {

bool gbkToWide(std::string_view gbk, std::wstring& wide) {
  const wchar_t question = L'?';
  std::string bytes;
  if (!convertLenient(gbkToWideDescriptor(), gbk, 1,
                      std::string_view(reinterpret_cast<const char*>(&question), sizeof question),
                      bytes)) {
    return false;
  }
  wide.assign(bytes.size() / sizeof(wchar_t), L'\0');
  std::memcpy(wide.data(), bytes.data(), wide.size() * sizeof(wchar_t));
  return true;
}

bool wideToGbk(std::wstring_view wide, std::string& gbk) {
  return convertLenient(
      wideToGbkDescriptor(),
      std::string_view(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t)),
      sizeof(wchar_t), "?", gbk);
}

}  // namespace geo_detail

std::size_t Geo_CodeConvert(const char* from, const char* to, char** in, std::size_t* inLeft,
                            char** out, std::size_t* outLeft) {
  IconvDescriptor cd(from, to);
  if (!cd.valid()) {
    return static_cast<std::size_t>(-1);
  }
  return iconv(cd.get(), in, inLeft, out, outLeft);
}

namespace {

// One strict iconv pass into a zeroed buffer of `capacity` bytes; a
// conversion that stops at an invalid or incomplete sequence yields what
// was converted before it, and the text ends at the first zero byte.
std::string convertPrefix(const char* from, const char* to, const std::string& text,
                          std::size_t capacity) {
  std::string buffer(capacity, '\0');
  char* src = const_cast<char*>(text.data());
  std::size_t srcLeft = text.size();
  char* dst = buffer.data();
  std::size_t dstLeft = buffer.size();
  Geo_CodeConvert(from, to, &src, &srcLeft, &dst, &dstLeft);
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

}  // namespace

std::string Geo_GB2312ToUTF8(const std::string& text) {
  // A GBK character of two bytes takes at most three in UTF-8.
  return convertPrefix(kSystemCodePage, "UTF-8", text, 3 * (text.size() + 1));
}

std::string Geo_UTF8ToGB2312(const std::string& text) {
  // No UTF-8 sequence grows when it becomes GBK.
  return convertPrefix("UTF-8", kSystemCodePage, text, text.size() + 1);
}
