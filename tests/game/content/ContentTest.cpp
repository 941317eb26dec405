/*
 * Checks the built asset project against the names, tables, pictures and sounds that the game asks
 * for. Before each test the fixture loads the project into the loader that GetAssetLoader returns,
 * lets the builder load the assets and text tables from the same folder, and registers the image
 * codecs. The tests then look assets up by type and name, follow the references from one asset to
 * the next, and decode pictures where the pixels themselves matter. The loader is reached through
 * a global function, so the static helpers work only once SetUp has run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/data/Database.h"
#include "base/graphic/ImageFormatManager.h"
#include "base/graphic/codecs/StandardCodecs.h"
#include "base/io/Path.h"
#include "base/text/NumberText.h"
#include "engine/assets/AssetBuilder.h"
#include "engine/assets/KAsset.h"
#include "engine/assets/KAssetLoader.h"
#include "tests/game/content/ContentFolder.h"

// The generated content as the build wrote it: into the program folder on Windows (where
// the tests run too), into the folder the build names on the host.
namespace {

using namespace Korvo::Asset;
using Qor::Graphic::ImageData;

// Every kind of unit the world spawns and every key it reads from their tables.
const char* const UnitTypes[] = {"Cannon",  "City",          "Cannon.Destroyed", "City.Destroyed",
                                 "Missile", "PlayerMissile", "Explosion",        "HurtingExplosion"};
// A unit table carries both Image and Animation, although just one of them is filled; the other
// key is present with an empty value.
const char* const UnitKeys[] = {"Image", "Animation", "H", "W", "Y", "X", "LifeTime"};
// Sections the game draws by name.
const char* const GameSections[] = {"City", "Cannon", "City.Destroyed", "Cannon.Destroyed", "Player.Missile", "Cursor"};
const char* const Sounds[] = {"Sirene",           "Missile.Impact", "Blong",       "Button",
                              "Missile.Launch.1", "Missile.Launch.2", "Explosion.1", "Explosion.2"};

class Content : public ::testing::Test {
 protected:
  // The ASSERT macros end SetUp at the first failure, and GoogleTest then skips the test body but
  // still runs TearDown. ReleaseAssets must therefore cope with assets that were never loaded.
  void SetUp() override {
    folder = ContentFolder();
    ASSERT_TRUE(GetAssetLoader()->LoadProject((folder + "VQ Skywarden.assetproject").c_str())) << folder;
    ASSERT_TRUE(builder.LoadAssets(&texts, AssetBuilder::Folders{folder, folder}));
    Qor::Graphic::RegisterStandardCodecs(images);
  }
  void TearDown() override { builder.ReleaseAssets(); }

  // The index of the asset of that type and name; -1 when there is none.
  static std::int32_t IndexOf(std::int32_t type, const std::string& name) {
    // A linear search by exact name; with duplicate names the first one wins.
    for (std::int32_t i = 0; i < GetAssetLoader()->Count(type); ++i)
      if (name == GetAssetLoader()->Attribute(type, i, "Name")) return i;
    return -1;
  }
  static std::string Attribute(std::int32_t type, const std::string& name, const char* attribute) {
    // A missing asset and an empty attribute both give an empty string, so tests that must tell
    // them apart check IndexOf first.
    const std::int32_t index = IndexOf(type, name);
    return index < 0 ? std::string() : GetAssetLoader()->Attribute(type, index, attribute);
  }
  std::unique_ptr<ImageData> LoadImage(const std::string& file) {
    // The caller owns the decoded image. The path is plain concatenation, which needs the folder
    // to end in a separator.
    return std::unique_ptr<ImageData>(images.LoadImage((folder + file).c_str()));
  }
  // The font's letter widths as the renderer measures a square-cell image of 16 rows:
  // lit columns of each 16 by 16 cell; the space as wide as the "I".
  static std::vector<int> LetterWidths(const ImageData& image) {
    // The cell of a code lies in column code % 16 and row code / 16: 'A' is 65, so its pixels
    // start at (16, 64). The 256 cells together cover 256 by 256 pixels.
    std::vector<int> widths(256, 0);
    for (int code = 0; code < 256; ++code) {
      // Both bounds start outside the cell, so an unlit cell leaves right below left and gets the
      // fallback width of 8. A letter lit from column 3 to column 12 gets 12 - 3 + 1 = 10.
      int left = 16, right = -1;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          if (image.GetPixel(16 * (code % 16) + x, 16 * (code / 16) + y) != 0) {
            left = std::min(left, x);
            right = std::max(right, x);
          }
      widths[code] = right < left ? 8 : right - left + 1;
    }
    // This has to follow the loop, which measures the "I" and would otherwise overwrite the space
    // with its own cell's result.
    widths[' '] = widths['I'];
    return widths;
  }
  static int TextWidth(const std::vector<int>& widths, const std::string& text) {
    int width = 0;
    // Each letter is followed by a gap of 2 pixels, and the last gap is taken off again: widths 5
    // and 7 give 5 + 2 + 7 + 2 - 2 = 14. The loop variable is unsigned because a negative char
    // would index before the table.
    for (unsigned char c : text) width += widths[c] + 2;
    return text.empty() ? 0 : width - 2;
  }

  std::string folder;
  AssetBuilder builder;
  Qor::Database::Database texts;
  Qor::Graphic::ImageFormatManager images;
};

TEST_F(Content, EveryUnitTableHasEveryKeyAndNamesWhatExists) {
  for (const char* type : UnitTypes) {
    const std::string table = std::string("Unit.") + type;
    // The cast gives null both when there is no such table and when the asset found is of another
    // class.
    auto* values = dynamic_cast<KAssetValueList*>(GetAssetLoader()->Find(AssetParameterTable, table.c_str()));
    ASSERT_NE(values, nullptr) << table;
    for (const char* key : UnitKeys) EXPECT_EQ(values->values.count(key), 1u) << table << " " << key;
    const std::string image = values->Get("Image");
    const std::string animation = values->Get("Animation");
    // Comparing the two empty() results demands that exactly one name is given; both filled fails
    // just like both empty.
    EXPECT_NE(image.empty(), animation.empty()) << table << ": an image or an animation";
    if (!image.empty()) {
      EXPECT_GE(IndexOf(AssetImageSection, image), 0) << table << " " << image;
    }
    if (!animation.empty()) {
      auto* object = dynamic_cast<KAssetAnimation*>(GetAssetLoader()->Find(AssetAnimation, animation.c_str()));
      ASSERT_NE(object, nullptr) << table << " " << animation;
      ASSERT_FALSE(object->animation.frames.empty());
      for (const auto& frame : object->animation.frames)
        EXPECT_GE(IndexOf(AssetImageSection, frame.section), 0) << animation << " " << frame.section;
    }
  }
}

TEST_F(Content, GroundTargetsCatchFastMissilesButNotTheirNeighbours) {
  for (const char* type : {"Unit.City", "Unit.Cannon"}) {
    const auto Number = [&](const char* key) {
      return static_cast<int>(Qor::StringToNumber(AssetBuilder::ParameterList(type, key)));
    };
    // Cities and cannons stand on row 530, 81 pixels apart; missiles are seen from 550 on.
    EXPECT_LT(Number("W"), 81) << type;
    // The box must reach at least 20 pixels to either side of the unit, so with the limit above
    // its width lies between 40 and 80.
    EXPECT_LE(Number("X"), -20) << type;
    EXPECT_GE(Number("X") + Number("W"), 20) << type;
    // With the unit on row 530, Y may be at most 20 and Y + H must be at least 45, so the box
    // spans rows 550 to 575.
    EXPECT_LE(530 + Number("Y"), 550) << type;
    EXPECT_GE(530 + Number("Y") + Number("H"), 575) << type;
  }
  EXPECT_GT(Qor::StringToNumber(AssetBuilder::ParameterList("Unit.Missile", "W")), 0);
}

TEST_F(Content, EverySectionLiesInsideItsImageWithHardAlpha) {
  for (const char* name : GameSections) EXPECT_GE(IndexOf(AssetImageSection, name), 0) << name;
  // Without any section the loop below would pass without checking anything.
  ASSERT_GT(GetAssetLoader()->Count(AssetImageSection), 0);
  for (std::int32_t i = 0; i < GetAssetLoader()->Count(AssetImageSection); ++i) {
    const std::string name = GetAssetLoader()->Attribute(AssetImageSection, i, "Name");
    // Two lookups: the section names an image asset, and that asset names the file.
    const std::string file = Attribute(AssetImage, GetAssetLoader()->Attribute(AssetImageSection, i, "Image"), "File");
    auto image = LoadImage(file);
    ASSERT_NE(image, nullptr) << name << " " << file;
    const auto Number = [&](const char* key) {
      return static_cast<int>(Qor::StringToNumber(GetAssetLoader()->Attribute(AssetImageSection, i, key)));
    };
    const int x = Number("X"), y = Number("Y"), w = Number("W"), h = Number("H");
    EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= image->Width() && y + h <= image->Height())
        << name << " " << x << "," << y << " " << w << "x" << h;
    int opaque = 0;
    // The bounds check above does not stop the test, so the loops are cut off at the image's right
    // and lower edges.
    for (int py = y; py < std::min(y + h, image->Height()); ++py)
      for (int px = x; px < std::min(x + w, image->Width()); ++px) {
        // Alpha is the top byte of the pixel: 0xFF102030 >> 24 is 255.
        const std::uint32_t alpha = image->GetPixel(px, py) >> 24;
        EXPECT_TRUE(alpha == 0 || alpha == 255) << name << " " << px << "," << py;
        if (alpha == 255) ++opaque;
      }
    EXPECT_GT(opaque, 0) << name << " is empty";
  }
}

TEST_F(Content, FontsAreSquareCellImagesWhoseLettersFitTheLongestLines) {
  for (const char* font : {"GUI", "GUI.Default"}) {
    ASSERT_GE(IndexOf(AssetFont, font), 0) << font;
    // Either of the two bits in 0x30 is enough.
    EXPECT_NE(Qor::StringToInt(Attribute(AssetFont, font, "LoadFlags"), 16) & 0x30, 0) << font;
    auto image = LoadImage(Attribute(AssetFont, font, "File"));
    ASSERT_NE(image, nullptr) << font;
    EXPECT_EQ(image->Width(), 256);
    EXPECT_EQ(image->Height(), 256);
    const std::vector<int> widths = LetterWidths(*image);
    for (int code = 33; code < 127; ++code) EXPECT_LT(widths[code], 16) << code;
    // The bonus lines at scale 2: the label from 200 stays left of the count at 500,
    // which stays on the screen; the title at 4 times its width fits the screen.
    EXPECT_LT(200 + 2 * TextWidth(widths, "UNUSED MISSILES:"), 500);
    // At scale 2 the count may be at most (800 - 500) / 2 = 150 pixels wide; the title below may
    // be at most 800 / 4 = 200.
    EXPECT_LE(500 + 2 * TextWidth(widths, "30 x 10 = 300 "), 800);
    EXPECT_LE(4 * TextWidth(widths, "Veloquent Skywarden"), 800);
    // The space takes the width of the "I", which has serifs to be wide enough.
    EXPECT_GE(widths['I'], 3);
  }
}

TEST_F(Content, TheGuiTextTableHasEveryRow) {
  Qor::Database::Table* table = texts.GetTable("GUI");
  ASSERT_NE(table, nullptr);
  for (int row = 0; row <= 12; ++row) {
    EXPECT_TRUE(table->Has(row)) << row;
    EXPECT_FALSE(table->Get(row, 0).empty()) << row;
  }
  // The bracketed keys are placeholders that the menu replaces by current values, so these two
  // rows must contain them literally.
  EXPECT_NE(table->Get(7, 0).find("[FX.Volume]"), std::string::npos);
  EXPECT_NE(table->Get(8, 0).find("[Music.Volume]"), std::string::npos);
}

TEST_F(Content, TheGuiGroupNamesItsTableAndFontAndHasAChild) {
  Qor::Strings::XMLElement* group = GetAssetLoader()->Element(AssetGUIComponent, -1);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetAttribute("TextTable"), "GUI");
  EXPECT_EQ(group->GetAttribute("Font"), "GUI");
  EXPECT_GE(GetAssetLoader()->Count(AssetGUIComponent), 1);
  EXPECT_NE(texts.GetTable(group->GetAttribute("TextTable")), nullptr);
}

TEST_F(Content, EverySoundIsThereWithItsFile) {
  for (const char* sound : Sounds) {
    ASSERT_GE(IndexOf(AssetSound, sound), 0) << sound;
    const std::string file = Attribute(AssetSound, sound, "File");
    // An empty name would leave just the folder as the path, and the existence check below would
    // pass for it.
    ASSERT_FALSE(file.empty()) << sound;
    // u8path reads the name as UTF-8 whatever the platform's narrow encoding is.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(folder + file))) << sound << " " << file;
  }
}

}  // namespace
