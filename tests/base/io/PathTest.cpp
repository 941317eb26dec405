/*
 * Checks the joining and splitting of paths, the program's folder and a failed registry read.
 * Separators are passed in as a set of characters, so the same functions handle both slashes.
 * ProgramFolderOf is tried on fixed strings, whereas AppPath is compared with ProgramFolder, which
 * depends on where the test program lies.
 */
#include "base/io/Path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Path, PathAppendPutsOneSeparatorBetween) {
  EXPECT_EQ(Qor::PathAppend("C:\\a", "\\b", "\\/"), "C:\\a\\b");
  EXPECT_EQ(Qor::PathAppend("C:\\a\\", "b", "\\/"), "C:\\a\\b");
  // The left side's separator wins and the right side's is dropped.
  EXPECT_EQ(Qor::PathAppend("C:\\a/", "/b", "\\/"), "C:\\a/b");
  // An empty left side gets no separator, so the result stays relative; an empty right side still
  // does.
  EXPECT_EQ(Qor::PathAppend("", "\\b", "\\/"), "b");
  EXPECT_EQ(Qor::PathAppend("a", "", "/"), "a/");
  EXPECT_EQ(Qor::PathAppend("a", "b", ""), "ab");
}

TEST(Path, PathDirectory) {
  EXPECT_EQ(Qor::PathDirectory("C:\\game\\x.exe", "\\/"), "C:\\game");
  EXPECT_EQ(Qor::PathDirectory("a/b\\c", "\\/"), "a/b");
  EXPECT_EQ(Qor::PathDirectory("x.exe", "\\/"), "");
}

TEST(Path, ProgramFolderLeavesOutBuildFolders) {
  // Release is taken off the end first, then Debug, each once and in any letter case. So
  // Debug\Release goes entirely, while Release\Debug keeps Release. A separator must stand before
  // the name, so "Release\x.exe" keeps its folder.
  struct Case {
    const char* file;
    const char* folder;
  } cases[] = {
      {"D:\\game\\x.exe", "D:\\game\\"},
      {"D:\\game\\Release\\x.exe", "D:\\game\\"},
      {"D:\\game\\debug\\x.exe", "D:\\game\\"},
      {"D:\\game\\RELEASE\\x.exe", "D:\\game\\"},
      {"D:\\game\\Debug\\Release\\x.exe", "D:\\game\\"},
      {"D:\\game\\Release\\Debug\\x.exe", "D:\\game\\Release\\"},
      {"D:\\game\\Debug\\Debug\\x.exe", "D:\\game\\Debug\\"},
      // Only a folder with exactly that name is a build folder.
      {"D:\\game\\PreRelease\\x.exe", "D:\\game\\PreRelease\\"},
      {"D:\\game\\NoDebug\\x.exe", "D:\\game\\NoDebug\\"},
      {"D:\\game\\Releases\\x.exe", "D:\\game\\Releases\\"},
      {"/opt/game/Release/x", "/opt/game/"},
      {"Release\\x.exe", "Release\\"},
      {"\\Debug\\x.exe", "\\"},
      {"x.exe", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Qor::ProgramFolderOf(c.file), c.folder) << c.file;
}

TEST(Path, AppPathNamesAFileBesideTheProgram) {
  const std::string& folder = Qor::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  // The folder ends in a separator, so file names are attached directly.
  EXPECT_NE(std::string("\\/").find(folder.back()), std::string::npos);
  EXPECT_EQ(Qor::AppPath("shot%d.tga", 3), folder + "shot3.tga");
  EXPECT_EQ(Qor::AppPath("\\log.txt"), folder + "log.txt");
  // The formatted name is cut to 2999 characters.
  std::string longName(4000, 'n');
  EXPECT_EQ(Qor::AppPath("%s", longName.c_str()), folder + std::string(2999, 'n'));
}

TEST(Path, RegistryReadOfAMissingValueFails) {
  // The stale text shows that a failed read empties the output.
  std::string out = "stale";
  EXPECT_FALSE(Qor::RegistryReadString(Qor::OS::RegistryRoot::CurrentUser, "Software\\NoSuchVendor\\NoSuchKey",
                                       "Value", out));
  EXPECT_EQ(out, "");
}

}  // namespace
