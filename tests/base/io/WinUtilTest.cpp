/*
 * Checks the folder and path helpers of Qor::Win::Util, the former on the real file system and the
 * latter on fixed strings. The fixture gives each folder test an empty root, Under builds native
 * paths beneath it, and Tree lists what exists afterwards. Comparing the full tree also catches
 * folders that should not have been made.
 */
#include "base/io/WinUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// A fresh, empty folder for each test, removed afterwards.
class WinUtilFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("vq_winutil_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    // The name comes from the fixture's address, which can recur in a later run, so leftovers of
    // an aborted run are cleared before use.
    fs::remove_all(root_);
    fs::create_directories(root_);
    base_ = root_.string();
  }
  void TearDown() override { fs::remove_all(root_); }

  std::set<std::string> Tree() const {
    std::set<std::string> found;
    // Paths relative to the root with forward slashes let the same expected set, such as "x/y",
    // hold on every platform.
    for (const auto& entry : fs::recursive_directory_iterator(root_))
      found.insert(fs::relative(entry.path(), root_).generic_string());
    return found;
  }
  std::string Under(const std::string& relative) const { return base_ + sep_ + relative; }

  fs::path root_;
  std::string base_;
  const char sep_ = static_cast<char>(fs::path::preferred_separator);
};

TEST_F(WinUtilFolders, CreateSubDirMakesEachFolderOnce) {
  std::string s(1, sep_);
  // The doubled separator and the one at the end must not produce folders with empty names.
  ASSERT_TRUE(Qor::Win::Util::CreateSubDir(Under("x" + s + s + "y" + s), "\\/"));
  EXPECT_EQ(Tree(), (std::set<std::string>{"x", "x/y"}));
  // Running it again changes nothing; a trailing quote is no part of the name.
  ASSERT_TRUE(Qor::Win::Util::CreateSubDir(Under("x" + s + "y"), "\\/"));
  ASSERT_TRUE(Qor::Win::Util::CreateSubDir(Under("q\""), "\\/"));
  EXPECT_EQ(Tree(), (std::set<std::string>{"x", "x/y", "q"}));
  EXPECT_TRUE(Qor::Win::Util::DirectoryExists(Under("x")));
}

TEST_F(WinUtilFolders, CreateSubDirStopsAtAFileInTheWay) {
  std::ofstream(Under("file")) << "x";
  EXPECT_FALSE(Qor::Win::Util::DirectoryExists(Under("file")));
  EXPECT_FALSE(Qor::Win::Util::DirectoryExists(Under("missing")));
  std::string s(1, sep_);
  EXPECT_FALSE(Qor::Win::Util::CreateSubDir(Under("file" + s + "sub"), "\\/"));
  EXPECT_EQ(Tree(), (std::set<std::string>{"file"}));
}

TEST(WinUtil, ToLongPath) {
  // Windows does not normalise paths that begin with \\?\, so forward slashes and "." parts have
  // to be resolved beforehand.
  EXPECT_EQ(Qor::Win::Util::ToLongPath("C:/a/./b"), u"\\\\?\\C:\\a\\b");
  // A run of mixed separators shrinks to one, and a run at the end keeps one.
  EXPECT_EQ(Qor::Win::Util::ToLongPath("C:\\a\\\\/b\\\\"), u"\\\\?\\C:\\a\\b\\");
  EXPECT_EQ(Qor::Win::Util::ToLongPath("C:\\a\\.\\b\\\xC3\xA4"), u"\\\\?\\C:\\a\\b\\\u00E4");
  EXPECT_EQ(Qor::Win::Util::ReplaceAll("a/b", "/", "\\"), "a\\b");
}

}  // namespace
