// Loads arbitrary bytes as a text database. What loads must save and load again to the
// same bytes.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/data/Database.h"
#include "base/io/MemoryStream.h"

namespace {

Qor::ByteBuffer SaveAll(Qor::Database::Database& db) {
  Qor::ByteBuffer bytes;
  Qor::MemoryStream out;
  out.OpenBuffer(bytes, 2);
  db.Save(&out);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A larger size would be cut short by the cast to 32 bits.
  if (size > 0xFFFFFFFFu) return 0;
  Qor::MemoryStream in;
  in.OpenMemory(data, static_cast<std::uint32_t>(size), 1);
  Qor::Database::Database db;
  if (!db.Load(&in, "fuzz input")) return 0;

  // The first save is the reference, not the input, which may load without being laid out as Save
  // writes it.
  Qor::ByteBuffer saved = SaveAll(db);
  Qor::Database::Database copy;
  auto again = saved.ToMemoryStream();
  if (!copy.Load(again.get(), "saved copy")) __builtin_trap();
  Qor::ByteBuffer resaved = SaveAll(copy);
  // Sizes go first so that memcmp stays inside both buffers; two empty saves match without their
  // pointers being used.
  if (resaved.Size() != saved.Size() ||
      (saved.Size() > 0 && std::memcmp(resaved.Data(), saved.Data(), saved.Size()) != 0))
    __builtin_trap();
  return 0;
}
