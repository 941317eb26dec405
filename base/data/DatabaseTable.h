#pragma once
// A table of the text database: rows of texts in columns, one column per language.
// A column argument of 0 means the table's current column.

#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "base/io/IOStream.h"

namespace Qor::Database {

enum TableType { SimpleTableType = 0, KeyTableType = 1 };

class Table {
 public:
  Table() = default;
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  virtual ~Table() = default;
  virtual std::int32_t GetCount() = 0;
  virtual void Set(int row, const std::string& text, int column) = 0;
  virtual std::string Get(int row, int column) = 0;
  virtual bool Has(int row) = 0;
  virtual void Insert(int row, const std::string& text) = 0;
  virtual void Remove(int row) = 0;
  // Reads a table block; false when the block is cut or its counts exceed the stream.
  virtual bool Load(IIOStream* stream) = 0;
  virtual void Save(IIOStream* stream) = 0;
  virtual std::int32_t GetColumnCount() = 0;
  virtual std::int32_t GetColumnId(int position) = 0;
  virtual bool RenameColumn(int oldId, int newId) = 0;
  virtual bool AddColumn(int newId, int templateId) = 0;
  virtual void RemoveColumn(int id) = 0;
  virtual bool HasColumn(int id) = 0;
  virtual std::int32_t GetType() = 0;

  std::int32_t GetCurrentColumn() const { return currentColumn; }
  void SetCurrentColumn(std::int32_t id) { currentColumn = id; }

 protected:
  int ResolveColumn(int column) const { return column == 0 ? currentColumn : column; }
  // True when count items of at least bytesEach bytes can still follow in the stream.
  static bool CountFits(IIOStream* stream, std::uint64_t count, std::uint64_t bytesEach);

  // Column operations shared by the table kinds; Columns is a map from column id to texts.
  template <class Columns>
  static std::int32_t ColumnIdAt(const Columns& columns, int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= columns.size()) return 0;
    return std::next(columns.begin(), position)->first;
  }
  template <class Columns>
  static bool RenameIn(Columns& columns, int oldId, int newId) {
    auto it = columns.find(oldId);
    if (it == columns.end() || columns.count(newId)) return false;
    auto texts = std::move(it->second);
    columns.erase(it);
    columns[newId] = std::move(texts);
    return true;
  }
  // newId gets a copy of templateId, else of the first column, else fallback.
  template <class Columns>
  static bool AddCopyIn(Columns& columns, int newId, int templateId, typename Columns::mapped_type fallback) {
    if (columns.count(newId)) return false;
    auto it = columns.find(templateId);
    if (it == columns.end()) it = columns.begin();
    if (it != columns.end()) fallback = it->second;
    columns[newId] = std::move(fallback);
    return true;
  }

  std::int32_t currentColumn = 0;
};

}  // namespace Qor::Database
