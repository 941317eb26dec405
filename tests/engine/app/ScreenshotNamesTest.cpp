// The names F3 gives its screenshots, in a folder that may hold those of earlier runs.
#include "engine/app/ScreenshotNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ScreenshotNames : ::testing::Test {
  fs::path folder = fs::temp_directory_path() / "vq-screenshot-names";
  void SetUp() override {
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  // The folder as the program folder is given: ending in its separator.
  std::string Folder() const { return folder.string() + "/"; }
  // The numbers of `presses` presses of F3 in one run, each shot written before the next.
  std::vector<int> Run(int presses) const {
    std::vector<int> numbers;
    int last = 0;
    for (int press = 0; press < presses; ++press) {
      last = Korvo::NextFreeScreenshotNumber(Folder(), last);
      numbers.push_back(last);
      std::ofstream(folder / Korvo::ScreenshotName(last)) << "shot";
    }
    return numbers;
  }
};

TEST_F(ScreenshotNames, NamesCarryTheNumberAndNoFolder) {
  EXPECT_EQ(Korvo::ScreenshotName(1), "shot1.tga");
  EXPECT_EQ(Korvo::ScreenshotName(12), "shot12.tga");
}

// A fresh folder numbers from 1; the next run goes on after the shots already there, and
// a gap left by a removed shot is filled without touching the later ones.
TEST_F(ScreenshotNames, ARunTakesTheNumbersThatHaveNoFileYet) {
  EXPECT_EQ(Run(2), (std::vector<int>{1, 2}));
  EXPECT_EQ(Run(2), (std::vector<int>{3, 4}));
  fs::remove(folder / "shot2.tga");
  EXPECT_EQ(Run(2), (std::vector<int>{2, 5}));
  // Only the screenshot's own name counts.
  std::ofstream(folder / "shot6.png") << "other";
  EXPECT_EQ(Run(1), (std::vector<int>{6}));
}

}  // namespace
