// Loading a text database of one 10,000-row table in three languages from memory.

#include <benchmark/benchmark.h>

#include <string>

#include "base/data/Database.h"
#include "base/data/SimpleTable.h"
#include "base/io/MemoryStream.h"

namespace {

Qor::ByteBuffer MakeDatabase() {
  Qor::Database::Database db;
  auto* table = db.AddTable("GUI", std::make_unique<Qor::Database::SimpleTable>());
  table->AddColumn(1, 0);
  table->SetCurrentColumn(1);
  // Row numbers are part of the text, so the 10,000 strings all differ.
  for (int row = 0; row < 10000; ++row) table->Set(row, "Menu entry number " + std::to_string(row), 0);
  table->AddColumn(2, 1);
  table->AddColumn(3, 1);
  Qor::ByteBuffer bytes;
  Qor::MemoryStream out;
  out.OpenBuffer(bytes, 2);
  db.Save(&out);
  return bytes;
}

void LoadTextDatabase(benchmark::State& state) {
  // Built once before the loop, so generating and saving the table stay out of the timing.
  Qor::ByteBuffer bytes = MakeDatabase();
  for (auto _ : state) {
    // A new stream and database each time make every pass read from the start into an empty
    // database; destroying them is timed too.
    Qor::MemoryStream in;
    in.OpenMemory(bytes.Data(), bytes.Size(), 1);
    Qor::Database::Database db;
    bool loaded = db.Load(&in);
    benchmark::DoNotOptimize(loaded);
  }
  // The rate is measured in bytes of the saved form.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes.Size());
}

BENCHMARK(LoadTextDatabase);

}  // namespace
