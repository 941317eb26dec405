/*
 * Checks how text databases are loaded, saved and edited. The helpers write files field by field
 * into memory, LoadBytes hands the bytes to a Database, and the tests then look at its tables and
 * at the captured log lines. Because the fields carry no tags, the order of the writes is the file
 * format, and it changes with the version given to Header. The later tests skip the file and work
 * on SimpleTable and KeyTable directly, where column 0 in a call stands for the current column.
 */
#include "base/data/Database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/data/KeyTable.h"
#include "base/data/SimpleTable.h"
#include "base/io/FileStream.h"
#include "tests/base/io/StreamTestUtil.h"
#include "tests/support/LogCapture.h"

namespace {

using Qor::IIOStream;
using Qor::Database::Database;
using Qor::Database::KeyTable;
using Qor::Database::SimpleTable;
using Qor::Database::Table;
using StreamTest::Bytes;
using StreamTest::Reader;
using StreamTest::Written;

// Version 0 ends after the version number, so tableCount is not written; version 1 adds the count,
// and from version 2 a signed value stands before it.
void Header(IIOStream& s, std::uint32_t version, std::uint32_t tableCount) {
  s.WriteU32(0x1234);
  s.WriteU32(version);
  if (version >= 2) s.WriteI32(0);
  if (version >= 1) s.WriteU32(tableCount);
}

// A version-4 file of one simple table "GUI": columns 2 and 5, rows "a"/"b" and "A"/"B".
void TwoLanguages(IIOStream& s) {
  Header(s, 4, 1);
  // A version-4 record starts with its table type (0 simple, 1 keyed) and name, then a block type,
  // the column count and the row count. The columns follow, each with its id and one string per
  // row.
  s.WriteU32(0);
  s.WriteString("GUI");
  s.WriteU32(1);
  s.WriteU32(2);
  s.WriteU32(2);
  // Each character of the literal becomes the text of one row, so "ab" fills rows 0 and 1 of
  // column 2.
  for (auto column : {std::make_pair(2, "ab"), std::make_pair(5, "AB")}) {
    s.WriteI32(column.first);
    s.WriteString(std::string(1, column.second[0]));
    s.WriteString(std::string(1, column.second[1]));
  }
}

// The name opens no file here; it is the text by which a log line can identify the source.
bool LoadBytes(Database& db, const Bytes& bytes, const std::string& name = "texts.db") {
  Reader in(bytes);
  return db.Load(&in.stream, name);
}

TEST(DatabaseTest, VersionZeroHoldsNoTables) {
  Database db;
  EXPECT_TRUE(LoadBytes(db, Written([](IIOStream& s) { Header(s, 0, 0); })));
  EXPECT_EQ(db.GetTable("GUI"), nullptr);
}

TEST(DatabaseTest, VersionOneReadsTheFirstStringOfEachPair) {
  Database db;
  Bytes file = Written([](IIOStream& s) {
    Header(s, 1, 1);
    s.WriteString("GUI");
    // The count is in pairs: 2 rows take four strings.
    s.WriteU32(2);
    for (const char* text : {"first", "unused", "second", "unused too"}) s.WriteString(text);
  });
  ASSERT_TRUE(LoadBytes(db, file));
  Table* table = db.GetTable("GUI");
  ASSERT_NE(table, nullptr);
  // Row 1 is the third string of the file; a reader that did not skip the second of each pair
  // would give "unused".
  EXPECT_EQ(table->Get(1, 0), "second");
  EXPECT_EQ(table->GetCount(), 2);
}

// Nothing selects a column after loading, so the first Get with column 0 must fall to column 2,
// the smaller of 2 and 5.
TEST(DatabaseTest, SimpleTableStartsInItsSmallestColumn) {
  Database db;
  ASSERT_TRUE(LoadBytes(db, Written(TwoLanguages)));
  Table* table = db.GetTable("GUI");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetType(), 0);
  EXPECT_EQ(table->Get(0, 0), "a");
  db.SetCurrentColumn(5);
  EXPECT_EQ(table->Get(0, 0), "A");
  // An explicit column is read whatever the current one is, here 5.
  EXPECT_EQ(table->Get(1, 2), "b");
  EXPECT_EQ(table->Get(7, 0), "Invalid Index (7)");
  // A bad row gives a message as its text. The number is printed unsigned, so -1 shows as
  // 4294967295.
  EXPECT_EQ(table->Get(-1, 0), "Invalid Index (4294967295)");
}

TEST(DatabaseTest, WrongMagicIsLogged) {
  LogCapture log;
  Database db;
  Bytes file = Written([](IIOStream& s) {
    s.WriteU32(0x4321);
    s.WriteU32(0);
  });
  EXPECT_FALSE(LoadBytes(db, file, "wrong.db"));
  // The number read is logged in hexadecimal without a prefix: 0x4321 appears as 4321.
  EXPECT_TRUE(log.Contains("Database::Load Missing Magic Number (Read 4321)"));
  EXPECT_TRUE(log.Contains("wrong.db"));
}

// Tables with two languages of both kinds, saved and loaded again.
TEST(DatabaseTest, SaveThenLoadGivesTheSameTables) {
  Database original;
  // The database takes ownership through the unique_ptr; simple and keyed are borrowed pointers,
  // valid while original holds the tables.
  auto* simple = static_cast<SimpleTable*>(original.AddTable("Menu", std::make_unique<SimpleTable>()));
  simple->AddColumn(1, 0);
  simple->SetCurrentColumn(1);
  simple->Set(0, "Start", 0);
  simple->Set(1, "Quit", 0);
  // Column 2 starts as a copy of column 1, so after the next line just row 0 differs and row 1
  // still reads "Quit" in both.
  simple->AddColumn(2, 1);
  simple->Set(0, "Los", 2);
  auto* keyed = static_cast<KeyTable*>(original.AddTable("Keys", std::make_unique<KeyTable>()));
  keyed->SetText("title", "Skywarden", 1);
  keyed->SetText("wave", "Wave", 1);
  keyed->SetText("wave", "Welle", 2);
  // This puts a text in the column numbered 0, which has to survive saving although 0 otherwise
  // means the current column.
  keyed->SetText("zero", "in column zero", 0);
  original.SetCurrentColumn(1);

  Bytes saved = Written([&](IIOStream& s) { original.Save(&s); });
  Database copy;
  ASSERT_TRUE(LoadBytes(copy, saved));
  EXPECT_EQ(copy.GetCurrentColumn(), 1);
  Table* menu = copy.GetTable("Menu");
  Table* keys = copy.GetTable("Keys");
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(menu->GetColumnCount(), 2);
  EXPECT_EQ(menu->Get(0, 1), "Start");
  EXPECT_EQ(menu->Get(1, 1), "Quit");
  EXPECT_EQ(menu->Get(0, 2), "Los");
  EXPECT_EQ(menu->Get(1, 2), "Quit");
  auto* keyCopy = static_cast<KeyTable*>(keys);
  EXPECT_EQ(keys->GetType(), 1);
  // Four SetText calls made three keys, since "wave" was set in two columns.
  EXPECT_EQ(keys->GetCount(), 3);
  EXPECT_EQ(keyCopy->GetText("title", 1), "Skywarden");
  // A key without a text in a column gives an empty string, not the text of another column.
  EXPECT_EQ(keyCopy->GetText("title", 2), "");
  EXPECT_EQ(keyCopy->GetText("wave", 2), "Welle");
  // Column 0 in GetText means the current one, so making 0 current is the way to reach the column
  // with that number.
  keyCopy->SetCurrentColumn(0);
  EXPECT_EQ(keyCopy->GetText("zero", 0), "in column zero");

  // Comparing the bytes of a second save also covers what the getters above do not ask for. The
  // keyed table's current column, changed just before, must not alter the result.
  Bytes again = Written([&](IIOStream& s) { copy.Save(&s); });
  EXPECT_EQ(again, saved);
}

TEST(DatabaseTest, LoadFileReadsARealFileAndReportsAMissingOne) {
  auto path = (std::filesystem::temp_directory_path() / "vq-streams-texts.db").u8string();
  {
    Bytes file = Written(TwoLanguages);
    // The braces end the stream's life before LoadFile opens the same path.
    Qor::IO::FileStream out(path.c_str(), Qor::OS::OpenWrite);
    out.WriteBlock(file.data(), static_cast<std::uint32_t>(file.size()));
  }
  Database db;
  EXPECT_TRUE(db.LoadFile(path));
  EXPECT_NE(db.GetTable("GUI"), nullptr);
  std::filesystem::remove(std::filesystem::u8path(path));

  // The capture starts after the successful load, so the line found below comes from the failed
  // one.
  LogCapture log;
  EXPECT_FALSE(db.LoadFile(path));
  // The failed load also drops the table that the first load had put into the same database.
  EXPECT_EQ(db.GetTable("GUI"), nullptr);
  EXPECT_TRUE(log.Contains("vq-streams-texts.db"));
}

// One kind of damage: name labels a failure, and write produces the whole file in one test but
// only what follows two good tables in the other.
struct CorruptCase {
  const char* name;
  std::function<void(IIOStream&)> write;
};

// Stops before the first column id. The caller writes the columns, and may write fewer than the
// counts promise.
void SimpleBlockHeader(IIOStream& s, std::uint32_t columns, std::uint32_t rows) {
  s.WriteU32(0);
  s.WriteString("T");
  s.WriteU32(1);
  s.WriteU32(columns);
  s.WriteU32(rows);
}

// The keyed counterpart: type 1 and block type 0x100. Each column is then its id followed by key
// and text pairs.
void KeyBlockHeader(IIOStream& s, std::uint32_t columns, std::uint32_t keys) {
  s.WriteU32(1);
  s.WriteString("K");
  s.WriteU32(0x100);
  s.WriteU32(columns);
  s.WriteU32(keys);
}

// The cases either announce more than the data holds or contradict themselves. Huge counts have to
// fail like the small ones, without an attempt to hold that many entries.
TEST(DatabaseTest, CorruptFilesFailWithALogLineNamingTheFile) {
  const std::vector<CorruptCase> cases = {
      {"header cut", [](IIOStream& s) { s.WriteU32(0x1234); }},
      {"huge table count", [](IIOStream& s) { Header(s, 4, 0xFFFFFFFF); }},
      {"huge row count",
       [](IIOStream& s) {
         Header(s, 4, 1);
         SimpleBlockHeader(s, 1, 0x7FFFFFFF);
         s.WriteI32(1);
       }},
      {"huge column count",
       [](IIOStream& s) {
         Header(s, 4, 1);
         // With 0 rows a column is no more than its 4-byte id, so the row count cannot reveal the
         // lie; this many ids would need nearly 16 GiB.
         SimpleBlockHeader(s, 0xFFFFFFFF, 0);
         s.WriteI32(1);
       }},
      {"huge key count",
       [](IIOStream& s) {
         Header(s, 4, 1);
         // Four times this count is 2^32, which a 32-bit size calculation would wrap to 0.
         KeyBlockHeader(s, 1, 0x40000000);
         s.WriteI32(1);
       }},
      {"old layout with a huge row count",
       [](IIOStream& s) {
         Header(s, 2, 1);
         // Before version 4 a record has no type in front: it begins with the table name, and in
         // version 2 the row count comes right after it.
         s.WriteString("Old");
         s.WriteU32(0xFFFFFFF0);
       }},
      {"string cut short",
       [](IIOStream& s) {
         Header(s, 3, 1);
         s.WriteString("T");
         s.WriteU32(1);
         s.WriteU32(1);
         s.WriteU32(1);
         s.WriteI32(1);
         // A string is its length and then its bytes; this one promises 10 and brings 3.
         s.WriteU32(10);
         s.WriteBlock("abc", 3);
       }},
      {"table name cut short",
       [](IIOStream& s) {
         Header(s, 4, 1);
         s.WriteU32(0);
         s.WriteU32(8);
       }},
      {"duplicate key",
       [](IIOStream& s) {
         Header(s, 4, 1);
         KeyBlockHeader(s, 1, 2);
         s.WriteI32(1);
         for (const char* text : {"k", "one", "k", "two"}) s.WriteString(text);
       }},
      {"columns with different keys",
       [](IIOStream& s) {
         Header(s, 4, 1);
         // Both columns are well formed alone, but column 1 has the key "a" and column 2 the key
         // "b", while the columns of one table must share their keys.
         KeyBlockHeader(s, 2, 1);
         s.WriteI32(1);
         s.WriteString("a");
         s.WriteString("A");
         s.WriteI32(2);
         s.WriteString("b");
         s.WriteString("B");
       }},
  };
  for (const auto& c : cases) {
    // A new capture and database per case keep one case's log lines and tables from satisfying the
    // next.
    LogCapture log;
    Database db;
    Bytes file = Written(c.write);
    EXPECT_FALSE(LoadBytes(db, file, "broken.db")) << c.name;
    EXPECT_EQ(db.GetTable("T"), nullptr) << c.name;
    EXPECT_EQ(db.GetTable("K"), nullptr) << c.name;
    EXPECT_TRUE(log.Contains("broken.db")) << c.name;
  }
}

// Two whole tables ("Menu", simple; "Keys", keyed) announced as the first of count.
void TwoWholeTables(IIOStream& s, std::uint32_t count) {
  // The count may be higher than the two tables written here; the caller supplies the rest or
  // leaves it out.
  Header(s, 4, count);
  s.WriteU32(0);
  s.WriteString("Menu");
  s.WriteU32(1);
  s.WriteU32(1);
  s.WriteU32(1);
  s.WriteI32(1);
  s.WriteString("Start");
  s.WriteU32(1);
  s.WriteString("Keys");
  s.WriteU32(0x100);
  s.WriteU32(1);
  s.WriteU32(1);
  s.WriteI32(1);
  s.WriteString("title");
  s.WriteString("Skywarden");
}

// The file announces four tables and the damage sits in the third, so Load reports failure and yet
// the two tables before it stay usable.
TEST(DatabaseTest, ADamagedTableDropsOnlyItselfAndKeepsTheTablesBeforeIt) {
  const std::vector<CorruptCase> cases = {
      {"cut inside a simple table's texts",
       [](IIOStream& s) {
         SimpleBlockHeader(s, 1, 2);
         s.WriteI32(1);
         s.WriteString("one");
       }},
      {"cut inside a keyed table",
       [](IIOStream& s) {
         KeyBlockHeader(s, 1, 2);
         s.WriteI32(1);
         s.WriteString("k");
       }},
      {"keyed table with a duplicate key, a whole table behind it",
       [](IIOStream& s) {
         KeyBlockHeader(s, 1, 2);
         s.WriteI32(1);
         for (const char* text : {"k", "one", "k", "two"}) s.WriteString(text);
         // This record would load as an empty table "T" if the reader went on after the damage;
         // the check for "T" below shows that it stops.
         SimpleBlockHeader(s, 0, 0);
       }},
      {"a damaged table of the same name leaves the whole one in place",
       [](IIOStream& s) {
         s.WriteU32(0);
         s.WriteString("Menu");
         s.WriteU32(1);
         s.WriteU32(1);
         // Five rows are announced and no text follows. The check for "Start" below proves that
         // the unfinished table did not replace the whole "Menu".
         s.WriteU32(5);
         s.WriteI32(1);
       }},
      {"cut in the record's name", [](IIOStream& s) { s.WriteU32(0); s.WriteU32(8); s.WriteBlock("T", 1); }},
      {"more tables announced than follow", [](IIOStream&) {}},
  };
  for (const auto& c : cases) {
    // Adds the case name to the failures below, including those of the ASSERT lines, which end the
    // whole test and not just this case.
    SCOPED_TRACE(c.name);
    LogCapture log;
    Database db;
    Bytes file = Written([&](IIOStream& s) {
      TwoWholeTables(s, 4);
      c.write(s);
    });
    EXPECT_FALSE(LoadBytes(db, file, "damaged.db"));
    ASSERT_NE(db.GetTable("Menu"), nullptr);
    ASSERT_NE(db.GetTable("Keys"), nullptr);
    EXPECT_EQ(db.GetTable("Menu")->Get(0, 0), "Start");
    EXPECT_EQ(static_cast<KeyTable*>(db.GetTable("Keys"))->GetText("title", 0), "Skywarden");
    EXPECT_EQ(db.GetTable("T"), nullptr);
    EXPECT_EQ(db.GetTable("K"), nullptr);
    EXPECT_TRUE(log.Mentions({"damaged.db", "table 3 of 4", "the 2 tables read before it are kept"}));
  }
}

// The record of type 7 counts as one of the three announced. "Later" is found only if the reader
// resumes at the right byte after both unknown parts.
TEST(DatabaseTest, UnknownRecordTypesAndBlockTypesAreSkipped) {
  Database db;
  Bytes file = Written([](IIOStream& s) {
    Header(s, 4, 3);
    s.WriteU32(7);  // a record of unknown type: only its type is read
    s.WriteU32(0);
    s.WriteString("Empty");
    s.WriteU32(99);  // a block of unknown type leaves the table empty
    s.WriteU32(0);
    s.WriteString("Later");
    s.WriteU32(1);
    s.WriteU32(0);
    s.WriteU32(0);
  });
  ASSERT_TRUE(LoadBytes(db, file));
  ASSERT_NE(db.GetTable("Empty"), nullptr);
  EXPECT_EQ(db.GetTable("Empty")->GetColumnCount(), 0);
  EXPECT_NE(db.GetTable("Later"), nullptr);
}

class SimpleTableTest : public ::testing::Test {
 protected:
  // Three rows in columns 1 and 2, current column 1.
  void SetUp() override {
    // The order matters: a Set into a column that does not exist is ignored, so column 1 is added
    // and made current first. Column 2 comes last and so copies all three rows.
    table.AddColumn(1, 0);
    table.SetCurrentColumn(1);
    for (int row = 0; row < 3; ++row) table.Set(row, "r" + std::to_string(row), 0);
    table.AddColumn(2, 1);
  }
  SimpleTable table;
};

TEST_F(SimpleTableTest, SetAtTheEndAppendsToEveryColumn) {
  // Row 3 equals the row count, which makes this an append; the text goes into column 2 as well,
  // so the columns stay equally long.
  table.Set(3, "x", 0);
  EXPECT_EQ(table.Get(3, 1), "x");
  EXPECT_EQ(table.Get(3, 2), "x");
  // Row 5 would leave a gap after row 3, and column 9 does not exist: both calls change nothing
  // and the count stays 4.
  table.Set(5, "beyond", 0);
  table.Set(0, "gone", 9);
  EXPECT_EQ(table.GetCount(), 4);
  EXPECT_FALSE(table.Has(4));
}

TEST_F(SimpleTableTest, InsertAndRemoveKeepColumnsAligned) {
  // The text goes into the current column alone and column 2 gets an empty row: r0, new, r1, r2
  // beside r0, "", r1, r2. Removing row 0 then shifts both columns up together.
  table.Insert(1, "new");
  EXPECT_EQ(table.Get(1, 1), "new");
  EXPECT_EQ(table.Get(1, 2), "");
  EXPECT_EQ(table.Get(2, 2), "r1");
  table.Remove(0);
  EXPECT_EQ(table.Get(0, 1), "new");
  EXPECT_EQ(table.Get(0, 2), "");
  table.Insert(-1, "ignored");
  EXPECT_EQ(table.GetCount(), 3);
}

TEST_F(SimpleTableTest, ColumnsAreRenamedAddedAndRemoved) {
  // The first rename fails because column 2 is taken, the second because column 7 does not exist.
  EXPECT_FALSE(table.RenameColumn(1, 2));
  EXPECT_FALSE(table.RenameColumn(7, 8));
  EXPECT_TRUE(table.RenameColumn(2, 9));
  // GetColumnId takes a position, not an id: the second column is now 9, and a position past the
  // end gives 0.
  EXPECT_EQ(table.GetColumnId(1), 9);
  EXPECT_EQ(table.GetColumnId(2), 0);
  EXPECT_FALSE(table.AddColumn(9, 1));
  EXPECT_TRUE(table.AddColumn(4, 77));  // missing template: copy of the first column
  EXPECT_EQ(table.Get(2, 4), "r2");
  // Column 1 was the current one. The count and column 0 follow the current column, so the table
  // looks empty although columns 9 and 4 remain.
  table.RemoveColumn(1);
  EXPECT_FALSE(table.HasColumn(1));
  EXPECT_EQ(table.GetCount(), 0);
  EXPECT_EQ(table.Get(0, 0), "Invalid Index (0)");
}

TEST(KeyTableTest, RemovingAKeyRenumbersTheRowsBehindIt) {
  KeyTable table;
  table.SetCurrentColumn(1);
  // Unlike a simple table, a keyed one needs no AddColumn first: writing creates the column.
  for (int row = 1; row <= 3; ++row) table.Set(row, "t" + std::to_string(row), 0);
  // Rows 1 and 3 keep their numbers. With two rows left, the later Set of row 4 must add a row and
  // not overwrite "t3", which gives the final count of 3.
  table.Remove(2);
  EXPECT_TRUE(table.Has(1));
  EXPECT_FALSE(table.Has(2));
  EXPECT_EQ(table.Get(3, 0), "t3");
  table.Set(4, "t4", 0);
  EXPECT_EQ(table.Get(4, 0), "t4");
  EXPECT_EQ(table.Get(3, 0), "t3");
  EXPECT_EQ(table.Get(3, 8), "");
  EXPECT_EQ(table.GetCount(), 3);
}

TEST(KeyTableTest, KeysAddedInDifferentColumnsNeverShareARow) {
  KeyTable table;
  // Each key needs its own row across all columns. If the columns grew separately, both keys would
  // take the first row and "first" would read "two" in column 5.
  table.SetText("first", "one", 2);
  table.SetText("second", "two", 5);
  EXPECT_EQ(table.GetText("first", 2), "one");
  EXPECT_EQ(table.GetText("first", 5), "");
  EXPECT_EQ(table.GetText("second", 5), "two");
  EXPECT_EQ(table.GetText("second", 2), "");
  // Fills the empty place that "first" already has in column 5; "second" must not move.
  table.SetText("first", "eins", 5);
  EXPECT_EQ(table.GetText("first", 5), "eins");
  EXPECT_EQ(table.GetText("second", 5), "two");
  // The removal has to take the row out of both columns, or the texts of "second" would no longer
  // line up with its key.
  table.RemoveKey("first");
  EXPECT_EQ(table.GetText("second", 2), "");
  EXPECT_EQ(table.GetText("second", 5), "two");
}

TEST(KeyTableTest, NewColumnsCopyATemplateOrStartEmpty) {
  KeyTable table;
  // There is no column to copy yet, so column 3 starts empty.
  EXPECT_TRUE(table.AddColumn(3, 0));
  table.SetText("k", "text", 3);
  EXPECT_TRUE(table.AddColumn(4, 3));
  EXPECT_EQ(table.GetText("k", 4), "text");
  EXPECT_TRUE(table.RenameColumn(4, 6));
  EXPECT_EQ(table.GetText("k", 6), "text");
  // Id 6 is taken since the rename, so nothing is added and columns 3 and 6 remain.
  EXPECT_FALSE(table.AddColumn(6, 3));
  EXPECT_EQ(table.GetColumnCount(), 2);
}

}  // namespace
