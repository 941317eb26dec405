/*
 * Builds typed values, lines and strings on two virtual calls, ReadBlock and WriteBlock, so a
 * derived stream gets them by supplying those. Since a failed read returns 0, which is also a
 * valid value, the reading loops test endOrError after each read and before using the result. The
 * remaining defaults describe a stream that is closed, empty and unable to write or seek.
 */
#include "base/io/IOStream.h"

#include <algorithm>
#include <cstring>

#include "base/io/LittleEndian.h"

namespace Qor {

namespace {

// Bytes per ReadBlock call when a string is read.
constexpr std::uint32_t StringPiece = 4096;

// Values of 1 to 8 bytes: the bytes fill the low end of a zeroed 64-bit value.
template <class T>
T ReadLittleEndian(IIOStream& stream) {
  // The zeroed upper bytes let one 64-bit load serve every width: for two bytes 34 12 the result
  // is 0x1234.
  std::uint8_t bytes[8] = {};
  if (stream.ReadBlock(bytes, sizeof(T)) != sizeof(T)) return T(0);
  return static_cast<T>(LittleEndian::Load64(bytes));
}

template <class T>
std::uint32_t WriteLittleEndian(IIOStream& stream, T value) {
  std::uint8_t bytes[8];
  // The low byte comes first, so the leading sizeof(T) bytes are the whole value; the rest of the
  // array is not written out.
  LittleEndian::Store64(bytes, value);
  return stream.WriteBlock(bytes, sizeof(T));
}

constexpr char LF = 10;
constexpr char CR = 13;

}  // namespace

bool IIOStream::Open(const char*, int) { return false; }
void IIOStream::Close() { open = false; }
// In FileStream and MemoryStream the flag rises when a read comes up short, not when the last byte
// is delivered.
bool IIOStream::IsEof() { return endOrError; }
bool IIOStream::Flush() { return false; }
bool IIOStream::IsOpen() { return false; }
std::uint64_t IIOStream::GetSize() { return 0; }
std::uint32_t IIOStream::GetLastError() { return 0xFFFFFFFFu; }

std::uint8_t IIOStream::ReadU8() { return ReadLittleEndian<std::uint8_t>(*this); }
std::uint16_t IIOStream::ReadU16() { return ReadLittleEndian<std::uint16_t>(*this); }
std::uint32_t IIOStream::ReadU32() { return ReadLittleEndian<std::uint32_t>(*this); }
std::uint64_t IIOStream::ReadU64() { return ReadLittleEndian<std::uint64_t>(*this); }
std::int32_t IIOStream::ReadI32() { return static_cast<std::int32_t>(ReadU32()); }
std::int32_t IIOStream::ReadLong() { return ReadI32(); }

float IIOStream::ReadF32() {
  std::uint32_t bits = ReadU32();
  float value;
  // Copying the bits avoids the undefined behaviour of reading an integer through a float pointer.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool IIOStream::ReadLine(std::u16string& line) {
  line.clear();
  for (;;) {
    char16_t unit = ReadU16();
    // A last line without LF still counts as a line. An empty line ended by LF returns true, so
    // false means that no text was left.
    if (endOrError) return !line.empty();
    if (unit == LF) return true;
    if (unit != CR) line.push_back(unit);
  }
}

bool IIOStream::ReadLine(std::string& line) {
  line.clear();
  bool pendingCR = false;
  for (;;) {
    char byte = static_cast<char>(ReadU8());
    if (endOrError) return !line.empty();
    if (byte == LF) return true;
    // A CR is held back until the next byte shows whether it belongs to the line end. For a CR CR
    // LF the first CR is stored when the second arrives, and the second is dropped at the LF.
    if (pendingCR) line.push_back(CR);
    pendingCR = byte == CR;
    if (!pendingCR) line.push_back(byte);
  }
}

bool IIOStream::ReadLine(char* buffer, std::uint32_t size) {
  // The result is true even at the end of the stream, so callers need IsEof to stop.
  if (buffer == nullptr || size == 0) return true;
  std::uint32_t stored = 0;
  for (;;) {
    char byte = static_cast<char>(ReadU8());
    if (endOrError || byte == LF) break;
    if (byte == CR) continue;
    // One place stays reserved for the zero: size 4 holds three characters. As LF and CR are
    // tested first, a line of exactly three is consumed together with its line end.
    if (stored + 1 >= size) break;
    buffer[stored++] = byte;
  }
  buffer[stored] = 0;
  return true;
}

std::uint32_t IIOStream::ReadString(std::string& text) {
  text.clear();
  std::uint32_t length = ReadU32();
  if (endOrError) return 0;
  char piece[StringPiece];
  // Reading in pieces lets the text grow only with bytes that arrive, whatever length is claimed.
  // A length of 10000 takes pieces of 4096, 4096 and 1808, and a short piece ends the loop with
  // the text so far.
  while (text.size() < length) {
    std::uint32_t want = std::min<std::uint32_t>(length - static_cast<std::uint32_t>(text.size()), StringPiece);
    std::uint32_t got = ReadBlock(piece, want);
    text.append(piece, got);
    if (got < want) break;
  }
  return static_cast<std::uint32_t>(text.size());
}

std::string IIOStream::ReadString() {
  std::string text;
  ReadString(text);
  return text;
}

std::uint32_t IIOStream::ReadCString(char* buffer, std::uint32_t size) {
  if (buffer == nullptr || size == 0) return 0;
  std::uint32_t stored = 0;
  for (;;) {
    char byte = static_cast<char>(ReadU8());
    // The zero is tested before the room, so a text that just fits has its terminator consumed
    // too.
    if (endOrError || byte == 0) break;
    if (stored + 1 >= size) break;
    buffer[stored++] = byte;
  }
  buffer[stored] = 0;
  // The count includes the zero: "abc" gives 4. A return of 0 means that there was no buffer to
  // fill.
  return stored + 1;
}

std::uint32_t IIOStream::ReadWString(std::u16string& text) {
  text.clear();
  // Counts 16-bit units, not bytes. If the count itself is cut, the flag keeps the loop from
  // starting.
  std::uint32_t count = ReadU32();
  while (!endOrError && text.size() < count) {
    char16_t unit = ReadU16();
    // Without this second test, the 0 from a failed read would be appended as a character.
    if (!endOrError) text.push_back(unit);
  }
  return static_cast<std::uint32_t>(text.size());
}

std::u16string IIOStream::ReadWString() {
  std::u16string text;
  ReadWString(text);
  return text;
}

std::uint32_t IIOStream::WriteU8(std::uint8_t value) { return WriteBlock(&value, 1); }
std::uint32_t IIOStream::WriteU16(std::uint16_t value) { return WriteLittleEndian(*this, value); }
std::uint32_t IIOStream::WriteU32(std::uint32_t value) { return WriteLittleEndian(*this, value); }
std::uint32_t IIOStream::WriteU64(std::uint64_t value) { return WriteLittleEndian(*this, value); }
std::uint32_t IIOStream::WriteI32(std::int32_t value) { return WriteU32(static_cast<std::uint32_t>(value)); }
std::uint32_t IIOStream::WriteLong(std::int32_t value) { return WriteU32(static_cast<std::uint32_t>(value)); }

std::uint32_t IIOStream::WriteF32(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return WriteU32(bits);
}

// A stream that does not override this accepts no bytes.
std::uint32_t IIOStream::WriteBlock(const void*, std::uint32_t) { return 0; }

std::uint32_t IIOStream::WriteLine(const std::string& text) {
  // An array of two chars without a terminating zero, so sizeof gives 2.
  static const char lineEnd[] = {CR, LF};
  std::uint32_t written = WriteBlock(text.data(), static_cast<std::uint32_t>(text.size()));
  return written + WriteBlock(lineEnd, sizeof lineEnd);
}

// Null is written as an empty line.
std::uint32_t IIOStream::WriteLine(const char* text) { return WriteLine(std::string(text ? text : "")); }

std::uint32_t IIOStream::WriteString(const std::string& text) {
  std::uint32_t length = static_cast<std::uint32_t>(text.size());
  // The form ReadString expects: "abc" takes 4 + 3 = 7 bytes.
  return WriteU32(length) + WriteBlock(text.data(), length);
}

std::uint32_t IIOStream::WriteCString(const char* text) {
  // Null is written like an empty text, as the zero byte alone.
  std::uint32_t length = text ? static_cast<std::uint32_t>(std::strlen(text)) : 0;
  if (length > 0) WriteBlock(text, length);
  return length + WriteU8(0);
}

std::uint32_t IIOStream::WriteWString(const std::u16string& text) {
  // The prefix counts units, to match ReadWString: two units take 4 + 4 = 8 bytes.
  std::uint32_t written = WriteU32(static_cast<std::uint32_t>(text.size()));
  for (char16_t unit : text) written += WriteU16(unit);
  return written;
}

int IIOStream::Seek(std::uint32_t, std::int32_t, int) { return 0; }
std::uint64_t IIOStream::Tell() { return 0; }

int IIOStream::SeekTo(std::int64_t offset, int origin) {
  std::uint64_t bits = static_cast<std::uint64_t>(offset);
  // An offset of -4 splits into 0xFFFFFFFC and -1. The result is that of the stream's own Seek,
  // and its meaning differs: FileStream returns 1 for a completed move, MemoryStream the new
  // position.
  return Seek(static_cast<std::uint32_t>(bits), static_cast<std::int32_t>(bits >> 32), origin);
}

std::uint64_t IIOStream::BytesLeft() {
  std::uint64_t size = GetSize();
  std::uint64_t position = Tell();
  // The comparison keeps the unsigned difference from wrapping when the position is beyond the
  // size.
  return size > position ? size - position : 0;
}

}  // namespace Qor
