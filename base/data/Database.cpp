/*
 * Keeps named text tables in a map and moves the whole set to and from a binary stream. LoadFile
 * opens a file and passes it to Load, which checks the magic word and hands the rest to
 * LoadTables; that reads the header and calls LoadTable per record, which picks the table class
 * and layout. The map owns the tables, so pointers given out by GetTable and AddTable end with
 * Clear or a replacement.
 */
#include "base/data/Database.h"

#include "base/data/KeyTable.h"
#include "base/data/SimpleTable.h"
#include "base/io/FileStream.h"
#include "base/log/DebugLog.h"

namespace Qor::Database {

namespace {
// Version 4 puts a type word before the table name; older files hold simple tables.
constexpr std::uint32_t FirstKeyedVersion = 4;
constexpr std::uint32_t FirstBlockVersion = 3;
constexpr std::uint32_t FirstColumnVersion = 2;
}  // namespace

Database::~Database() { Clear(); }

void Database::Clear() { tables.clear(); }

Table* Database::GetTable(const std::string& name) {
  auto it = tables.find(name);
  return it == tables.end() ? nullptr : it->second.get();
}

Table* Database::AddTable(const std::string& name, std::unique_ptr<Table> table) {
  auto& slot = tables[name];
  slot = std::move(table);
  return slot.get();
}

// The id reaches the tables stored at this moment; AddTable does not pass it to later ones.
void Database::SetCurrentColumn(std::int32_t id) {
  currentColumn = id;
  for (auto& entry : tables) entry.second->SetCurrentColumn(id);
}

bool Database::LoadFile(const std::string& path) {
  IO::FileStream file;
  if (!file.Open(path, OS::OpenRead)) {
    DebugLogError("Database::Load: cannot open \"%s\"", path.c_str());
    // A file that cannot be opened must not leave the former tables in place, as Load is not
    // reached.
    Clear();
    return false;
  }
  return Load(&file, path);
}

bool Database::Load(IIOStream* stream, const std::string& sourceName) {
  Clear();
  if (stream == nullptr) {
    DebugLogError("Database::Load: no stream for \"%s\"", sourceName.c_str());
    return false;
  }
  std::uint32_t magic = stream->ReadU32();
  if (magic != DatabaseMagic) {
    stream->Close();
    DebugLogF("Database::Load Missing Magic Number (Read %x)", magic);
    DebugLogError("Database::Load: \"%s\" is not a text database", sourceName.c_str());
    return false;
  }
  std::string problem;
  bool loaded = LoadTables(stream, stream->ReadU32(), problem);
  stream->Close();
  if (!loaded)
    DebugLogError("Database::Load: \"%s\": %s; the %u tables read before it are kept", sourceName.c_str(),
                  problem.c_str(), static_cast<unsigned>(tables.size()));
  return loaded;
}

bool Database::LoadTables(IIOStream* stream, std::uint32_t version, std::string& problem) {
  if (version >= FirstColumnVersion) currentColumn = stream->ReadI32();
  // One check covers both the version word read by Load and the column id.
  if (stream->IsEof()) {
    problem = "the header is cut short";
    return false;
  }
  // Version 0 has no table count, so the database is empty and valid.
  if (version == 0) return true;
  std::uint32_t count = stream->ReadU32();
  if (stream->IsEof()) {
    problem = "the table count is missing";
    return false;
  }
  // A table is stored only when it was read whole. Nothing behind a damaged one can be
  // found again, so reading ends there.
  for (std::uint32_t i = 0; i < count; ++i) {
    if (LoadTable(stream, version, problem)) continue;
    problem = "table " + std::to_string(i + 1) + " of " + std::to_string(count) + ": " + problem;
    return false;
  }
  return true;
}

bool Database::LoadTable(IIOStream* stream, std::uint32_t version, std::string& problem) {
  std::uint32_t type = version >= FirstKeyedVersion ? stream->ReadU32() : std::uint32_t(SimpleTableType);
  bool known = type == SimpleTableType || type == KeyTableType;
  std::string name = known ? stream->ReadString() : std::string();
  if (stream->IsEof()) {
    problem = "the record is cut short";
    return false;
  }
  if (!known) return true;
  bool loaded;
  std::unique_ptr<Table> table;
  if (type == KeyTableType) {
    table = std::make_unique<KeyTable>();
    loaded = table->Load(stream);
  } else if (version >= FirstBlockVersion) {
    table = std::make_unique<SimpleTable>();
    loaded = table->Load(stream);
  } else {
    // LoadRows is not part of Table, so the pointer keeps its concrete type until the rows are
    // read.
    auto rows = std::make_unique<SimpleTable>();
    loaded = rows->LoadRows(stream);
    table = std::move(rows);
  }
  if (!loaded) {
    problem = "\"" + name + "\" is cut short or corrupt and is dropped";
    return false;
  }
  // A repeated name replaces the table read earlier.
  AddTable(name, std::move(table));
  return true;
}

// The field order must match what LoadTables and LoadTable read for version 4. The stream stays
// open, unlike after Load.
void Database::Save(IIOStream* stream) {
  stream->WriteU32(DatabaseMagic);
  stream->WriteU32(DatabaseVersion);
  stream->WriteI32(currentColumn);
  stream->WriteU32(static_cast<std::uint32_t>(tables.size()));
  for (auto& entry : tables) {
    stream->WriteU32(static_cast<std::uint32_t>(entry.second->GetType()));
    stream->WriteString(entry.first);
    entry.second->Save(stream);
  }
}

}  // namespace Qor::Database
