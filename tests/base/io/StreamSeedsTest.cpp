// Seed inputs of the database and chunk fuzz targets. Each seed is checked here; with
// VQ_FUZZ_SEEDS_DIR set (to tests/fuzz/corpus) the seeds are also written there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/data/Database.h"
#include "base/data/KeyTable.h"
#include "base/data/SimpleTable.h"
#include "base/io/ByteBuffer.h"
#include "tests/base/io/StreamTestUtil.h"

namespace {

using Qor::IIOStream;
using StreamTest::Bytes;
using StreamTest::Reader;
using StreamTest::Written;

// One input with its expected outcome. The name serves as the file name on disk and as the label
// of a failed check. A seed with loads set to false passes when the reader refuses it.
struct Seed {
  std::string name;
  Bytes bytes;
  bool loads;
};

// Fills one table of each kind and saves both through Database::Save, so the seed carries a simple
// table with two columns next to a keyed table.
Bytes SavedDatabase() {
  Qor::Database::Database db;
  auto* simple = db.AddTable("GUI", std::make_unique<Qor::Database::SimpleTable>());
  simple->AddColumn(1, 0);
  simple->SetCurrentColumn(1);
  simple->Set(0, "Start", 0);
  simple->Set(1, "Options", 0);
  simple->AddColumn(2, 1);
  simple->Set(0, "Los", 2);
  // The static_cast is unchecked; it relies on the table handed over in this very call being a
  // KeyTable, and it is needed to reach SetText.
  auto* keyed = static_cast<Qor::Database::KeyTable*>(db.AddTable("Keys", std::make_unique<Qor::Database::KeyTable>()));
  keyed->SetText("7", "seven", 1);
  keyed->SetText("title", "Skywarden", 2);
  return Written([&](IIOStream& s) { db.Save(&s); });
}

std::vector<Seed> DatabaseSeeds() {
  // Used twice: whole as version4.db and cut to its first 40 bytes as cut.db. The saved form must
  // stay at least 40 bytes long, or saved.begin() + 40 would run past its end.
  Bytes saved = SavedDatabase();
  return {
      {"version0.db", Written([](IIOStream& s) { s.WriteU32(0x1234), s.WriteU32(0); }), true},
      {"version1.db",
       Written([](IIOStream& s) {
         // The second number follows the seed's name: 1 here, 0 and 3 in the neighbouring seeds.
         s.WriteU32(0x1234), s.WriteU32(1), s.WriteU32(1);
         s.WriteString("GUI");
         // The 2 is followed by four strings, two for each counted entry. One of them is empty, so
         // the reader also meets a text of length zero.
         s.WriteU32(2);
         for (const char* text : {"one", "", "two", "x"}) s.WriteString(text);
       }),
       true},
      {"version3.db",
       Written([](IIOStream& s) {
         s.WriteU32(0x1234), s.WriteU32(3), s.WriteI32(2), s.WriteU32(1);
         s.WriteString("Menu");
         s.WriteU32(1), s.WriteU32(1), s.WriteU32(1);
         s.WriteI32(2);
         s.WriteString("Play");
       }),
       true},
      {"version4.db", saved, true},
      {"cut.db", Bytes(saved.begin(), saved.begin() + 40), false},
  };
}

// Builds a chunk: a 16-bit id, a 32-bit size and then the payload. An empty payload gives just the
// six header bytes with size 0.
Bytes Chunk(std::uint16_t id, const Bytes& payload) {
  return Written([&](IIOStream& s) {
    s.WriteU16(id);
    // The size counts the payload alone, without the header. In cut.chunk below, the bytes 00 F1
    // are the id 0xF100 and the size says 9, but a single payload byte follows, so the read must
    // fail.
    s.WriteU32(static_cast<std::uint32_t>(payload.size()));
    s.WriteBlock(payload.data(), static_cast<std::uint32_t>(payload.size()));
  });
}

std::vector<Seed> ChunkSeeds() {
  Bytes two = Chunk(0xF100, Written([](IIOStream& s) { s.WriteU8(0), s.WriteString("Vellor.dll"); }));
  Bytes second = Chunk(2, Written([](IIOStream& s) { s.WriteU8(2), s.WriteLine("line"); }));
  // The chunks stand back to back with no separator; the size of the first is what marks where the
  // second begins.
  two.insert(two.end(), second.begin(), second.end());
  return {
      {"two.chunk", two, true},
      {"empty.chunk", Chunk(1, {}), true},
      {"cut.chunk", {0x00, 0xF1, 9, 0, 0, 0, 1}, false},
  };
}

void WriteSeeds(const std::string& folder, const std::vector<Seed>& seeds) {
  const char* root = std::getenv("VQ_FUZZ_SEEDS_DIR");
  // An ordinary run without the variable writes no files. A variable that is set but empty is not
  // null and leads to a folder relative to the working directory.
  if (!root) return;
  auto dir = std::filesystem::u8path(root) / folder;
  std::filesystem::create_directories(dir);
  for (const auto& seed : seeds) {
    // Opening truncates, so a seed of the same name is replaced. Binary mode keeps Windows from
    // turning a 0x0A byte into two bytes.
    std::ofstream out(dir / seed.name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
  }
}

TEST(StreamSeeds, DatabaseSeedsLoadAsExpected) {
  auto seeds = DatabaseSeeds();
  for (const auto& seed : seeds) {
    Reader in(seed.bytes);
    // A new database for each seed keeps tables of an earlier seed from affecting the result.
    Qor::Database::Database db;
    EXPECT_EQ(db.Load(&in.stream, seed.name), seed.loads) << seed.name;
  }
  // EXPECT_EQ does not end the test, so the files are written even when a check above has failed.
  WriteSeeds("textdb", seeds);
}

TEST(StreamSeeds, ChunkSeedsReadAsExpected) {
  auto seeds = ChunkSeeds();
  for (const auto& seed : seeds) {
    Reader in(seed.bytes);
    Qor::ByteBuffer chunk;
    EXPECT_EQ(chunk.ReadChunk(&in.stream), seed.loads) << seed.name;
  }
  WriteSeeds("chunk", seeds);
}

}  // namespace
