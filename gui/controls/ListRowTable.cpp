/*
 * Keeps every row as wide as the key list: a new key widens all rows at once and a new row is
 * sized from the keys, so a key stays a valid cell index until Clear.
 */
#include "gui/controls/ListRowTable.h"

#include <utility>

namespace GUI {

std::size_t ListRowTable::KeyFor(const std::string& title) {
  if (!title.empty()) {
    const auto known = titled_.find(title);
    if (known != titled_.end()) return known->second;
    // The size is read before the push below, so it is the index the title is about to get: 2 when
    // keys 0 and 1 exist.
    titled_.emplace(title, keys_.size());
  }
  keys_.push_back(title);
  for (std::vector<ListCell>& row : rows_) row.emplace_back();
  return keys_.size() - 1;
}

void ListRowTable::AddRow(const ListCell& first) {
  if (keys_.empty()) return;
  std::vector<ListCell> row(keys_.size());
  row.front() = first;
  rows_.push_back(std::move(row));
}

void ListRowTable::RemoveRow(std::int32_t row) {
  if (row < 0 || row >= RowCount()) return;
  rows_.erase(rows_.begin() + row);
}

ListCell* ListRowTable::Cell(std::int32_t row, std::size_t key) {
  if (row < 0 || row >= RowCount()) return nullptr;
  std::vector<ListCell>& cells = rows_[static_cast<std::size_t>(row)];
  return key < cells.size() ? &cells[key] : nullptr;
}

const ListCell* ListRowTable::Cell(std::int32_t row, std::size_t key) const {
  return const_cast<ListRowTable*>(this)->Cell(row, key);
}

void ListRowTable::Clear() {
  keys_.clear();
  titled_.clear();
  rows_.clear();
}

}  // namespace GUI
