/*
 * Keeps rows of texts as one vector per column, so a row number is an index into each of them.
 * Set, Insert and Remove change the row count in the columns together to keep that index aligned,
 * while GetCount and Has look at the current column. Load reads the block that Save writes and
 * makes the lowest column id current; LoadRows reads the older two-string layout.
 */
#include "base/data/SimpleTable.h"

#include <algorithm>

#include "base/text/PositionalFormat.h"

namespace Qor::Database {

namespace {
constexpr std::uint32_t SimpleBlock = 1;
// Column id and at least one string length per row.
constexpr std::uint64_t ColumnIdBytes = 4;
constexpr std::uint64_t StringBytes = 4;
}  // namespace

SimpleTable::Column* SimpleTable::FindColumn(int id) {
  auto it = columns.find(id);
  return it == columns.end() ? nullptr : &it->second;
}

std::int32_t SimpleTable::GetCount() {
  Column* column = FindColumn(currentColumn);
  return column ? static_cast<std::int32_t>(column->size()) : 0;
}

void SimpleTable::Set(int row, const std::string& text, int column) {
  Column* target = FindColumn(ResolveColumn(column));
  // A negative row turns into a huge index and fails the range test: -1 becomes 4294967295.
  auto index = static_cast<std::uint32_t>(row);
  if (!target || index > target->size()) return;
  if (index < target->size()) {
    (*target)[index] = text;
    return;
  }
  // A row number equal to the size appends, and the text goes into every column: with three rows,
  // row 3 is added and row 4 is ignored.
  for (auto& entry : columns) entry.second.push_back(text);
}

std::string SimpleTable::Get(int row, int column) {
  Column* source = FindColumn(ResolveColumn(column));
  auto index = static_cast<std::uint32_t>(row);
  if (source && index < source->size()) return (*source)[index];
  return (PositionalFormat("Invalid Index (%1%)") % index).Str();
}

bool SimpleTable::Has(int row) {
  Column* column = FindColumn(currentColumn);
  return column && static_cast<std::uint32_t>(row) < column->size();
}

void SimpleTable::Insert(int row, const std::string& text) {
  Column* current = FindColumn(currentColumn);
  auto index = static_cast<std::uint32_t>(row);
  if (!current || index > current->size()) return;
  for (auto& entry : columns) {
    Column& column = entry.second;
    // Clamping keeps the iterator valid in a column shorter than the current one. Only the current
    // column gets the text; the others get an empty row.
    std::size_t at = std::min<std::size_t>(index, column.size());
    column.insert(column.begin() + static_cast<std::ptrdiff_t>(at), &column == current ? text : std::string());
  }
}

void SimpleTable::Remove(int row) {
  auto index = static_cast<std::uint32_t>(row);
  for (auto& entry : columns) {
    Column& column = entry.second;
    if (column.size() > index) column.erase(column.begin() + index);
  }
}

bool SimpleTable::Load(IIOStream* stream) {
  columns.clear();
  std::uint32_t type = stream->ReadU32();
  if (stream->IsEof()) return false;
  if (type != SimpleBlock) return true;
  std::uint32_t columnCount = stream->ReadU32();
  std::uint32_t rowCount = stream->ReadU32();
  if (stream->IsEof()) return false;
  if (columnCount == 0) return true;
  // Checked before the reserve below, so a false count cannot claim memory: two columns of five
  // rows need at least 2 * (4 + 4 * 5) = 48 bytes.
  if (!CountFits(stream, columnCount, ColumnIdBytes + StringBytes * rowCount)) return false;
  for (std::uint32_t c = 0; c < columnCount; ++c) {
    Column& column = columns[stream->ReadI32()];
    column.clear();
    column.reserve(rowCount);
    for (std::uint32_t r = 0; r < rowCount; ++r) column.push_back(stream->ReadString());
    if (stream->IsEof()) return false;
  }
  currentColumn = columns.begin()->first;
  return true;
}

bool SimpleTable::LoadRows(IIOStream* stream) {
  columns.clear();
  std::uint32_t rowCount = stream->ReadU32();
  if (stream->IsEof() || !CountFits(stream, rowCount, 2 * StringBytes)) return false;
  // The current column is left alone; it starts at 0 in a new table and so selects this column.
  Column& column = columns[0];
  column.reserve(rowCount);
  for (std::uint32_t r = 0; r < rowCount; ++r) {
    column.push_back(stream->ReadString());
    // Read to move past it, or the next row would begin with this string.
    stream->ReadString();
  }
  return !stream->IsEof();
}

void SimpleTable::Save(IIOStream* stream) {
  // The block has one row count for its columns, so the first column sets it and shorter ones are
  // padded with empty texts.
  std::uint32_t rowCount = columns.empty() ? 0 : static_cast<std::uint32_t>(columns.begin()->second.size());
  stream->WriteU32(SimpleBlock);
  stream->WriteU32(static_cast<std::uint32_t>(columns.size()));
  stream->WriteU32(rowCount);
  for (auto& entry : columns) {
    stream->WriteI32(entry.first);
    for (std::uint32_t r = 0; r < rowCount; ++r)
      stream->WriteString(r < entry.second.size() ? entry.second[r] : std::string());
  }
}

std::int32_t SimpleTable::GetColumnCount() { return static_cast<std::int32_t>(columns.size()); }

std::int32_t SimpleTable::GetColumnId(int position) { return ColumnIdAt(columns, position); }

bool SimpleTable::RenameColumn(int oldId, int newId) { return RenameIn(columns, oldId, newId); }

bool SimpleTable::AddColumn(int newId, int templateId) { return AddCopyIn(columns, newId, templateId, Column()); }

void SimpleTable::RemoveColumn(int id) { columns.erase(id); }

bool SimpleTable::HasColumn(int id) { return columns.count(id) != 0; }

}  // namespace Qor::Database
