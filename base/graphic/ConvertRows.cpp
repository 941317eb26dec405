/*
 * Turns rows of pixels from one format into another with small per-pixel rules that are joined to
 * readers and writers by templates. FindRowConverter searches a table of format pairs and returns
 * a plain function, which the caller then runs row by row. The caller first builds a ConvertParams
 * and, for an indexed source, must call SetPalette before the first row, because the index rules
 * read the palette from it. With SSE2 some pairs also have a block converter, which passes the end
 * of the row, or a row that overlaps its target, to the scalar rule. A change to a rule therefore
 * has to be made in its block version too.
 */
#include "base/graphic/ConvertRows.h"

#include <cstddef>

#include "base/graphic/PixelRules.h"

#if defined(__SSE2__)
#include <emmintrin.h>
// Stays undefined on other targets, where the #if tests below read it as 0 and the block code
// drops out.
#define QOR_CONVERT_SSE2 1
#endif

namespace Qor::Graphic {

using namespace Pixels;

// The key loses its top byte so that it can be compared with the low 24 bits of a pixel. The
// 16-bit forms are filled even when no key is in use, and some of the A1 and X1 rules compare with
// key555 without asking for `keyed`.
ConvertParams::ConvertParams(bool useKey, std::uint32_t colorKey)
    : keyed(useKey), key(colorKey & 0xFFFFFF), key555(To555(colorKey)), key565(To565(colorKey)) {}

// Needs `key` from the constructor. Indices past the end of a short palette get colour 0, so an
// 8-bit index stays inside the table whatever the row holds.
void ConvertParams::SetPalette(const Palette& source) {
  const std::uint32_t count = source.Count() < 256 ? source.Count() : 256;
  const std::uint8_t* entries = source.Entries();
  for (std::uint32_t i = 0; i < 256; ++i) {
    palette[i] = i < count ? RGB(entries[i * 3], entries[i * 3 + 1], entries[i * 3 + 2]) : 0;
  }
  // Reset first so that a second palette doesn't keep the old index. The search stops at `count`,
  // so the filler zeros can't match a black key. If indices 3 and 7 both hold the key colour,
  // keyIndex is 3.
  keyIndex = -1;
  for (std::uint32_t i = 0; i < count && keyIndex < 0; ++i) {
    if (palette[i] == key) keyIndex = static_cast<int>(i);
  }
}

namespace {

using Rule = std::uint32_t (*)(std::uint32_t, const ConvertParams&);

// ---- Per-pixel rules. `v` is the source pixel: an index, a 16-bit value, 0xRRGGBB
// for 24 bits or the 32-bit value.

constexpr std::uint32_t kOpaque15 = 0x8000;
constexpr std::uint32_t kAlpha32 = 0xFF000000;

// The top byte is ignored: 0xFF00FF00 matches the key 0x00FF00.
bool IsKey(std::uint32_t rgb, const ConvertParams& p) { return p.keyed && (rgb & 0xFFFFFF) == p.key; }

// A transparent pixel keeps its colour bits and merely lacks the opaque bit.
std::uint32_t Colour555ToA1(std::uint32_t c555, bool transparent) { return transparent ? c555 : c555 | kOpaque15; }

// Green needs six bits here, so it is widened, while red and blue keep their five.
std::uint32_t X1To565(std::uint32_t v) { return (R5of555(v) << 11) + (Widen5To6(G5of555(v)) << 5) + B5of(v); }
// Green loses its lowest bit, 63 becoming 31, so two neighbouring 565 greens can end as the same
// 555 value.
std::uint32_t From565To555(std::uint32_t v) { return (R5of565(v) << 10) + ((G6of565(v) >> 1) << 5) + B5of(v); }

// Palette sources (P8, P4, P1).
std::uint32_t IndexToA1(std::uint32_t i, const ConvertParams& p) {
  // Compared after reduction to 555, so a palette colour that differs from the key only in the
  // dropped bits is transparent too.
  const std::uint32_t c = To555(p.palette[i]);
  return Colour555ToA1(c, p.keyed && c == p.key555);
}
std::uint32_t IndexTo555(std::uint32_t i, const ConvertParams& p) { return To555(p.palette[i]); }
std::uint32_t IndexTo565(std::uint32_t i, const ConvertParams& p) { return To565(p.palette[i]); }
std::uint32_t IndexToRGB(std::uint32_t i, const ConvertParams& p) { return p.palette[i]; }
std::uint32_t IndexToOpaqueRGB(std::uint32_t i, const ConvertParams& p) { return p.palette[i] | kAlpha32; }
std::uint32_t IndexToA8R8G8B8(std::uint32_t i, const ConvertParams& p) {
  // Compared by index, unlike IndexToA1: a second index with the same colour stays opaque. With
  // keyIndex at -1 no index matches.
  const bool transparent = p.keyed && static_cast<int>(i) == p.keyIndex;
  return transparent ? p.palette[i] : p.palette[i] | kAlpha32;
}
std::uint32_t IndexCopy(std::uint32_t i, const ConvertParams&) { return i; }

// A1R5G5B5 sources.
std::uint32_t A1ToA1(std::uint32_t v, const ConvertParams& p) {
  // Listed for keyed conversions alone, hence no test of `keyed`. The key colour becomes 0, and
  // other pixels come out opaque even if their top bit was clear: 0x1234 gives 0x9234.
  return (v & 0x7FFF) == p.key555 ? 0 : v | kOpaque15;
}
// The key test runs for unkeyed conversions as well. While key555 is 0 it matches just black,
// which then loses its top bit: 0x8000 becomes 0.
std::uint32_t A1ToX1(std::uint32_t v, const ConvertParams& p) { return (v & 0x7FFF) == p.key555 ? 0 : v; }
std::uint32_t A1To565(std::uint32_t v, const ConvertParams& p) {
  // 565 has no alpha bit, so pixels without the opaque bit and key pixels are both written as 0.
  return (v & kOpaque15) && (v & 0x7FFF) != p.key555 ? X1To565(v) : 0;
}
std::uint32_t A1ToA8R8G8B8(std::uint32_t v, const ConvertParams& p) {
  // Opaque needs the source's top bit and no key match. The colour is kept either way, so a
  // transparent pixel still carries its RGB.
  const bool opaque = (v & kOpaque15) && !(p.keyed && (v & 0x7FFF) == p.key555);
  return RGBof555(v) | (opaque ? kAlpha32 : 0);
}

// X1R5G5B5 sources.
std::uint32_t X1ToA1(std::uint32_t v, const ConvertParams& p) {
  // A key pixel passes unchanged, including whatever its unused top bit holds.
  return p.keyed && (v & 0x7FFF) == p.key555 ? v : v | kOpaque15;
}
std::uint32_t X1ToX1(std::uint32_t v, const ConvertParams& p) { return (v & 0x7FFF) == p.key555 ? 0 : v; }
std::uint32_t X1ToR5G6B5(std::uint32_t v, const ConvertParams&) { return X1To565(v); }
std::uint32_t X1ToRGB(std::uint32_t v, const ConvertParams&) { return RGBof555(v); }
std::uint32_t X1ToX8(std::uint32_t v, const ConvertParams& p) {
  // Without a key the top byte stays 0. With one, the key becomes 0 and the other pixels get 0xFF
  // there, so the top byte tells them apart. ExpandX1ToX8 has to follow both cases.
  if (!p.keyed) return RGBof555(v);
  return v == p.key555 ? 0 : RGBof555(v) | kAlpha32;
}
std::uint32_t X1ToA8R8G8B8(std::uint32_t v, const ConvertParams& p) {
  // Compares the whole 16-bit value, not the low 15 bits as X1ToA1 does, so a pixel with its top
  // bit set doesn't match a 15-bit key.
  return p.keyed && v == p.key555 ? 0 : RGBof555(v) | kAlpha32;
}
std::uint32_t X1ToA4(std::uint32_t v, const ConvertParams&) {
  // Each five-bit field drops its lowest bit and alpha is full: 0x7FFF gives 0xF000 + 0x0F00 +
  // 0x00F0 + 0x000F = 0xFFFF.
  return 0xF000 + ((R5of555(v) >> 1) << 8) + ((G5of555(v) >> 1) << 4) + (B5of(v) >> 1);
}

// R5G6B5 sources.
std::uint32_t R565ToA1(std::uint32_t v, const ConvertParams& p) {
  // The key is tested on the 565 value, before green loses a bit; a test afterwards could also
  // catch a neighbouring green.
  return p.keyed && v == p.key565 ? 0 : From565To555(v) | kOpaque15;
}
std::uint32_t R565ToX1(std::uint32_t v, const ConvertParams&) { return From565To555(v); }

// R8G8B8 sources (v is 0xRRGGBB) and the 32-bit sources.
std::uint32_t RGBToA1(std::uint32_t v, const ConvertParams& p) { return Colour555ToA1(To555(v), IsKey(v, p)); }
std::uint32_t RGBTo555(std::uint32_t v, const ConvertParams&) { return To555(v); }
std::uint32_t RGBTo565(std::uint32_t v, const ConvertParams&) { return To565(v); }
std::uint32_t RGBToRGB(std::uint32_t v, const ConvertParams&) { return v & 0xFFFFFF; }
std::uint32_t RGBToOpaque(std::uint32_t v, const ConvertParams&) { return (v & 0xFFFFFF) | kAlpha32; }
std::uint32_t RGBToA8R8G8B8(std::uint32_t v, const ConvertParams& p) {
  return IsKey(v, p) ? v & 0xFFFFFF : (v & 0xFFFFFF) | kAlpha32;
}
// The source alpha decides opacity (128 and above is opaque); the key makes a pixel transparent.
std::uint32_t ARGBToA1(std::uint32_t v, const ConvertParams& p) {
  return Colour555ToA1(To555(v), !(v & 0x80000000) || IsKey(v, p));
}
std::uint32_t ARGBToA8R8G8B8(std::uint32_t v, const ConvertParams& p) { return IsKey(v, p) ? v & 0xFFFFFF : v; }
// The unused top byte of the source isn't read: a pixel is either the key (0) or full (255).
// ARGBToA8 takes the source alpha instead.
std::uint32_t XRGBToA8(std::uint32_t v, const ConvertParams& p) { return IsKey(v, p) ? 0 : 255; }
std::uint32_t ARGBToA8(std::uint32_t v, const ConvertParams& p) { return IsKey(v, p) ? 0 : v >> 24; }
std::uint32_t RGBNibbles(std::uint32_t v) {
  // Keeps the upper four bits of each colour byte: 0x123456 gives 0x135.
  return (((v >> 20) & 0xF) << 8) + (((v >> 12) & 0xF) << 4) + ((v >> 4) & 0xF);
}
std::uint32_t XRGBToA4(std::uint32_t v, const ConvertParams& p) { return (IsKey(v, p) ? 0 : 0xF000) + RGBNibbles(v); }
std::uint32_t ARGBToA4(std::uint32_t v, const ConvertParams&) { return ((v >> 28) << 12) + RGBNibbles(v); }

// A8 sources.
std::uint32_t A8ToX1(std::uint32_t v, const ConvertParams&) { return v ? 0x7FFF : 0; }
// Non-zero alpha becomes 0xF81F, full red and blue without green, not white as in A8ToX1.
std::uint32_t A8To565(std::uint32_t v, const ConvertParams&) { return v ? 0xF81F : 0; }
// White with the source as alpha: 0x80 gives 0x80FFFFFF.
std::uint32_t A8ToA8R8G8B8(std::uint32_t v, const ConvertParams&) { return 0xFFFFFF | (v << 24); }

// ---- Readers and writers by pixel size.

template <int Bits>
std::uint32_t Read(const std::uint8_t* row, std::int64_t x) {
  // `x` counts pixels, not bytes, so a row with several pixels per byte can start in the middle of
  // one.
  if constexpr (Bits < 8) return LoadPacked(row, x, Bits);
  if constexpr (Bits == 8) return row[x];
  if constexpr (Bits == 16) return Load16(row + x * 2);
  if constexpr (Bits == 24) return Load24(row + x * 3);
  if constexpr (Bits == 32) return Load32(row + x * 4);
}

// `i` counts target pixels from `dst`; the source offset srcX never applies to the target.
template <int Bytes>
void Write(std::uint8_t* dst, std::int64_t i, std::uint32_t v) {
  if constexpr (Bytes == 1) dst[i] = static_cast<std::uint8_t>(v);
  if constexpr (Bytes == 2) Store16(dst + i * 2, v);
  if constexpr (Bytes == 3) Store24(dst + i * 3, v);
  if constexpr (Bytes == 4) Store32(dst + i * 4, v);
}

// The rule is a template argument, so each pair gets its own loop with the rule open to inlining.
// Pixels are read and written one at a time in ascending order, and a count of 0 or less writes
// nothing.
template <int SrcBits, int DstBytes, Rule R>
void ScalarRow(const std::uint8_t* src, std::int64_t srcX, std::uint8_t* dst, int count, const ConvertParams& p) {
  for (int i = 0; i < count; ++i) Write<DstBytes>(dst, i, R(Read<SrcBits>(src, srcX + i), p));
}

#if QOR_CONVERT_SSE2

// ---- 128-bit blocks: eight 32-bit or sixteen 16-bit source pixels per step.

struct VectorKeys {
  // A mask in place of a branch: key comparisons are ANDed with it, so they yield zero when no key
  // is in use.
  __m128i keyed;   // all ones when the key is in use
  __m128i key32;   // 0x00RRGGBB in each 32-bit lane
  __m128i key555;  // in each 16-bit lane
  __m128i key565;
  explicit VectorKeys(const ConvertParams& p)
      : keyed(_mm_set1_epi32(p.keyed ? -1 : 0)),
        key32(_mm_set1_epi32(static_cast<int>(p.key))),
        key555(_mm_set1_epi16(static_cast<short>(p.key555))),
        key565(_mm_set1_epi16(static_cast<short>(p.key565))) {}
};

__m128i Const32(std::uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
__m128i Const16(std::uint32_t v) { return _mm_set1_epi16(static_cast<short>(v)); }
// Shifts first and masks afterwards, so `mask` describes the field's place in the result, not in
// the source.
__m128i Field32(__m128i v, int shift, std::uint32_t mask) { return _mm_and_si128(_mm_srli_epi32(v, shift), Const32(mask)); }
__m128i Field16(__m128i v, int shift, std::uint32_t mask) { return _mm_and_si128(_mm_srli_epi16(v, shift), Const16(mask)); }
__m128i Or3(__m128i a, __m128i b, __m128i c) { return _mm_or_si128(_mm_or_si128(a, b), c); }

// Lanes whose low 24 bits are the key (zero when not keyed).
__m128i KeyLanes32(__m128i v, const VectorKeys& k) {
  return _mm_and_si128(_mm_cmpeq_epi32(_mm_and_si128(v, Const32(0xFFFFFF)), k.key32), k.keyed);
}
// Compares the full 16 bits. A caller whose scalar rule ignores the top bit must mask it off
// before the call.
__m128i KeyLanes16(__m128i v, __m128i key, const VectorKeys& k) { return _mm_and_si128(_mm_cmpeq_epi16(v, key), k.keyed); }

// Four 32-bit pixels to four 16-bit results in 32-bit lanes.
__m128i Lanes565(__m128i v, const VectorKeys&) {
  // Each field slides straight to its target place and loses its low bits: 0xFF8040 gives 0xF800 |
  // 0x0400 | 0x0008 = 0xFC08.
  return Or3(Field32(v, 8, 0xF800), Field32(v, 5, 0x07E0), Field32(v, 3, 0x001F));
}
__m128i Lanes555(__m128i v, const VectorKeys&) {
  return Or3(Field32(v, 9, 0x7C00), Field32(v, 6, 0x03E0), Field32(v, 3, 0x001F));
}
__m128i LanesXRGBToA1(__m128i v, const VectorKeys& k) {
  return _mm_or_si128(Lanes555(v, k), _mm_andnot_si128(KeyLanes32(v, k), Const32(kOpaque15)));
}
__m128i LanesARGBToA1(__m128i v, const VectorKeys& k) {
  // The shift by 16 brings bit 31, the top bit of alpha, to bit 15, so alpha 128 and above sets
  // the opaque bit. A key match then removes it.
  return _mm_or_si128(Lanes555(v, k), _mm_andnot_si128(KeyLanes32(v, k), Field32(v, 16, kOpaque15)));
}
__m128i LanesNibbles(__m128i v) { return Or3(Field32(v, 12, 0x0F00), Field32(v, 8, 0x00F0), Field32(v, 4, 0x000F)); }
__m128i LanesXRGBToA4(__m128i v, const VectorKeys& k) {
  return _mm_or_si128(LanesNibbles(v), _mm_andnot_si128(KeyLanes32(v, k), Const32(0xF000)));
}
__m128i LanesARGBToA4(__m128i v, const VectorKeys&) { return _mm_or_si128(LanesNibbles(v), Field32(v, 16, 0xF000)); }
// Four 32-bit pixels to four 32-bit pixels.
__m128i LanesXRGBToARGB(__m128i v, const VectorKeys& k) {
  // The incoming top byte is undefined for this format, so it is masked off before 0xFF is put in;
  // key pixels keep 0 there.
  return _mm_or_si128(_mm_and_si128(v, Const32(0xFFFFFF)), _mm_andnot_si128(KeyLanes32(v, k), Const32(kAlpha32)));
}
__m128i LanesARGBKeyed(__m128i v, const VectorKeys& k) {
  // Clears just the alpha byte of key pixels; their colour and other pixels pass unchanged.
  return _mm_andnot_si128(_mm_and_si128(KeyLanes32(v, k), Const32(kAlpha32)), v);
}

using Lanes32 = __m128i (*)(__m128i, const VectorKeys&);

// Eight 16-bit results kept in 32-bit lanes, packed without saturation.
__m128i Pack32To16(__m128i lo, __m128i hi) {
  // The pack instruction saturates signed values, so 0xFC08 (64520) would become 0x7FFF. Spreading
  // bit 15 upwards first turns it into -1016, which fits and packs back to the same bits 0xFC08.
  lo = _mm_srai_epi32(_mm_slli_epi32(lo, 16), 16);
  hi = _mm_srai_epi32(_mm_slli_epi32(hi, 16), 16);
  return _mm_packs_epi32(lo, hi);
}

// Reads 32 bytes and writes 16. The unaligned loads and stores matter because a row may start at
// any pixel.
template <Lanes32 L>
void Block32To16(const std::uint8_t* s, std::uint8_t* d, const VectorKeys& k) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), Pack32To16(L(a, k), L(b, k)));
}

template <Lanes32 L>
void Block32To32(const std::uint8_t* s, std::uint8_t* d, const VectorKeys& k) {
  for (int half = 0; half < 32; half += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + half));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + half), L(a, k));
  }
}

// Eight 16-bit pixels to eight 16-bit pixels.
__m128i LanesX1ToA1(__m128i v, const VectorKeys& k) {
  // The top bit is masked for the comparison alone; the result is built from the unmasked value,
  // as in X1ToA1.
  const __m128i isKey = KeyLanes16(_mm_and_si128(v, Const16(0x7FFF)), k.key555, k);
  return _mm_or_si128(v, _mm_andnot_si128(isKey, Const16(kOpaque15)));
}
__m128i LanesX1ToA4(__m128i v, const VectorKeys&) {
  // The shifts of 3, 2 and 1 drop the lowest bit of red, green and blue while moving them to their
  // nibbles.
  return _mm_or_si128(Or3(Field16(v, 3, 0x0F00), Field16(v, 2, 0x00F0), Field16(v, 1, 0x000F)), Const16(0xF000));
}
__m128i Lanes565ToX1(__m128i v, const VectorKeys&) {
  // Red and green move down together by one bit, which drops green's lowest bit, and blue stays in
  // place: 0xFFFF gives 0x7FE0 | 0x001F = 0x7FFF.
  return _mm_or_si128(Field16(v, 1, 0x7FE0), _mm_and_si128(v, Const16(0x001F)));
}
__m128i Lanes565ToA1(__m128i v, const VectorKeys& k) {
  const __m128i opaque = _mm_or_si128(Lanes565ToX1(v, k), Const16(kOpaque15));
  // Tests the original `v`, not the converted value, and clears the whole key pixel, opaque bit
  // included.
  return _mm_andnot_si128(KeyLanes16(v, k.key565, k), opaque);
}

using Lanes16 = __m128i (*)(__m128i, const VectorKeys&);

template <Lanes16 L>
void Block16To16(const std::uint8_t* s, std::uint8_t* d, const VectorKeys& k) {
  for (int half = 0; half < 32; half += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + half));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + half), L(a, k));
  }
}

// Eight 555 pixels to eight 32-bit pixels: each field c becomes c x 255 / 31
// ((c x 1053) >> 7 is exact for 0 to 31); `alpha` holds 0 or 0xFF per 16-bit lane and
// `cleared` marks pixels that become 0 altogether.
void Expand555(__m128i v, __m128i alpha, __m128i cleared, std::uint8_t* d) {
  // The largest product, 31 x 1053 = 32643, fits in 16 bits, so the low half of the multiplication
  // is the full result, and 32643 >> 7 is 255. For 16 it is 16848 >> 7 = 131, the same as 16 x 255
  // / 31 rounded down.
  const __m128i scale = Const16(1053);
  const __m128i b = _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(v, Const16(0x1F)), scale), 7);
  const __m128i g = _mm_srli_epi16(_mm_mullo_epi16(Field16(v, 5, 0x1F), scale), 7);
  const __m128i r = _mm_srli_epi16(_mm_mullo_epi16(Field16(v, 10, 0x1F), scale), 7);
  // Blue and green share one 16-bit lane, red and alpha another. Interleaving the lanes gives the
  // byte order blue, green, red, alpha, which is 0xAARRGGBB in a little-endian word.
  const __m128i bg = _mm_or_si128(b, _mm_slli_epi16(g, 8));
  const __m128i ra = _mm_or_si128(r, _mm_slli_epi16(alpha, 8));
  const __m128i lo = _mm_unpacklo_epi16(bg, ra);
  const __m128i hi = _mm_unpackhi_epi16(bg, ra);
  // Pairing `cleared` with itself widens each 16-bit mark to the 32-bit pixel it belongs to.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_andnot_si128(_mm_unpacklo_epi16(cleared, cleared), lo));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16), _mm_andnot_si128(_mm_unpackhi_epi16(cleared, cleared), hi));
}

void ExpandA1ToA8R8G8B8(__m128i v, const VectorKeys& k, std::uint8_t* d) {
  const __m128i isKey = KeyLanes16(_mm_and_si128(v, Const16(0x7FFF)), k.key555, k);
  // The arithmetic shift copies the top bit over the whole lane, so alpha is 0xFF or 0 without a
  // branch. The key removes alpha but not colour, hence the zero `cleared` argument.
  const __m128i alpha = _mm_andnot_si128(isKey, _mm_and_si128(_mm_srai_epi16(v, 15), Const16(0xFF)));
  Expand555(v, alpha, _mm_setzero_si128(), d);
}
void ExpandX1ToX8(__m128i v, const VectorKeys& k, std::uint8_t* d) {
  // Alpha comes from the `keyed` mask: 0 without a key and 0xFF with one, the two cases of X1ToX8.
  Expand555(v, _mm_and_si128(k.keyed, Const16(0xFF)), KeyLanes16(v, k.key555, k), d);
}
void ExpandX1ToA8R8G8B8(__m128i v, const VectorKeys& k, std::uint8_t* d) {
  Expand555(v, Const16(0xFF), KeyLanes16(v, k.key555, k), d);
}

using Expand16 = void (*)(__m128i, const VectorKeys&, std::uint8_t*);

template <Expand16 E>
void Block16To32(const std::uint8_t* s, std::uint8_t* d, const VectorKeys& k) {
  // Sixteen pixels grow from 32 to 64 bytes, so the second load of 16 bytes lands at d + 32.
  E(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), k, d);
  E(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16)), k, d + 32);
}

using Block = void (*)(const std::uint8_t*, std::uint8_t*, const VectorKeys&);

// Works on integer addresses, because ordering pointers into unrelated buffers isn't defined by
// the language. Ranges that merely touch count as disjoint.
bool Disjoint(const std::uint8_t* a, std::size_t aBytes, const std::uint8_t* b, std::size_t bBytes) {
  const auto ia = reinterpret_cast<std::uintptr_t>(a);
  const auto ib = reinterpret_cast<std::uintptr_t>(b);
  return ia + aBytes <= ib || ib + bBytes <= ia;
}

template <int SrcBits, int DstBytes, Rule R, Block B>
void VectorRow(const std::uint8_t* src, std::int64_t srcX, std::uint8_t* dst, int count, const ConvertParams& p) {
  constexpr int kSrcBytes = SrcBits / 8;
  // 16 pixels for a 16-bit source and 8 for a 32-bit one; the block functions rely on this fixed
  // 32-byte input.
  constexpr int kStep = 32 / kSrcBytes;  // two 128-bit loads per step
  const std::uint8_t* s = src + srcX * kSrcBytes;
  int i = 0;
  // A block loads many pixels before it stores, so on overlapping rows it could give other pixels
  // than the one-by-one order. In that case `i` stays 0 and the scalar loop below does the whole
  // row.
  if (Disjoint(s, std::size_t(count) * kSrcBytes, dst, std::size_t(count) * DstBytes)) {
    const VectorKeys keys(p);
    for (; i + kStep <= count; i += kStep) B(s + i * kSrcBytes, dst + i * DstBytes, keys);
  }
  // Finishes what the blocks left: of 37 pixels with 16 bits, two blocks take 32 and this call
  // converts the last 5.
  ScalarRow<SrcBits, DstBytes, R>(src, srcX + i, dst + std::ptrdiff_t(i) * DstBytes, count - i, p);
}

#define QOR_VECTOR(bits, bytes, rule, block) VectorRow<bits, bytes, rule, block>
#else
// A null entry keeps the table the same on both builds and makes FindRowConverter fall back to the
// scalar function.
#define QOR_VECTOR(bits, bytes, rule, block) nullptr
#endif

// ---- The pairs.

enum class KeyUse { Any, KeyedOnly };

// `bits` and `bytes` in the macros below must suit the two formats; nothing checks them, and a
// wrong size would step through the row at the wrong pace.
struct Pair {
  ImageFormat source;
  ImageFormat target;
  KeyUse use;
  RowConverter scalar;
  RowConverter vector;  // null where there is no 128-bit converter
};

using F = ImageFormat;
#define QOR_PAIR(src, dst, use, bits, bytes, rule) \
  Pair { F::src, F::dst, KeyUse::use, ScalarRow<bits, bytes, rule>, nullptr }
// Fixes the use to Any, which is why the keyed A8R8G8B8 pair is written out by hand in the table.
#define QOR_VPAIR(src, dst, bits, bytes, rule, block) \
  Pair { F::src, F::dst, KeyUse::Any, ScalarRow<bits, bytes, rule>, QOR_VECTOR(bits, bytes, rule, block) }

// The first match wins, so a pair should appear once. A combination not listed, such as P4 to
// A1R5G5B5, has no converter.
const Pair kPairs[] = {
    QOR_PAIR(P8, A1R5G5B5, Any, 8, 2, IndexToA1),
    QOR_PAIR(P8, X1R5G5B5, Any, 8, 2, IndexTo555),
    QOR_PAIR(P8, R5G6B5, Any, 8, 2, IndexTo565),
    QOR_PAIR(P8, R8G8B8, Any, 8, 3, IndexToRGB),
    QOR_PAIR(P8, X8R8G8B8, Any, 8, 4, IndexToRGB),
    QOR_PAIR(P8, A8R8G8B8, Any, 8, 4, IndexToA8R8G8B8),
    QOR_PAIR(A1R5G5B5, A1R5G5B5, KeyedOnly, 16, 2, A1ToA1),
    QOR_PAIR(A1R5G5B5, X1R5G5B5, Any, 16, 2, A1ToX1),
    QOR_PAIR(A1R5G5B5, R5G6B5, Any, 16, 2, A1To565),
    QOR_VPAIR(A1R5G5B5, A8R8G8B8, 16, 4, A1ToA8R8G8B8, Block16To32<ExpandA1ToA8R8G8B8>),
    QOR_VPAIR(X1R5G5B5, A1R5G5B5, 16, 2, X1ToA1, Block16To16<LanesX1ToA1>),
    QOR_PAIR(X1R5G5B5, X1R5G5B5, KeyedOnly, 16, 2, X1ToX1),
    QOR_PAIR(X1R5G5B5, R5G6B5, Any, 16, 2, X1ToR5G6B5),
    QOR_PAIR(X1R5G5B5, R8G8B8, Any, 16, 3, X1ToRGB),
    QOR_VPAIR(X1R5G5B5, X8R8G8B8, 16, 4, X1ToX8, Block16To32<ExpandX1ToX8>),
    QOR_VPAIR(X1R5G5B5, A8R8G8B8, 16, 4, X1ToA8R8G8B8, Block16To32<ExpandX1ToA8R8G8B8>),
    QOR_VPAIR(X1R5G5B5, A4R4G4B4, 16, 2, X1ToA4, Block16To16<LanesX1ToA4>),
    QOR_VPAIR(R5G6B5, A1R5G5B5, 16, 2, R565ToA1, Block16To16<Lanes565ToA1>),
    QOR_VPAIR(R5G6B5, X1R5G5B5, 16, 2, R565ToX1, Block16To16<Lanes565ToX1>),
    QOR_PAIR(R8G8B8, A1R5G5B5, Any, 24, 2, RGBToA1),
    QOR_PAIR(R8G8B8, X1R5G5B5, Any, 24, 2, RGBTo555),
    QOR_PAIR(R8G8B8, R5G6B5, Any, 24, 2, RGBTo565),
    QOR_PAIR(R8G8B8, X8R8G8B8, Any, 24, 4, RGBToOpaque),
    QOR_PAIR(R8G8B8, A8R8G8B8, Any, 24, 4, RGBToA8R8G8B8),
    QOR_VPAIR(X8R8G8B8, A1R5G5B5, 32, 2, RGBToA1, Block32To16<LanesXRGBToA1>),
    QOR_VPAIR(A8R8G8B8, A1R5G5B5, 32, 2, ARGBToA1, Block32To16<LanesARGBToA1>),
    QOR_VPAIR(X8R8G8B8, X1R5G5B5, 32, 2, RGBTo555, Block32To16<Lanes555>),
    QOR_VPAIR(A8R8G8B8, X1R5G5B5, 32, 2, RGBTo555, Block32To16<Lanes555>),
    QOR_VPAIR(X8R8G8B8, R5G6B5, 32, 2, RGBTo565, Block32To16<Lanes565>),
    QOR_VPAIR(A8R8G8B8, R5G6B5, 32, 2, RGBTo565, Block32To16<Lanes565>),
    QOR_PAIR(X8R8G8B8, R8G8B8, Any, 32, 3, RGBToRGB),
    QOR_PAIR(A8R8G8B8, R8G8B8, Any, 32, 3, RGBToRGB),
    QOR_VPAIR(X8R8G8B8, A8R8G8B8, 32, 4, RGBToA8R8G8B8, Block32To32<LanesXRGBToARGB>),
    Pair{F::A8R8G8B8, F::A8R8G8B8, KeyUse::KeyedOnly, ScalarRow<32, 4, ARGBToA8R8G8B8>,
         QOR_VECTOR(32, 4, ARGBToA8R8G8B8, Block32To32<LanesARGBKeyed>)},
    QOR_PAIR(X8R8G8B8, A8, Any, 32, 1, XRGBToA8),
    QOR_PAIR(A8R8G8B8, A8, Any, 32, 1, ARGBToA8),
    QOR_VPAIR(X8R8G8B8, A4R4G4B4, 32, 2, XRGBToA4, Block32To16<LanesXRGBToA4>),
    QOR_VPAIR(A8R8G8B8, A4R4G4B4, 32, 2, ARGBToA4, Block32To16<LanesARGBToA4>),
    QOR_PAIR(A8, X1R5G5B5, Any, 8, 2, A8ToX1),
    QOR_PAIR(A8, R5G6B5, Any, 8, 2, A8To565),
    QOR_PAIR(A8, A8R8G8B8, Any, 8, 4, A8ToA8R8G8B8),
    QOR_PAIR(A8, A8, KeyedOnly, 8, 1, IndexCopy),
    QOR_PAIR(P4, P8, Any, 4, 1, IndexCopy),
    QOR_PAIR(P4, X1R5G5B5, Any, 4, 2, IndexTo555),
    QOR_PAIR(P4, R5G6B5, Any, 4, 2, IndexTo565),
    QOR_PAIR(P4, R8G8B8, Any, 4, 3, IndexToRGB),
    QOR_PAIR(P4, X8R8G8B8, Any, 4, 4, IndexToOpaqueRGB),
    QOR_PAIR(P1, P8, Any, 1, 1, IndexCopy),
    QOR_PAIR(P1, X1R5G5B5, Any, 1, 2, IndexTo555),
    QOR_PAIR(P1, R5G6B5, Any, 1, 2, IndexTo565),
    QOR_PAIR(P1, R8G8B8, Any, 1, 3, IndexToRGB),
    QOR_PAIR(P1, X8R8G8B8, Any, 1, 4, IndexToOpaqueRGB),
};

#undef QOR_PAIR
#undef QOR_VPAIR
#undef QOR_VECTOR

}  // namespace

// A linear search, meant to be done once per conversion and not per row.
RowConverter FindRowConverter(ImageFormat source, ImageFormat target, bool keyed, bool vector) {
  for (const Pair& pair : kPairs) {
    if (pair.source != source || pair.target != target) continue;
    // A same-format pair without a key gives null just like an unlisted pair, so the caller must
    // handle equal formats itself before reading null as unsupported.
    if (pair.use == KeyUse::KeyedOnly && !keyed) return nullptr;
    return vector && pair.vector ? pair.vector : pair.scalar;
  }
  return nullptr;
}

}  // namespace Qor::Graphic
