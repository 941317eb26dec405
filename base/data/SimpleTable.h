#pragma once
// A table whose rows are numbered; every column holds the same number of rows.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/data/DatabaseTable.h"

namespace Qor::Database {

class SimpleTable : public Table {
 public:
  std::int32_t GetCount() override;
  void Set(int row, const std::string& text, int column) override;
  std::string Get(int row, int column) override;
  bool Has(int row) override;
  void Insert(int row, const std::string& text) override;
  void Remove(int row) override;
  bool Load(IIOStream* stream) override;
  void Save(IIOStream* stream) override;
  std::int32_t GetColumnCount() override;
  std::int32_t GetColumnId(int position) override;
  bool RenameColumn(int oldId, int newId) override;
  bool AddColumn(int newId, int templateId) override;
  void RemoveColumn(int id) override;
  bool HasColumn(int id) override;
  std::int32_t GetType() override { return SimpleTableType; }

  // The layout of the oldest files: u32 row count, then per row its text and a second,
  // unused string. The texts go to column 0.
  bool LoadRows(IIOStream* stream);

 private:
  using Column = std::vector<std::string>;
  Column* FindColumn(int id);

  std::map<std::int32_t, Column> columns;
};

}  // namespace Qor::Database
