#pragma once
// Little-endian values in byte memory: the least significant byte first, at any
// alignment. Every file format of the system and the pixel rows use this order.

#include <cstdint>

namespace Qor::LittleEndian {

inline std::uint16_t Load16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t Load24(const std::uint8_t* p) { return Load16(p) | (std::uint32_t{p[2]} << 16); }
inline std::uint32_t Load32(const std::uint8_t* p) { return Load16(p) | (std::uint32_t{Load16(p + 2)} << 16); }
inline std::uint64_t Load64(const std::uint8_t* p) { return Load32(p) | (std::uint64_t{Load32(p + 4)} << 32); }

inline void Store16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Store24(std::uint8_t* p, std::uint32_t v) {
  Store16(p, v);
  p[2] = static_cast<std::uint8_t>(v >> 16);
}
inline void Store32(std::uint8_t* p, std::uint32_t v) {
  Store16(p, v);
  Store16(p + 2, v >> 16);
}
inline void Store64(std::uint8_t* p, std::uint64_t v) {
  Store32(p, static_cast<std::uint32_t>(v));
  Store32(p + 4, static_cast<std::uint32_t>(v >> 32));
}

}  // namespace Qor::LittleEndian
