/*
 * Runs a file stream against real files: cached reads, writes, seeks, open modes, the answers of a
 * closed stream and UTF-8 paths. The fixture gives each test a fresh folder with a data file and
 * keeps the same bytes in content, so a read can be checked by index. WriteFile and ReadAll use
 * the stream under test as well. Tests that write close their stream, by Close or by the end of
 * its scope, before the file is opened again.
 */
#include "base/io/FileStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/io/MemoryStream.h"
#include "base/os/OS.h"

namespace {

using Qor::IO::FileStream;
using Bytes = std::vector<std::uint8_t>;

// A folder of its own under the temporary folder, removed afterwards; holds a file of
// 700 numbered bytes.
class FileStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto base = std::filesystem::temp_directory_path();
    // The test's name goes into the folder name, so tests of this fixture do not touch each
    // other's files.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = base / (std::string("vq-streams-") + info->name());
    // An aborted run never reaches TearDown, so its leftovers are cleared here.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The i / 256 term shifts the pattern in each block of 256: byte 0 is 0 but byte 256 is 1, so
    // data taken from the wrong block is noticed.
    for (int i = 0; i < 700; ++i) content.push_back(static_cast<std::uint8_t>(i * 7 + i / 256));
    WriteFile(Path("data.bin"), content);
  }
  void TearDown() override {
    // The overload with an error code does not throw when the folder cannot be removed.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::string Path(const std::string& name) const { return (folder / std::filesystem::u8path(name)).u8string(); }

  static void WriteFile(const std::string& path, const Bytes& bytes) {
    FileStream file(path.c_str(), Qor::OS::OpenWrite);
    ASSERT_TRUE(file.IsOpen());
    ASSERT_EQ(file.WriteBlock(bytes.data(), static_cast<std::uint32_t>(bytes.size())), bytes.size());
  }

  static Bytes ReadAll(const std::string& path) {
    FileStream file(path.c_str(), Qor::OS::OpenRead);
    Bytes bytes(static_cast<std::size_t>(file.GetSize()));
    if (!bytes.empty()) file.ReadBlock(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return bytes;
  }

  std::filesystem::path folder;
  Bytes content;
};

TEST_F(FileStreamTest, SmallReadsComeFromTheCacheAndTellIsTheUsersPosition) {
  FileStream file(Path("data.bin").c_str(), Qor::OS::OpenRead);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.GetSize(), 700u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(file.ReadU8(), content[i]);
  EXPECT_EQ(file.Tell(), 10u);
  // Seeking by 0 from the current position just reports where the system handle stands. It has run
  // ahead to 256 while the user has taken 10 bytes, so Tell cannot simply pass on the handle's
  // position.
  EXPECT_EQ(Qor::OS::SeekFile(file.GetHandle(), 0, 1), 256);  // one cache fill
  EXPECT_EQ(file.Seek(0, 0, 1), 10);
  // A relative seek counts from the user's position: 10 + 4 = 14, not 256 + 4.
  EXPECT_NE(file.SeekTo(4, 1), 0);
  EXPECT_EQ(file.Tell(), 14u);
  EXPECT_EQ(file.ReadU8(), content[14]);
}

TEST_F(FileStreamTest, MixedReadSizesDeliverTheFileInOrder) {
  FileStream file(Path("data.bin").c_str(), Qor::OS::OpenRead);
  Bytes got;
  // 1 and 255 end exactly on the edge of a cache fill, and 300 is larger than one. The sizes add
  // up to 915, so the 250 read gets the last 141 bytes and the two after it get none.
  for (std::uint32_t size : {1u, 255u, 3u, 300u, 250u, 6u, 100u}) {
    Bytes part(size);
    std::uint32_t n = file.ReadBlock(part.data(), size);
    // Only the n bytes reported are kept; the rest of part is zero padding.
    got.insert(got.end(), part.begin(), part.begin() + n);
  }
  EXPECT_EQ(got, content);
  EXPECT_TRUE(file.IsEof());
  EXPECT_EQ(file.Tell(), 700u);
}

TEST_F(FileStreamTest, ReadAtTheEndGivesZeroAndTheEndFlag) {
  FileStream file(Path("data.bin").c_str(), Qor::OS::OpenReadShared);
  ASSERT_NE(file.SeekTo(698, 0), 0);
  // Two bytes remain at 698. The cut value reads as 0, yet those bytes are consumed and the
  // position moves to 700.
  EXPECT_EQ(file.ReadU32(), 0u);
  EXPECT_TRUE(file.IsEof());
  EXPECT_EQ(file.Tell(), 700u);
  EXPECT_EQ(file.ReadU8(), 0);
  EXPECT_TRUE(file.IsEof());
}

TEST_F(FileStreamTest, WriteAfterCachedReadsLandsAtTheUsersPosition) {
  {
    FileStream file(Path("data.bin").c_str(), Qor::OS::OpenReadWrite);
    ASSERT_TRUE(file.IsOpen());
    // These reads leave the handle at the end of a cache fill, so the write has to go back to
    // position 10 first, and the next read must continue at 12.
    for (int i = 0; i < 10; ++i) file.ReadU8();
    EXPECT_EQ(file.WriteU16(0xBEEF), 2u);
    EXPECT_EQ(file.Tell(), 12u);
    EXPECT_EQ(file.ReadU8(), content[12]);
  }
  Bytes expected = content;
  expected[10] = 0xEF;
  expected[11] = 0xBE;
  EXPECT_EQ(ReadAll(Path("data.bin")), expected);
}

TEST_F(FileStreamTest, SeekFromTheEndAddsTheOffsetUnlikeTheMemoryStream) {
  FileStream file(Path("data.bin").c_str(), Qor::OS::OpenRead);
  // Origin 2 adds the offset here, 700 - 2 = 698; the memory stream below subtracts it and needs
  // +2 for the same place.
  EXPECT_NE(file.SeekTo(-2, 2), 0);
  EXPECT_EQ(file.Tell(), 698u);
  EXPECT_EQ(file.ReadU8(), content[698]);

  Qor::MemoryStream memory;
  memory.OpenMemory(content.data(), static_cast<std::uint32_t>(content.size()), 1);
  EXPECT_EQ(memory.SeekTo(2, 2), 698);
  EXPECT_EQ(memory.ReadU8(), content[698]);

  // 700 - 800 lies before the start, and 699 + INT64_MAX overflows. Both give 0 and leave the
  // position at 699.
  EXPECT_EQ(file.SeekTo(-800, 2), 0);
  EXPECT_EQ(file.SeekTo(INT64_MAX, 1), 0);
  EXPECT_EQ(file.Tell(), 699u);
}

TEST_F(FileStreamTest, ModesDecideWhatIsAllowed) {
  FileStream readOnly(Path("data.bin").c_str(), Qor::OS::OpenRead);
  EXPECT_EQ(readOnly.WriteU8(1), 0u);

  FileStream writeOnly(Path("new.bin").c_str(), Qor::OS::OpenWrite);
  ASSERT_TRUE(writeOnly.IsOpen());
  EXPECT_EQ(writeOnly.ReadU8(), 0);
  EXPECT_TRUE(writeOnly.IsEof());
  // A 4-byte length and two characters make 6 bytes, which is where the append below starts.
  EXPECT_EQ(writeOnly.WriteString("ab"), 6u);
  EXPECT_TRUE(writeOnly.Flush());
  writeOnly.Close();

  FileStream append(Path("new.bin").c_str(), Qor::OS::OpenAppend);
  ASSERT_TRUE(append.IsOpen());
  EXPECT_EQ(append.GetMode(), 4);  // the number that the stream interface carries
  EXPECT_EQ(append.Tell(), 6u);
  append.WriteU8('c');
  append.Close();
  EXPECT_EQ(ReadAll(Path("new.bin")), (Bytes{2, 0, 0, 0, 'a', 'b', 'c'}));

  FileStream missing;
  EXPECT_FALSE(missing.Open(Path("missing.bin"), Qor::OS::OpenRead));
  EXPECT_FALSE(missing.Open(Path("missing.bin"), Qor::OS::OpenReadWrite));
  // data.bin exists, so the mode numbers 0 and 6 are what gets refused.
  EXPECT_FALSE(missing.Open(Path("data.bin"), 0));
  EXPECT_FALSE(missing.Open(Path("data.bin"), 6));
  EXPECT_FALSE(missing.IsOpen());
}

TEST_F(FileStreamTest, ClosedStreamAnswersWithFailureValues) {
  FileStream file;
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Tell(), ~std::uint64_t(0));
  EXPECT_EQ(file.GetSize(), 0xFFFFFFFFu);
  EXPECT_EQ(file.SeekTo(0, 0), -1);
  EXPECT_FALSE(file.Flush());
  EXPECT_EQ(file.WriteU8(1), 0u);
  EXPECT_EQ(file.ReadU8(), 0);
  EXPECT_TRUE(file.IsEof());

  ASSERT_TRUE(file.Open(Path("data.bin"), Qor::OS::OpenRead));
  // An open stream refuses a second Open, even for the same file; Close has to come first.
  EXPECT_FALSE(file.Open(Path("data.bin"), Qor::OS::OpenRead));
  file.ReadU8();
  file.Close();
  EXPECT_EQ(file.GetMode(), 0);
  // Reopening must start at byte 0, with no position or cached data kept from before.
  ASSERT_TRUE(file.Open(Path("data.bin").c_str(), Qor::OS::OpenRead));
  EXPECT_EQ(file.Tell(), 0u);
  EXPECT_EQ(file.ReadU8(), content[0]);
}

TEST_F(FileStreamTest, PathsAreUtf8) {
  // A hex escape runs on for as long as hex digits follow; the p and the dot are none, so they end
  // the escapes before them.
  std::string name = "\xc3\xa4pfel-\xe6\x96\x87.bin";
  WriteFile(Path(name), {1, 2, 3});
  EXPECT_TRUE(Qor::OS::FileExists(Path(name)));
  EXPECT_EQ(ReadAll(Path(name)), (Bytes{1, 2, 3}));
}

}  // namespace
