#pragma once
// The database of localised texts: named tables of rows, a column per language.
// File: u32 magic 0x1234, u32 version 0 to 4, then (by version) the current column,
// the table count and the tables.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/data/DatabaseTable.h"
#include "base/io/IOStream.h"
#include "base/plugin_border/Service.h"

namespace Qor::Database {

constexpr std::uint32_t DatabaseMagic = 0x1234;
constexpr std::uint32_t DatabaseVersion = 4;

class Database : public Service::Service {
 public:
  Database() = default;
  ~Database() override;

  // Replaces the content with the stream's and closes the stream. False, with a log
  // line naming sourceName, when the data is not a database or is cut or corrupt; the
  // tables read whole before the damage are kept, the damaged one is dropped.
  bool Load(IIOStream* stream, const std::string& sourceName = "memory");
  bool LoadFile(const std::string& path);
  // Writes the whole database in the newest layout.
  void Save(IIOStream* stream);

  Table* GetTable(const std::string& name);
  // Stores the table under name, replacing an earlier one; returns it.
  Table* AddTable(const std::string& name, std::unique_ptr<Table> table);
  void SetCurrentColumn(std::int32_t id);
  std::int32_t GetCurrentColumn() const { return currentColumn; }
  void Clear();

 private:
  bool LoadTables(IIOStream* stream, std::uint32_t version, std::string& problem);
  bool LoadTable(IIOStream* stream, std::uint32_t version, std::string& problem);

  std::map<std::string, std::unique_ptr<Table>> tables;
  std::int32_t currentColumn = 0;
};

}  // namespace Qor::Database
