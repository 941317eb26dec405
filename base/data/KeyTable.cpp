/*
 * Stores texts by string key: one map gives a key its row number, and the column stores hold their
 * texts at that number. The row-number methods turn the number into decimal text and go through
 * SetText, GetText and RemoveKey, which keep the numbers equal across the columns and without
 * gaps. Load rebuilds both maps, taking the keys from the first column read, and Save writes the
 * same key list for every column.
 */
#include "base/data/KeyTable.h"

#include <string>

namespace Qor::Database {

namespace {
constexpr std::uint32_t KeyBlock = 0x100;
constexpr std::uint64_t ColumnIdBytes = 4;
// A key and its text: two string lengths at least.
constexpr std::uint64_t PairBytes = 8;
}  // namespace

std::string KeyTable::KeyOf(int row) { return std::to_string(static_cast<std::uint32_t>(row)); }

// A store with one unnamed sub-column and an empty row for every key.
KeyTable::ColumnStore KeyTable::NewStore() const {
  ColumnStore store;
  store.subColumns.emplace_back();
  store.rows.assign(keys.size(), std::vector<std::string>(1));
  return store;
}

KeyTable::ColumnStore& KeyTable::StoreFor(int id) {
  auto it = columns.find(id);
  if (it == columns.end()) it = columns.emplace(id, NewStore()).first;
  return it->second;
}

void KeyTable::SetText(const std::string& key, const std::string& text, int column) {
  // Fetched before a new key is added, so the loop below also extends a column created here; map
  // references stay valid.
  ColumnStore& target = StoreFor(ResolveColumn(column));
  auto found = keys.find(key);
  std::uint32_t row;
  if (found != keys.end()) {
    row = found->second;
  } else {
    // A new key takes the next row number in every column, so no two keys share a row.
    row = static_cast<std::uint32_t>(keys.size());
    // With three keys the new one gets row 3 and the stores grow to four rows.
    for (auto& entry : columns) {
      ColumnStore& store = entry.second;
      if (store.rows.size() <= row) store.rows.resize(row + 1, std::vector<std::string>(store.subColumns.size()));
    }
    keys.emplace(key, row);
  }
  if (row >= target.rows.size()) return;
  std::vector<std::string>& texts = target.rows[row];
  if (texts.empty()) texts.emplace_back();
  texts[0] = text;
}

// Unlike SetText, a lookup creates nothing: an unknown key or column gives an empty text.
std::string KeyTable::GetText(const std::string& key, int column) {
  auto found = keys.find(key);
  auto store = columns.find(ResolveColumn(column));
  if (found == keys.end() || store == columns.end()) return "";
  return TextAt(store->second, found->second);
}

std::string KeyTable::TextAt(const ColumnStore& store, std::uint32_t row) {
  if (row >= store.rows.size() || store.rows[row].empty()) return "";
  return store.rows[row][0];
}

void KeyTable::RemoveKey(const std::string& key) {
  auto found = keys.find(key);
  if (found == keys.end()) return;
  std::uint32_t row = found->second;
  for (auto& entry : columns) {
    auto& rows = entry.second.rows;
    if (row < rows.size()) rows.erase(rows.begin() + row);
  }
  keys.erase(found);
  // Closes the gap: after row 1 of three goes, row 2 becomes 1. SetText relies on this when it
  // takes the key count as the next free row.
  for (auto& entry : keys)
    if (entry.second > row) --entry.second;
}

std::int32_t KeyTable::GetCount() { return static_cast<std::int32_t>(keys.size()); }
void KeyTable::Set(int row, const std::string& text, int column) { SetText(KeyOf(row), text, column); }
std::string KeyTable::Get(int row, int column) { return GetText(KeyOf(row), column); }
bool KeyTable::Has(int row) { return keys.count(KeyOf(row)) != 0; }
void KeyTable::Insert(int row, const std::string& text) { Set(row, text, 0); }
void KeyTable::Remove(int row) { RemoveKey(KeyOf(row)); }

// Every column lists the same keys in the same order: the first column defines the keys
// and their rows, the others must repeat them.
bool KeyTable::LoadColumn(IIOStream* stream, ColumnStore& store, std::uint32_t keyCount, bool firstColumn) {
  for (std::uint32_t i = 0; i < keyCount; ++i) {
    std::string key = stream->ReadString();
    store.rows.push_back({stream->ReadString()});
    if (firstColumn) {
      // A repeated key would leave a row without a key of its own, so the block is refused.
      if (!keys.emplace(key, i).second) return false;
      continue;
    }
    auto found = keys.find(key);
    if (found == keys.end() || found->second != i) return false;
  }
  return !stream->IsEof();
}

bool KeyTable::Load(IIOStream* stream) {
  columns.clear();
  keys.clear();
  std::uint32_t type = stream->ReadU32();
  if (stream->IsEof()) return false;
  if (type != KeyBlock) return true;
  std::uint32_t columnCount = stream->ReadU32();
  std::uint32_t keyCount = stream->ReadU32();
  if (stream->IsEof()) return false;
  if (columnCount == 0) return true;
  // Checked before memory is reserved: two columns of ten keys need at least 2 * (4 + 8 * 10) =
  // 168 bytes.
  if (!CountFits(stream, columnCount, ColumnIdBytes + PairBytes * keyCount)) return false;
  for (std::uint32_t c = 0; c < columnCount; ++c) {
    ColumnStore& store = columns[stream->ReadI32()];
    store = ColumnStore();
    store.subColumns.emplace_back();
    store.rows.reserve(keyCount);
    if (!LoadColumn(stream, store, keyCount, c == 0)) return false;
  }
  // The map is ordered, so this is the lowest id, not the first one read.
  currentColumn = columns.begin()->first;
  return true;
}

void KeyTable::Save(IIOStream* stream) {
  stream->WriteU32(KeyBlock);
  stream->WriteU32(static_cast<std::uint32_t>(columns.size()));
  stream->WriteU32(static_cast<std::uint32_t>(keys.size()));
  for (auto& entry : columns) {
    stream->WriteI32(entry.first);
    // Keys go out in map order, which gives the columns the equal order LoadColumn demands. Row
    // numbers are not stored: "b" at row 0 and "a" at row 1 come back with "a" at 0 and "b" at 1.
    for (auto& key : keys) {
      stream->WriteString(key.first);
      stream->WriteString(TextAt(entry.second, key.second));
    }
  }
}

std::int32_t KeyTable::GetColumnCount() { return static_cast<std::int32_t>(columns.size()); }
std::int32_t KeyTable::GetColumnId(int position) { return ColumnIdAt(columns, position); }
bool KeyTable::RenameColumn(int oldId, int newId) { return RenameIn(columns, oldId, newId); }
// NewStore is used when there is no column to copy, so the first column has a row per key.
bool KeyTable::AddColumn(int newId, int templateId) { return AddCopyIn(columns, newId, templateId, NewStore()); }
void KeyTable::RemoveColumn(int id) { columns.erase(id); }
bool KeyTable::HasColumn(int id) { return columns.count(id) != 0; }

}  // namespace Qor::Database
