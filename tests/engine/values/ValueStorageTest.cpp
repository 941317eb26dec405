/*
 * Tests how the user and data folders are set and how file names are joined to them. InitFolders
 * comes first each time, since the path getters build on the folders it sets. The joining tests
 * compare strings, while the fixture's tests look at real folders below a temporary root that is
 * removed again after each test.
 */
#include "engine/values/ValueStorage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/os/OS.h"

namespace {

namespace fs = std::filesystem;
using Qor::Gamebase::ValueStorage;

// The separator put between a folder and a file name: the platform's own.
#ifdef _WIN32
constexpr char kJoint = '\\';
#else
constexpr char kJoint = '/';
#endif

struct JoinCase {
  const char* folder;
  const char* file;
  const char* path;  // '|' stands for the separator put in
};

// Lets one table serve both platforms: "C:\a|" becomes "C:\a/" where kJoint is '/'. Separators
// written out in a row stay untouched, because a folder that already ends in either kind of slash
// keeps its own.
std::string Joined(std::string path) {
  for (char& c : path)
    if (c == '|') c = kJoint;
  return path;
}

TEST(ValueStorage, JoinsFileNamesToBothFoldersWithOneSeparator) {
  const JoinCase cases[] = {
      {"C:\\Users\\x\\AppData", "korvo.cfg", "C:\\Users\\x\\AppData|korvo.cfg"},
      {"C:\\Users\\x\\AppData\\", "korvo.cfg", "C:\\Users\\x\\AppData\\korvo.cfg"},
      {"/home/x/data/", "korvo.cfg", "/home/x/data/korvo.cfg"},
      {"C:\\a", "\\korvo.cfg", "C:\\a|korvo.cfg"},
      {"C:\\a", "/korvo.cfg", "C:\\a|korvo.cfg"},
      {"C:\\a", "", "C:\\a|"},
  };
  for (const JoinCase& c : cases) {
    ValueStorage storage;
    // An empty sub-folder makes the user folder the application-data folder itself.
    ASSERT_TRUE(storage.InitFolders(c.folder, c.folder, ""));
    EXPECT_EQ(storage.UserFolder(), c.folder);
    EXPECT_EQ(storage.GetUserPath(c.file), Joined(c.path)) << c.folder << " + " << c.file;
    EXPECT_EQ(storage.GetDataPath(c.file), Joined(c.path)) << c.folder << " + " << c.file;
  }
}

TEST(ValueStorage, DataFolderEndsInASeparator) {
  ValueStorage storage;
  ASSERT_TRUE(storage.InitFolders("", "D:\\game", ""));
  EXPECT_EQ(storage.DataFolder(), Joined("D:\\game|"));
}

class ValueStorageFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture's address keeps fixtures alive at the same time in one process apart. It can
    // recur in a later run, so leftovers are removed before the folder is created.
    root_ = fs::temp_directory_path() /
            ("vq_valuestorage_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string Root() const { return root_.string(); }

  fs::path root_;
};

TEST_F(ValueStorageFolders, CreatesEveryMissingLevelOfTheUserFolder) {
  ValueStorage storage;
  ASSERT_TRUE(storage.InitFolders(Root(), "", "Qor Games/VQ Skywarden"));
  EXPECT_TRUE(fs::is_directory(root_ / "Qor Games" / "VQ Skywarden"));
  EXPECT_TRUE(fs::is_directory(storage.UserFolder()));
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // check below.
  std::ofstream(storage.GetUserPath("korvo.cfg")) << "x";
  EXPECT_TRUE(fs::exists(root_ / "Qor Games" / "VQ Skywarden" / "korvo.cfg"));
}

TEST_F(ValueStorageFolders, FailsWhenAFileStandsInTheWay) {
  std::ofstream((root_ / "Qor Games").string()) << "not a folder";
  ValueStorage storage;
  EXPECT_FALSE(storage.InitFolders(Root(), "", "Qor Games/VQ Skywarden"));
}

// The user's own application-data folder: the "AppData" shell folder on Windows, the
// data home elsewhere (pointed into the test's folder here).
TEST_F(ValueStorageFolders, PutsTheProductFolderIntoTheUsersDataFolder) {
#ifdef _WIN32
  const std::string subFolder = "Qor Games\\VQ Skywarden Test";
#else
  const std::string subFolder = "Qor Games/VQ Skywarden";
  const char* previous = std::getenv("XDG_DATA_HOME");
  const bool hadDataHome = previous != nullptr;
  // Copied before setenv, which may invalidate the pointer from getenv.
  const std::string saved = hadDataHome ? previous : "";
  ASSERT_EQ(setenv("XDG_DATA_HOME", Root().c_str(), 1), 0);
#endif
  std::string appData = Qor::OS::UserDataFolder();
  ASSERT_FALSE(appData.empty());
  ValueStorage storage;
  ASSERT_TRUE(storage.InitFolders(subFolder));
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(storage.UserFolder().rfind(appData, 0), 0u) << storage.UserFolder();
  EXPECT_TRUE(fs::is_directory(fs::u8path(storage.UserFolder())));
  EXPECT_FALSE(storage.DataFolder().empty());
#ifdef _WIN32
  // Here the folder lies in the user's real data folder, outside root_, so TearDown wouldn't
  // remove it.
  fs::remove_all(fs::u8path(storage.UserFolder()));
#else
  if (hadDataHome) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
#endif
}

}  // namespace
