#pragma once
// The rows of the list control in the order they were added. Cells are keyed by column
// title: one key per distinct title (an empty title always makes a key of its own), and
// every row holds exactly one cell per key, so a column whose title repeats an earlier
// one shares that column's cells.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace GUI {

struct ListCell {
  std::string text;
  std::int32_t value = 0;  // free for the owner
};

class ListRowTable {
 public:
  // The key of a title that is not empty and already known; otherwise a new key, with
  // an empty cell in every row.
  std::size_t KeyFor(const std::string& title);
  std::size_t KeyCount() const { return keys_.size(); }
  std::int32_t RowCount() const { return static_cast<std::int32_t>(rows_.size()); }
  // Appends a row whose first cell is first and whose other cells are empty; nothing
  // without a key.
  void AddRow(const ListCell& first);
  // Nothing for a row out of range.
  void RemoveRow(std::int32_t row);
  // Null when the row or the key is out of range.
  ListCell* Cell(std::int32_t row, std::size_t key);
  const ListCell* Cell(std::int32_t row, std::size_t key) const;
  void RemoveRows() { rows_.clear(); }
  // Keys and rows.
  void Clear();

 private:
  std::vector<std::string> keys_;
  // The key of every title that is not empty.
  std::unordered_map<std::string, std::size_t> titled_;
  std::vector<std::vector<ListCell>> rows_;
};

}  // namespace GUI
