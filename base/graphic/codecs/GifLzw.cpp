/*
 * Decodes and encodes the LZW data of GIF images. The decoder pulls codes from SubBlockBits and
 * rebuilds strings by following prefix links; the encoder looks up growing strings in StringTable
 * and sends codes through BitPacker, which cuts them into sub-blocks. Both sides start at the same
 * code width and must widen at the same code, or all later bits are misread.
 */
#include "base/graphic/codecs/GifLzw.h"

#include <array>
#include <memory>

namespace Qor::Graphic {
namespace {

constexpr int kMaxCodes = 4096;

// Bits from the data sub-blocks, least significant first.
class SubBlockBits {
 public:
  explicit SubBlockBits(ByteReader& in) : in_(in) {}
  // The next code, or -1 at the last sub-block or the end of the input.
  int Next(int size) {
    // Bytes join above the bits already held, so codes may straddle bytes and sub-blocks. At 9
    // bits, the bytes 0x00 and 0x01 give code 256 and leave 7 bits for the next call.
    while (bitCount_ < size) {
      if (left_ == 0) {
        left_ = in_.U8();
        if (in_.Failed() || left_ == 0) {
          finished_ = true;
          return -1;
        }
      }
      --left_;
      bits_ |= std::uint32_t{in_.U8()} << bitCount_;
      if (in_.Failed()) return -1;
      bitCount_ += 8;
    }
    const int code = static_cast<int>(bits_ & ((1u << size) - 1));
    bits_ >>= size;
    bitCount_ -= size;
    return code;
  }
  // Skips what is left of the data up to its zero-length sub-block.
  void SkipRest() {
    // Once the zero-length block has been read, reading on would eat into what follows the image
    // data.
    if (finished_ || in_.Failed()) return;
    in_.Skip(left_);
    for (std::uint8_t count = in_.U8(); count != 0 && !in_.Failed(); count = in_.U8()) in_.Skip(count);
  }

 private:
  ByteReader& in_;
  std::uint32_t bits_ = 0;
  int bitCount_ = 0;
  int left_ = 0;
  bool finished_ = false;
};

// The string table of the encoder: (prefix, byte) -> code by open addressing.
class StringTable {
 public:
  // The slot count is prime, so the step of 2039 reaches every slot. At most 3838 strings are
  // added above code 257, so probing always finds an empty slot and ends.
  static constexpr int kSlots = 9973;
  explicit StringTable(int roots) : roots_(roots) { Reset(); }
  void Reset() {
    // No key can equal this empty mark, as a 12-bit prefix and a byte fill only 20 bits.
    keys_.fill(0xFFFFFFFFu);
    next_ = roots_ + 2;
  }
  int Find(int prefix, std::uint8_t byte) const {
    const std::uint32_t key = Key(prefix, byte);
    for (int slot = Hash(key); keys_[slot] != 0xFFFFFFFFu; slot = (slot + 2039) % kSlots) {
      if (keys_[slot] == key) return codes_[slot];
    }
    return -1;
  }
  // False when the table is full.
  bool Add(int prefix, std::uint8_t byte) {
    if (next_ >= kMaxCodes) return false;
    const std::uint32_t key = Key(prefix, byte);
    int slot = Hash(key);
    while (keys_[slot] != 0xFFFFFFFFu) slot = (slot + 2039) % kSlots;
    keys_[slot] = key;
    codes_[slot] = static_cast<std::uint16_t>(next_++);
    return true;
  }
  int NextCode() const { return next_; }

 private:
  static std::uint32_t Key(int prefix, std::uint8_t byte) { return static_cast<std::uint32_t>(prefix) << 8 | byte; }
  static int Hash(std::uint32_t key) { return static_cast<int>(((key >> 8) ^ ((key & 255) << 8)) % kSlots); }

  int roots_;
  int next_ = 0;
  std::array<std::uint32_t, kSlots> keys_{};
  std::array<std::uint16_t, kSlots> codes_{};
};

class BitPacker {
 public:
  explicit BitPacker(ByteWriter& out) : out_(out) {}
  void Put(int code, int size) {
    bits_ |= static_cast<std::uint32_t>(code) << count_;
    count_ += size;
    while (count_ >= 8) {
      Byte(static_cast<std::uint8_t>(bits_));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  void Flush() {
    if (count_ > 0) Byte(static_cast<std::uint8_t>(bits_));
    bits_ = 0;
    count_ = 0;
    WriteBlock();
  }

 private:
  void Byte(std::uint8_t value) {
    block_[length_++] = value;
    if (length_ == 255) WriteBlock();
  }
  void WriteBlock() {
    // An empty block must not be written here, because a zero length ends the data for the
    // decoder.
    if (length_ == 0) return;
    out_.U8(static_cast<std::uint8_t>(length_));
    out_.Write(block_.data(), length_);
    length_ = 0;
  }

  ByteWriter& out_;
  std::array<std::uint8_t, 255> block_{};
  std::size_t length_ = 0;
  std::uint32_t bits_ = 0;
  int count_ = 0;
};

}  // namespace

// Done means only that the input did not fail: an early end code or a code beyond the table also
// ends the loop with fewer than `pixels` pixels handed over. Callers cannot take it as proof of a
// full image.
LzwResult DecodeGifLzw(ByteReader& in, std::int64_t pixels, const std::function<void(std::uint8_t)>& put) {
  const int minimum = in.U8();
  if (in.Failed()) return LzwResult::Truncated;
  if (minimum < 2 || minimum > 8) return LzwResult::Corrupt;
  const int clear = 1 << minimum;
  const int end = clear + 1;
  std::vector<std::uint16_t> prefix(kMaxCodes);
  std::vector<std::uint8_t> suffix(kMaxCodes);
  std::vector<std::uint8_t> stack(kMaxCodes + 1);
  for (int i = 0; i < clear; ++i) suffix[i] = static_cast<std::uint8_t>(i);
  SubBlockBits bits(in);
  int size = minimum + 1;
  int next = clear + 2;
  int previous = -1;
  std::uint8_t first = 0;
  std::int64_t written = 0;
  while (written < pixels) {
    const int code = bits.Next(size);
    // Code `next` itself is allowed: it names the string that this very step is about to add.
    if (code < 0 || code == end || code > next) break;
    if (code == clear) {
      size = minimum + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (previous < 0) {
      if (code >= clear) return LzwResult::Corrupt;
      first = static_cast<std::uint8_t>(code);
      put(first);
      ++written;
      previous = code;
      continue;
    }
    int sp = 0;
    int walk = code;
    // The string is the previous one plus its own first byte. With minimum size 2, the codes 4, 1,
    // 6 clear the table, put 1, then put 1 1, and entry 6 becomes (1, 1).
    if (code == next) {
      stack[sp++] = first;
      walk = previous;
    }
    // Each prefix is lower than its own entry's code, so the walk ends at a root. It yields the
    // bytes last to first, hence the stack.
    while (walk >= clear) {
      stack[sp++] = suffix[walk];
      walk = prefix[walk];
    }
    stack[sp++] = static_cast<std::uint8_t>(walk);
    first = static_cast<std::uint8_t>(walk);
    while (sp > 0 && written < pixels) {
      put(stack[--sp]);
      ++written;
    }
    // A full table takes no more entries until the next clear code.
    if (next < kMaxCodes) {
      prefix[next] = static_cast<std::uint16_t>(previous);
      suffix[next] = first;
      // With minimum size 8, adding entry 511 makes next 512, so the following code is read with
      // 10 bits.
      if (++next == (1 << size) && size < 12) ++size;
    }
    previous = code;
  }
  if (in.Failed()) return LzwResult::Truncated;
  bits.SkipRest();
  return in.Failed() ? LzwResult::Truncated : LzwResult::Done;
}

void EncodeGifLzw(ByteWriter& out, std::int64_t count, const std::function<std::uint8_t(std::int64_t)>& get) {
  constexpr int kMinimum = 8;
  constexpr int kClear = 1 << kMinimum;
  out.U8(kMinimum);
  auto table = std::make_unique<StringTable>(kClear);
  BitPacker packer(out);
  int size = kMinimum + 1;
  // The decoder widens its codes one entry behind the encoder's table: grow when the
  // next free code no longer fits.
  auto widen = [&] {
    // Adding code 511 gives NextCode 512 and keeps 9 bits; adding 512 gives 513 and moves to 10.
    // At that moment the decoder, one entry behind, has reached 512.
    if (table->NextCode() > (1 << size) && size < 12) ++size;
  };
  packer.Put(kClear, size);
  int prefix = -1;
  for (std::int64_t i = 0; i < count; ++i) {
    const std::uint8_t pixel = get(i);
    const int found = prefix < 0 ? pixel : table->Find(prefix, pixel);
    if (found >= 0) {
      prefix = found;
      continue;
    }
    packer.Put(prefix, size);
    if (table->Add(prefix, pixel)) {
      widen();
    } else {
      // The clear code still goes out at the old width, as the decoder narrows only after reading
      // it.
      packer.Put(kClear, size);
      table->Reset();
      size = kMinimum + 1;
    }
    // This pixel is not covered by the code just sent, so it starts the next string.
    prefix = pixel;
  }
  if (prefix >= 0) {
    packer.Put(prefix, size);
    // The decoder adds an entry for this last string although the encoder does not, so the end
    // code's width must count one more.
    if (table->NextCode() + 1 > (1 << size) && size < 12) ++size;
  }
  packer.Put(kClear + 1, size);
  packer.Flush();
  out.U8(0);
}

}  // namespace Qor::Graphic
