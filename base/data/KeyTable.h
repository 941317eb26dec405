#pragma once
// A table whose rows are keyed by text; a row number of the table interface is looked
// up as its decimal text. Every key has the same row number in every column.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/data/DatabaseTable.h"

namespace Qor::Database {

class KeyTable : public Table {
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
  std::int32_t GetType() override { return KeyTableType; }

  void SetText(const std::string& key, const std::string& text, int column);
  std::string GetText(const std::string& key, int column);
  void RemoveKey(const std::string& key);

 private:
  // The texts of one column: sub-column names and, per row, one text per sub-column.
  struct ColumnStore {
    std::vector<std::string> subColumns;
    std::vector<std::vector<std::string>> rows;
  };

  static std::string KeyOf(int row);
  static std::string TextAt(const ColumnStore& store, std::uint32_t row);
  ColumnStore& StoreFor(int id);
  ColumnStore NewStore() const;
  bool LoadColumn(IIOStream* stream, ColumnStore& store, std::uint32_t keyCount, bool firstColumn);

  std::map<std::int32_t, ColumnStore> columns;
  std::map<std::string, std::uint32_t> keys;
};

}  // namespace Qor::Database
