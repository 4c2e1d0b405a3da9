// BitBlt, StretchBlt, TransparentImage, AlphaBlend and StretchDIBits: pixel loops on
// the RGB32 images, nearest-neighbour when sizes differ. Rectangles may lie
// partly outside either image; what falls outside is skipped silently.
// Qt has no colour-key blit, and its raster operations do not cover the
// ternary codes, so all blits share the loops below.
#include "gdi_object.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

enum class BlitOp { Copy, And, Or, Xor, Blend };

// How source pixels meet the destination: the operation, with the colour
// key of a keyed copy or the constant alpha of a blend.
struct Combine {
  BlitOp op;
  const QRgb* key = nullptr;
  int alpha = 255;
};

BlitOp OpFor(DWORD rop) {
  switch (rop) {
    case SRCAND:
      return BlitOp::And;
    case SRCPAINT:
      return BlitOp::Or;
    case SRCINVERT:
      return BlitOp::Xor;
    default:
      return BlitOp::Copy;  // SRCCOPY, and every code not listed
  }
}

struct Area {
  int x, y, w, h;
};

// A run of n pixels without scaling, combined by And, Or or Xor (copies
// are plain memory copies): the whole frame of a display goes through here
// several times per picture, so each operation has its own loop without a
// branch per pixel, which the compiler vectorises. RGB32 keeps its alpha
// byte full, whatever the operation did to it.
template <BlitOp op>
__attribute__((always_inline)) inline void RowOf(QRgb* out, const QRgb* in, int n) {
  for (int i = 0; i < n; ++i) {
    if constexpr (op == BlitOp::And)
      out[i] = (out[i] & in[i]) | 0xFF000000;
    else if constexpr (op == BlitOp::Or)
      out[i] = (out[i] | in[i]) | 0xFF000000;
    else
      out[i] = (out[i] ^ in[i]) | 0xFF000000;
  }
}

// Pixels kLanes at a time in the compiler's portable vectors, one SIMD
// register wide: 4 pixels everywhere, 8 where the processor has AVX2.
template <int kLanes>
struct Vectors;
template <>
struct Vectors<4> {
  using Lanes = QRgb __attribute__((vector_size(16)));
  using Halves = uint64_t __attribute__((vector_size(16)));
};
template <>
struct Vectors<8> {
  using Lanes = QRgb __attribute__((vector_size(32)));
  using Halves = uint64_t __attribute__((vector_size(32)));
};
template <int kLanes>
using Lanes = typename Vectors<kLanes>::Lanes;

// Vectors pass by reference only: a 32-byte vector passed by value would
// take an ABI that differs with and without AVX.
template <int kLanes>
__attribute__((always_inline)) inline bool AnyBit(const Lanes<kLanes>& v) {
  const auto halves = (typename Vectors<kLanes>::Halves)v;
  uint64_t any = 0;
  for (int i = 0; i < kLanes / 2; ++i) any |= halves[i];
  return any != 0;
}

template <int kLanes>
__attribute__((always_inline)) inline void Load(Lanes<kLanes>& v, const QRgb* at) {
  std::memcpy(&v, at, sizeof v);
}

// A keyed run. The screen display composes its overlays, mostly of their
// key colour, over every picture: a group of pixels all of the key is
// passed over, and in the other groups only the vectors holding a pixel
// not of the key touch the destination, merged lane by lane. Inlined into
// each caller, so that it is compiled for the caller's instruction set.
template <int kLanes>
__attribute__((always_inline)) inline void KeyedRowOf(QRgb* out, const QRgb* in, int n, QRgb k) {
  using V = Lanes<kLanes>;
  constexpr int kGroup = 32;  // pixels tested at once
  int i = 0;
  for (; i + kGroup <= n; i += kGroup) {
    V differs{}, p;
    for (int at = i; at < i + kGroup; at += kLanes) {
      Load<kLanes>(p, in + at);
      differs |= p ^ k;
    }
    differs &= 0xFFFFFF;
    if (!AnyBit<kLanes>(differs)) continue;
    for (int at = i; at < i + kGroup; at += kLanes) {
      Load<kLanes>(p, in + at);
      const V shown = (p & 0xFFFFFF) != k;  // all ones where the key is not
      if (!AnyBit<kLanes>(shown)) continue;
      V under;
      Load<kLanes>(under, out + at);
      const V merged = (under & ~shown) | ((p | 0xFF000000) & shown);
      std::memcpy(out + at, &merged, sizeof merged);
    }
  }
  for (; i < n; ++i) {
    const QRgb p = in[i];
    if ((p & 0xFFFFFF) != k) out[i] = p | 0xFF000000;
  }
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void KeyedRowAvx2(QRgb* out, const QRgb* in, int n, QRgb k) {
  KeyedRowOf<8>(out, in, n, k);
}
#endif

void KeyedRow(QRgb* out, const QRgb* in, int n, QRgb k) {
#if defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return KeyedRowAvx2(out, in, n, k);
#endif
  KeyedRowOf<4>(out, in, n, k);
}

// The layer caches start every picture ANDed with the base image: the
// widest registers the processor has for it.
#if defined(__x86_64__)
__attribute__((target("avx2"))) void AndRowAvx2(QRgb* out, const QRgb* in, int n) {
  RowOf<BlitOp::And>(out, in, n);
}
#endif

void AndRow(QRgb* out, const QRgb* in, int n) {
#if defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return AndRowAvx2(out, in, n);
#endif
  RowOf<BlitOp::And>(out, in, n);
}

// A run blended with constant alpha a, each channel rounded to nearest.
void BlendRow(QRgb* out, const QRgb* in, int n, int a) {
  const auto mix = [a](int s, int d) { return (a * s + (255 - a) * d + 127) / 255; };
  for (int i = 0; i < n; ++i) {
    const QRgb s = in[i], d = out[i];
    out[i] = qRgb(mix(qRed(s), qRed(d)), mix(qGreen(s), qGreen(d)), mix(qBlue(s), qBlue(d)));
  }
}

void Row(QRgb* out, const QRgb* in, int n, const Combine& c) {
  if (c.key) return KeyedRow(out, in, n, *c.key);
  switch (c.op) {
    case BlitOp::Copy:  // QImage keeps RGB32 pixels 0xffRRGGBB: the alpha is full
      std::memcpy(out, in, size_t(n) * sizeof(QRgb));
      return;
    case BlitOp::And:
      return AndRow(out, in, n);
    case BlitOp::Or:
      return RowOf<BlitOp::Or>(out, in, n);
    case BlitOp::Xor:
      return RowOf<BlitOp::Xor>(out, in, n);
    case BlitOp::Blend:
      return BlendRow(out, in, n, c.alpha);
  }
}

// Where a stretch reads its source: `Run` answers n pixels of row y from
// column x on, `Gather` the pixels of the given columns; either may write
// them into `scratch` (room for n) and answer it.
struct ImagePixels {  // an RGB32 image, read in place
  const QImage& image;
  int width() const { return image.width(); }
  int height() const { return image.height(); }
  const QRgb* Line(int y) const { return reinterpret_cast<const QRgb*>(image.constScanLine(y)); }
  const QRgb* Run(int y, int x, int, QRgb*) const { return Line(y) + x; }
  const QRgb* Gather(int y, const int* columns, int n, QRgb* scratch) const {
    const QRgb* in = Line(y);
    for (int i = 0; i < n; ++i) scratch[i] = in[columns[i]];
    return scratch;
  }
};

struct DibRows {  // a DIB, its pixels converted as they are read
  const DibPixels& dib;
  int width() const { return dib.width(); }
  int height() const { return dib.height(); }
  const QRgb* Run(int y, int x, int n, QRgb* scratch) const {
    dib.Read(y, nullptr, x, n, scratch);
    return scratch;
  }
  const QRgb* Gather(int y, const int* columns, int n, QRgb* scratch) const {
    dib.Read(y, columns, 0, n, scratch);
    return scratch;
  }
};

// Copies src area s onto dst area d, a destination row at a time. With a
// key, source pixels of the key colour (RGB compared exactly) leave the
// destination as it was. A plain copy reads its source straight into the
// destination row.
template <class Source>
void StretchPixels(QImage& dst, Area d, const Source& src, Area s, const Combine& c) {
  const long long srcWidth = src.width(), srcHeight = src.height();
  long long x0 = std::max(d.x, 0), x1 = std::min<long long>(d.x + (long long)d.w, dst.width());
  const int y0 = std::max(d.y, 0), y1 = std::min<long long>(d.y + (long long)d.h, dst.height());
  const bool scaled = d.w != s.w;
  const auto sourceColumn = [&](long long x) { return s.x + (x - d.x) * s.w / d.w; };
  if (scaled) {
    // Source columns rise with the destination's: those outside the
    // source lie at either end.
    while (x0 < x1 && sourceColumn(x0) < 0) ++x0;
    while (x0 < x1 && sourceColumn(x1 - 1) >= srcWidth) --x1;
  } else {
    x0 = std::max<long long>(x0, (long long)d.x - s.x);
    x1 = std::min<long long>(x1, (long long)d.x - s.x + srcWidth);
  }
  if (x0 >= x1 || y0 >= y1) return;
  const int n = int(x1 - x0);
  std::vector<int> column;  // source column per destination column
  if (scaled) {
    column.resize(size_t(n));
    for (long long x = x0; x < x1; ++x) column[size_t(x - x0)] = int(sourceColumn(x));
  }
  const bool copies = c.op == BlitOp::Copy && !c.key;
  std::vector<QRgb> scratch(copies ? 0 : size_t(n));
  for (int y = y0; y < y1; ++y) {
    const long long sy = s.y + (long long)(y - d.y) * s.h / d.h;
    if (sy < 0 || sy >= srcHeight) continue;
    QRgb* out = reinterpret_cast<QRgb*>(dst.scanLine(y)) + x0;
    QRgb* into = copies ? out : scratch.data();
    const QRgb* in = scaled ? src.Gather(int(sy), column.data(), n, into)
                            : src.Run(int(sy), int(x0 - d.x + s.x), n, into);
    if (in != out) Row(out, in, n, c);
  }
}

BOOL Blit(HDC dst, Area d, HDC src, Area s, const Combine& c) {
  if (!dst || !src || d.w <= 0 || d.h <= 0 || s.w <= 0 || s.h <= 0) return FALSE;
  DcLock lock(dst, src);
  QImage* to = WritablePixels(dst);
  QImage* from = src->target;
  if (!to || !from) return TRUE;
  // Blitting within one image (scrolling) reads a copy, so the rows already
  // written are not read again.
  const QImage copy = from == to ? from->copy() : QImage();
  StretchPixels(*to, d, ImagePixels{from == to ? copy : *from}, s, c);
  return TRUE;
}

}  // namespace

extern "C" {

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  return Blit(dst, {x, y, w, h}, src, {sx, sy, w, h}, {OpFor(rop)});
}

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                DWORD rop) {
  return Blit(dst, {x, y, w, h}, src, {sx, sy, sw, sh}, {OpFor(rop)});
}

BOOL TransparentImage(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                      COLORREF key) {
  const QRgb k = ToQRgb(key) & 0xFFFFFF;
  return Blit(dst, {x, y, w, h}, src, {sx, sy, sw, sh}, {BlitOp::Copy, &k});
}

BOOL AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                BLENDFUNCTION blend) {
  if (blend.BlendOp != AC_SRC_OVER || blend.AlphaFormat != 0) return FALSE;
  return Blit(dst, {x, y, w, h}, src, {sx, sy, sw, sh},
              {BlitOp::Blend, nullptr, blend.SourceConstantAlpha});
}

BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                    UINT key) {
  return TransparentImage(dst, x, y, w, h, src, sx, sy, sw, sh, key);
}

int StretchDIBits(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  if (!dc || !info || usage != DIB_RGB_COLORS || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return 0;
  DibPixels dib;
  if (!dib.Open(info->bmiHeader, info->bmiColors, bits)) return 0;
  // The source rectangle of a bottom-up image counts its rows from the
  // bottom; rows are read counting from the top.
  const int top = info->bmiHeader.biHeight > 0 ? dib.height() - sy - sh : sy;
  DcLock lock(dc);
  if (QImage* to = WritablePixels(dc))
    StretchPixels(*to, {x, y, w, h}, DibRows{dib}, {sx, top, sw, sh}, {OpFor(rop)});
  return sh;
}

}  // extern "C"
