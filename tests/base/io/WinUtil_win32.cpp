/*
 * Creates a chain of folders longer than 260 characters with CreateSubDir and confirms each level
 * through the Windows API. Setup only computes the paths, the test creates the folders, and
 * teardown removes them.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/io/WinUtil.h"

namespace {

constexpr std::size_t kClassicPathLimit = 260;

bool IsDirectory(const std::u16string& longPath) {
  DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t*>(longPath.c_str()));
  // INVALID_FILE_ATTRIBUTES has all bits set, so without the first comparison a path that does not
  // exist would pass as a directory.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A per-user folder deeper than the classic path limit, removed again from the bottom up.
class DeepFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string path = std::filesystem::temp_directory_path().u8string() + "vq_deep_" +
                       std::to_string(GetCurrentProcessId());
    levels_.push_back(path);
    // Ends with the first path above 300 bytes. The length is counted in UTF-8 bytes, which can
    // exceed the UTF-16 length, hence the margin of 40.
    while (path.size() <= kClassicPathLimit + 40) {
      path += "\\level_" + std::to_string(levels_.size());
      levels_.push_back(path);
    }
  }
  void TearDown() override {
    // RemoveDirectoryW removes only empty folders, so the deepest must go first. Results are
    // ignored because a failed test may not have created every level.
    for (auto it = levels_.rbegin(); it != levels_.rend(); ++it)
      RemoveDirectoryW(reinterpret_cast<const wchar_t*>(Qor::Win::Util::ToLongPath(*it).c_str()));
  }
  const std::string& Deepest() const { return levels_.back(); }

  std::vector<std::string> levels_;
};

TEST_F(DeepFolder, CreateSubDirMakesFoldersPastTheClassicLimit) {
  ASSERT_GT(Deepest().size(), kClassicPathLimit);
  ASSERT_TRUE(Qor::Win::Util::CreateSubDir(Deepest() + "\\", "\\/"));
  for (const std::string& level : levels_) EXPECT_TRUE(IsDirectory(Qor::Win::Util::ToLongPath(level))) << level;
  EXPECT_TRUE(Qor::Win::Util::DirectoryExists(Deepest()));
  // Once there, the same call finds every folder and succeeds again.
  EXPECT_TRUE(Qor::Win::Util::CreateSubDir(Deepest(), "\\/"));
}

}  // namespace
