/*
 * Checks the way from a project XML text to usable assets. KAssetLoader indexes the elements by
 * type and name, AssetBuilder creates the program's objects and hangs them into that index, and
 * FrameAssets looks them up by name. The loader tests use the index alone; the AssetProject
 * fixture writes a project into a temporary folder, registers a fake image loader and builds
 * everything. Image and section objects are deleted by the fixture and the rest by the builder, so
 * the fixture's release has to come before the builder's.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/data/Database.h"
#include "base/data/SimpleTable.h"
#include "base/graphic/ImageFormatManager.h"
#include "base/io/FileStream.h"
#include "base/services/Environment.h"
#include "base/services/ServiceNames.h"
#include "engine/assets/AssetBuilder.h"
#include "engine/assets/FrameAssets.h"
#include "engine/assets/KAssetLoader.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace Korvo;
using namespace Korvo::Asset;
using Qor::Graphic::ImageData;
using Qor::Graphic::ImageFormat;

// Many entries are wrong on purpose: a Curve among the splines, a Length of "fast", an image
// without a file, a group of unknown type and two sections named "Dup". Image groups occur three
// times, the last one empty. The tests rely on the resulting counts, five images and six sections,
// and on the name order, so a new entry can shift indices they check.
constexpr const char* Project = R"(<?xml version="1.0"?>
<AssetProject>
  <AssetGroup Type="Textbase"><Text Name="Texts" File="texts.db"/></AssetGroup>
  <AssetGroup Type="Spline">
    <Spline Name="Path"><Point X="10" Y="0" ControlX1="0" ControlY1="0"/></Spline>
    <Curve Name="Wrong"><Point X="1"/></Curve>
  </AssetGroup>
  <AssetGroup Type="Script"><Script Name="Intro" File="intro.lua"/></AssetGroup>
  <AssetGroup Type="Layered Map"><Map Name="Level1" DataFile="level1.map"/></AssetGroup>
  <AssetGroup Type="Animation">
    <Anim Name="Blink"><Frame Section="Ship.Nose" Length="100"/><Frame Section="Off" Length="200"/></Anim>
    <Anim Name="Bad"><Frame Section="On" Length="fast"/></Anim>
  </AssetGroup>
  <AssetGroup Type="Image" Note="first">
    <Image Name="Ship" File="ship.bmp" AsImage="1"/>
    <Image Name="Gpu" File="ship.bmp"/>
    <Image Name="Lost" File="missing.bmp" AsImage="1"/>
    <Image Name="True" File="ship.bmp" AsImage="true"/>
  </AssetGroup>
  <AssetGroup Type="ImageSection">
    <Section Name="Ship.Nose" Image="Ship" X="1" Y="1" W="2" H="2"/>
    <Section Name="Ship.Wide" Image="Ship" X="2" Y="0" W="100" H="100"/>
    <Section Name="Ship.Far" Image="Ship" X="50" Y="0" W="2" H="1"/>
    <Section Name="Ship.Empty" Image="Ship" X="1" Y="1" W="0" H="2"/>
    <Section Name="Gpu.Part" Image="Gpu" X="0" Y="0" W="1" H="1"/>
    <Section Name="Dup" Image="Ship" X="0" Y="0" W="1" H="1"/>
  </AssetGroup>
  <AssetGroup Type="Tileset">
    <Tiles Name="Ground"><Tile Section="Grass" Type="2"/><Tile Animation="Blink" Type="x"/><Other/></Tiles>
  </AssetGroup>
  <AssetGroup Type="ParameterTable">
    <Params Name="Unit.Cannon"><P Name="Speed" Value="1"/><P Name="Speed" Value="2"/><P Name="Hp" Value="3"/></Params>
  </AssetGroup>
  <AssetGroup Type="ValueTable"><Values Name="Names"><V>zero</V><V>one</V></Values></AssetGroup>
  <AssetGroup Type="Sound"><Sound Name="Blong" File="blong.wav"/></AssetGroup>
  <AssetGroup Type="Font"><Font Name="GUI" File="gui.fnt"/></AssetGroup>
  <AssetGroup Type="Mesh"><Mesh Name="Rock" File="rock.msh"/></AssetGroup>
  <AssetGroup Type="GUIComponent" TextTable="GUI" Font="GUI"><Skin Name="Default"/></AssetGroup>
  <AssetGroup Type="Image" Note="second"><Image Name="Another" File="x.bmp"/></AssetGroup>
  <AssetGroup Type="Images"><Image Name="Stray"/></AssetGroup>
  <AssetGroup Type="ImageSection"><Section Name="Dup" Image="Ship" X="1" Y="2" W="1" H="1"/></AssetGroup>
  <AssetGroup Type="Image"/>
</AssetProject>
)";

// Stands in for the image registry: "ship.bmp" is a 4 by 3 X8R8G8B8 image whose pixel
// (x, y) holds 10 * y + x; every other file fails.
class FakeImageLoader : public Qor::Service::ServiceImpl<Qor::Graphic::IImageFormatManager> {
 public:
  std::string GetFormatName(const char*) override { return "Unknown"; }
  // Compares part of the path, because callers pass the file name with its folder in front.
  // Nothing is read from disk, so ship.bmp need not exist. The caller owns the returned image.
  ImageData* LoadImage(const char* path, Qor::Graphic::IAbstractFormat**) override {
    if (std::string(path).find("ship.bmp") == std::string::npos) return nullptr;
    auto image = std::make_unique<ImageData>();
    image->CreateData(4, 3, ImageFormat::X8R8G8B8);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) *reinterpret_cast<std::uint32_t*>(image->PixelPointer(x, y)) = 10 * y + x;
    return image.release();
  }
  Qor::Graphic::ImageSet* LoadSet(const char*, Qor::Graphic::IAbstractFormat**) override { return nullptr; }
  bool SaveImage(const char*, ImageData*) override { return false; }
};

// Reads 32 bits, so the image must have four bytes per pixel. PixelPointer finds the place, which
// also works for a view whose rows belong to a wider image.
std::uint32_t PixelOf(const ImageData& image, int x, int y) {
  return *reinterpret_cast<const std::uint32_t*>(image.PixelPointer(x, y));
}

TEST(AssetLoader, IndexesAssetsByTypeAndNameOrder) {
  KAssetLoader loader;
  LogCapture log;
  ASSERT_TRUE(loader.LoadProjectText(Project, "project.xml"));

  EXPECT_EQ(loader.Count(AssetImage), 5);
  // In name order the images are Another, Gpu, Lost, Ship and True, whatever group they came from.
  EXPECT_EQ(loader.Element(AssetImage, 0)->GetAttribute("Name"), "Another");
  EXPECT_EQ(loader.Element(AssetImage, 4)->GetAttribute("Name"), "True");
  // Index -1 stands for the group's own element. With several groups of one type it is the first
  // one's, so the later "second" does not replace it.
  EXPECT_EQ(loader.Element(AssetImage, -1)->GetAttribute("Note"), "first");
  EXPECT_EQ(loader.Count(AssetImageSection), 6);
  EXPECT_STREQ(loader.Attribute(AssetImageSection, 0, "Name"), "Dup");
  EXPECT_EQ(loader.Count(AssetLayeredMap), 1);
  EXPECT_EQ(loader.Count(AssetGUIComponent), 1);
  EXPECT_EQ(loader.Element(AssetGUIComponent, -1)->GetAttribute("TextTable"), "GUI");
  // A number that is no asset type counts as empty.
  EXPECT_EQ(loader.Count(99), 0);

  // The later of two assets of one type and name replaces the earlier.
  EXPECT_TRUE(log.Mentions({"[Error]Asset Info was already allocated! (", ", type 2) for Dup"}));
  EXPECT_STREQ(loader.Attribute(AssetImageSection, 0, "Y"), "2");
  // Assets of a group of an unknown type are skipped with a line naming them.
  EXPECT_TRUE(log.Mentions({"Stray", "Images"}));

  // Six sections have the indices 0 to 5, so 6 is just past the end. Attribute answers an index
  // out of range or a missing attribute with an empty text, while Element answers with null.
  EXPECT_STREQ(loader.Attribute(AssetImageSection, 6, "Name"), "");
  EXPECT_STREQ(loader.Attribute(AssetImageSection, -2, "Name"), "");
  EXPECT_STREQ(loader.Attribute(AssetScript, 0, "Missing"), "");
  EXPECT_EQ(loader.Element(AssetImage, 5), nullptr);
  EXPECT_EQ(loader.Element(AssetSound, -1)->GetAttribute("Type"), "Sound");
  // Loading a project only indexes its elements; an object appears once SetData supplies it.
  EXPECT_EQ(loader.GetData(AssetImage, 0), nullptr);

  // Lives on the stack, so the loader must not delete it. SetData stores the pointer without
  // taking ownership.
  KAssetScript script;
  loader.SetData(AssetScript, 0, &script);
  EXPECT_EQ(loader.Find(AssetScript, "Intro"), &script);
  EXPECT_EQ(loader.Find(AssetScript, "intro"), nullptr);
  loader.SetData(AssetScript, 1, &script);  // out of range: nothing
  // Releasing with an object still set names it and leaves the object alone.
  loader.ReleaseAll();
  EXPECT_TRUE(log.Mentions({"[Error]Asset Intro is still allocated!"}));
  EXPECT_EQ(loader.Count(AssetImage), 0);
}

// Lookups by index follow the name order also when a second project adds assets between
// lookups, and every index of a large group reaches its own asset.
TEST(AssetLoader, IndexFollowsNameOrderAcrossProjects) {
  KAssetLoader loader;
  ASSERT_TRUE(loader.LoadProjectText(
      R"(<AssetProject><AssetGroup Type="Script"><S Name="b"/><S Name="d"/></AssetGroup></AssetProject>)", "one"));
  // This lookup comes before the second project on purpose: an order remembered here would be out
  // of date once "a" and "c" are added.
  EXPECT_STREQ(loader.Attribute(AssetScript, 1, "Name"), "d");
  ASSERT_TRUE(loader.LoadProjectText(
      R"(<AssetProject><AssetGroup Type="Script"><S Name="c"/><S Name="a"/></AssetGroup></AssetProject>)", "two"));
  ASSERT_EQ(loader.Count(AssetScript), 4);
  for (std::int32_t index = 0; index < 4; ++index)
    EXPECT_EQ(loader.Attribute(AssetScript, index, "Name"), std::string(1, static_cast<char>('a' + index)));
  KAssetScript script;
  // The four names now sort as a, b, c, d, so index 2 is "c".
  loader.SetData(AssetScript, 2, &script);
  EXPECT_EQ(loader.Find(AssetScript, "c"), &script);
  EXPECT_EQ(loader.GetData(AssetScript, 2), &script);
  // Takes the local object out again, so that the release at the end finds nothing still set.
  loader.SetData(AssetScript, 2, nullptr);

  std::string project = "<AssetProject><AssetGroup Type=\"Script\">";
  constexpr int Count = 3000;
  // The names are written from last to first, so the order in the text cannot pass for the name
  // order.
  for (int i = Count - 1; i >= 0; --i) {
    char name[16];
    // Five digits with leading zeros make text order equal number order; without them "s10" would
    // sort before "s9".
    std::snprintf(name, sizeof name, "s%05d", i);
    project += std::string("<S Name=\"") + name + "\" File=\"" + std::to_string(i) + "\"/>";
  }
  ASSERT_TRUE(loader.LoadProjectText(project + "</AssetGroup></AssetProject>", "large"));
  ASSERT_EQ(loader.Count(AssetScript), 4 + Count);
  // The single letters sort before the names beginning with "s", so they keep the indices 0 to 3
  // and the large group starts at 4.
  EXPECT_STREQ(loader.Attribute(AssetScript, 3, "Name"), "d");
  // File holds the asset's own number, which shows that an index reached its own element. ASSERT
  // stops at the first mismatch instead of reporting thousands.
  for (int i = 0; i < Count; ++i) ASSERT_EQ(loader.Attribute(AssetScript, 4 + i, "File"), std::to_string(i)) << i;
  EXPECT_EQ(loader.Element(AssetScript, 4 + Count), nullptr);
  loader.ReleaseAll();
  EXPECT_EQ(loader.Element(AssetScript, 0), nullptr);
}

// The cases are an empty text, a wrong root, elements left open and bytes that are no XML. The
// second argument is the name that the log line has to carry.
TEST(AssetLoader, RefusesTextsWithoutAProject) {
  const struct {
    const char* text;
  } cases[] = {{""}, {"<NotAProject/>"}, {"<AssetProject><AssetGroup Type=\"Image\">"}, {"\x01\xff garbage"}};
  for (const auto& c : cases) {
    KAssetLoader loader;
    LogCapture log;
    EXPECT_FALSE(loader.LoadProjectText(c.text, "broken.xml")) << c.text;
    EXPECT_TRUE(log.Mentions({"broken.xml"})) << c.text;
  }
}

// A loader that goes while still registered (a run that never released its assets)
// leaves the registry, so that later notices do not reach it; another loader registered
// under the name stays.
TEST(AssetLoader, LeavesTheRegistryWhenItGoes) {
  Qor::IEnvironment* environment = Qor::GetEnvironment();
  auto registered = std::make_unique<Korvo::Asset::KAssetLoader>();
  environment->SetService(Qor::ServiceName::AssetLoader, registered.get());
  // Destroys the loader while the registry still holds its pointer.
  registered.reset();
  EXPECT_EQ(environment->GetService(Qor::ServiceName::AssetLoader), nullptr);

  Korvo::Asset::KAssetLoader kept;
  environment->SetService(Qor::ServiceName::AssetLoader, &kept);
  { Korvo::Asset::KAssetLoader other; }
  // The destructor of the other loader must compare the registered pointer with itself before
  // removing the entry.
  EXPECT_EQ(environment->GetService(Qor::ServiceName::AssetLoader), &kept);
  // The environment outlives this test, so the name is freed for the ones that follow.
  environment->RemoveService(Qor::ServiceName::AssetLoader);
}

// Gives each test its own folder, builder and text database. The project is not loaded by SetUp,
// so a test can first remove a file or service, or start capturing the log.
class AssetProject : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("korvo-assets-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Both folders are the same here and end in a separator.
    folders.program = folder.string() + "/";
    folders.data = folders.program;
    WriteTextTable();
    std::ofstream(folder / "project.xml") << Project;
    // Must be registered before Load, since the builder asks for this service when it loads
    // images. The registry gets a pointer to a member, so TearDown has to remove it before the
    // fixture goes.
    Qor::GetEnvironment()->SetService(Qor::ServiceName::ImageLoader, &imageLoader);
  }

  // The image and section objects are reached through the loader's index, which releasing the
  // assets empties, so they go first. In a test that has already released everything, the first
  // step finds a count of 0 and does nothing.
  void TearDown() override {
    ReleaseRendererObjects();
    builder.ReleaseAssets();
    Qor::GetEnvironment()->RemoveService(Qor::ServiceName::ImageLoader);
    std::filesystem::remove_all(folder);
  }

  void WriteTextTable() {
    // This local database hides the member of the same name, which stays empty until Load reads
    // the file back.
    Qor::Database::Database texts;
    texts.AddTable("GUI", std::make_unique<Qor::Database::SimpleTable>());
    Qor::IO::FileStream file;
    // A failure leaves just this helper; SetUp goes on.
    ASSERT_TRUE(file.Open((folder / "texts.db").string().c_str(), Qor::OS::OpenWrite));
    texts.Save(&file);
  }

  // The builder runs only if the project could be read, so a false result may come from either
  // step.
  bool Load() {
    return GetAssetLoader()->LoadProject((folder / "project.xml").string().c_str()) &&
           builder.LoadAssets(&texts, folders);
  }

  // The renderer deletes the image and section objects; here the test does.
  void ReleaseRendererObjects() {
    // Sections go before images because their pixels are views into the image's memory.
    for (std::int32_t type : {AssetImageSection, AssetImage}) {
      for (std::int32_t i = 0; i < GetAssetLoader()->Count(type); ++i) {
        delete GetAssetLoader()->GetData(type, i);
        // Clearing the entry keeps the loader from reporting or reaching a deleted object, and
        // makes a second call harmless.
        GetAssetLoader()->SetData(type, i, nullptr);
      }
    }
  }

  // Gives null both for a name without an object and for an object of another class.
  template <class T>
  T* Object(std::int32_t type, const char* name) {
    return dynamic_cast<T*>(GetAssetLoader()->Find(type, name));
  }

  std::filesystem::path folder;
  AssetBuilder::Folders folders;
  AssetBuilder builder;
  Qor::Database::Database texts;
  FakeImageLoader imageLoader;
};

TEST_F(AssetProject, BuildsTheProgramsObjects) {
  LogCapture log;
  ASSERT_TRUE(Load());
  ASSERT_NE(FindAssetLoader(), nullptr);
  EXPECT_NE(texts.GetTable("GUI"), nullptr);

  auto* path = Object<KAssetSpline>(AssetSpline, "Path");
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->spline.points.size(), 1u);
  // The missing second control point is mirrored from the first: 2 * 10 - 0 = 20.
  EXPECT_FLOAT_EQ(path->spline.points[0].control2.x, 20.0f);
  // An element with the wrong name still gets an object, without points, and a log line.
  auto* wrong = Object<KAssetSpline>(AssetSpline, "Wrong");
  ASSERT_NE(wrong, nullptr);
  EXPECT_TRUE(wrong->spline.points.empty());
  EXPECT_TRUE(log.Mentions({"Wrong", "Curve"}));

  ASSERT_NE(Object<KAssetScript>(AssetScript, "Intro"), nullptr);
  EXPECT_EQ(Object<KAssetScript>(AssetScript, "Intro")->file, "intro.lua");
  ASSERT_NE(Object<KAssetLayeredMap>(AssetLayeredMap, "Level1"), nullptr);
  EXPECT_EQ(Object<KAssetLayeredMap>(AssetLayeredMap, "Level1")->dataFile, "level1.map");

  // Animations take their table index in name order: "Bad" 0, "Blink" 1.
  auto* blink = Object<KAssetAnimation>(AssetAnimation, "Blink");
  ASSERT_NE(blink, nullptr);
  EXPECT_EQ(blink->id, 1);
  ASSERT_EQ(builder.Animations().size(), 2u);
  EXPECT_EQ(builder.Animations()[1].frames[1].section, "Off");
  EXPECT_EQ(builder.Animations()[1].frames[1].length, 200.0f);
  // "fast" is no number, so the length becomes 0 and the animation stays in the table. Dropping it
  // would shift the id of "Blink".
  EXPECT_EQ(builder.Animations()[0].frames[0].length, 0.0f);
  EXPECT_TRUE(log.Mentions({"Bad", "Length", "fast"}));

  auto* tiles = Object<KAssetTileset>(AssetTileset, "Ground");
  ASSERT_NE(tiles, nullptr);
  // The Other child is no tile and is passed over, which leaves two.
  ASSERT_EQ(tiles->tiles.size(), 2u);
  EXPECT_EQ(tiles->tiles[0].section, "Grass");
  EXPECT_EQ(tiles->tiles[0].type, 2);
  EXPECT_EQ(tiles->tiles[1].animation, "Blink");
  // The type "x" is no number and reads as 0, with a log line naming the tileset.
  EXPECT_EQ(tiles->tiles[1].type, 0);
  EXPECT_TRUE(log.Mentions({"Ground", "Type"}));

  // "Speed" is given twice and the later value counts.
  EXPECT_EQ(AssetBuilder::ParameterList("Unit.Cannon", "Speed"), "2");
  EXPECT_EQ(AssetBuilder::ParameterList("Unit.Cannon", "Hp"), "3");
  // A missing parameter and a missing table both give an empty text; the log line below names the
  // table that was missing.
  EXPECT_EQ(AssetBuilder::ParameterList("Unit.Cannon", "Mass"), "");
  EXPECT_EQ(AssetBuilder::ParameterList("Unit.City", "Speed"), "");
  EXPECT_TRUE(log.Mentions({"[Error]Framework::ParameterList ValueList Unit.City not found"}));

  auto* names = Object<KAssetValueTable>(AssetValueTable, "Names");
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->values, (std::vector<std::string>{"zero", "one"}));

  // Sounds, fonts, meshes and the GUI group get no objects from the program.
  EXPECT_EQ(GetAssetLoader()->GetData(AssetSound, 0), nullptr);
  EXPECT_EQ(GetAssetLoader()->GetData(AssetFont, 0), nullptr);
  EXPECT_EQ(GetAssetLoader()->GetData(AssetMesh, 0), nullptr);
}

TEST_F(AssetProject, LoadsAsImageImagesAndViewsTheirSections) {
  LogCapture log;
  ASSERT_TRUE(Load());
  auto* ship = Object<KAssetImage>(AssetImage, "Ship");
  ASSERT_NE(ship, nullptr);
  ASSERT_EQ(ship->pixels.Width(), 4);
  // An image loaded with AsImage has its pixels in memory and no texture.
  EXPECT_EQ(ship->texture, nullptr);
  EXPECT_EQ(Object<KAssetImage>(AssetImage, "Gpu"), nullptr);
  // The attribute must be exactly "1"; "true" leaves the image without an object, just as if the
  // attribute were missing.
  EXPECT_EQ(Object<KAssetImage>(AssetImage, "True"), nullptr);
  // An image whose file cannot be loaded keeps its object, with pixels of width 0, so a lookup by
  // name still finds it.
  auto* lost = Object<KAssetImage>(AssetImage, "Lost");
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(lost->pixels.Width(), 0);
  EXPECT_TRUE(log.Mentions({"Lost", "missing.bmp not found"}));

  // The field first is the pixel value at the view's upper left corner, 10 * y + x of the place it
  // starts at: 11 for "Ship.Nose" at (1, 1). "Ship.Wide" starts at x 2 of a 4 by 3 image, which
  // leaves 2 by 3. "Dup" uses its later definition at (1, 2), hence 21.
  const struct {
    const char* name;
    int width, height;
    std::uint32_t first;
  } views[] = {
      {"Ship.Nose", 2, 2, 11},
      {"Ship.Wide", 2, 3, 2},  // cut to the image
      {"Ship.Far", 2, 1, 0},   // a start outside the image views from its first pixel
      {"Dup", 1, 1, 21},
  };
  for (const auto& v : views) {
    auto* section = Object<KAssetImageSection>(AssetImageSection, v.name);
    ASSERT_NE(section, nullptr) << v.name;
    EXPECT_EQ(section->pixels.Width(), v.width) << v.name;
    EXPECT_EQ(section->pixels.Height(), v.height) << v.name;
    // The view borrows the image's memory, so the image must outlive it.
    EXPECT_FALSE(section->pixels.OwnsPixels());
    EXPECT_EQ(PixelOf(section->pixels, 0, 0), v.first) << v.name;
    // The last pixel proves that the view steps by the image's rows and not by its own width: for
    // "Ship.Nose" it is 11 + 10 + 1 = 22.
    EXPECT_EQ(PixelOf(section->pixels, v.width - 1, v.height - 1), v.first + 10u * (v.height - 1) + (v.width - 1))
        << v.name;
    EXPECT_EQ(section->section.texture, nullptr);
  }
  auto* empty = Object<KAssetImageSection>(AssetImageSection, "Ship.Empty");
  ASSERT_NE(empty, nullptr);
  // A width of 0 gives an object without a view, not a missing object.
  EXPECT_EQ(empty->pixels.Data(), nullptr);
  EXPECT_TRUE(log.Mentions({"Ship.Empty", "no pixel view"}));
  // "Gpu" was not loaded into memory, so its section gets no object from the builder.
  EXPECT_EQ(Object<KAssetImageSection>(AssetImageSection, "Gpu.Part"), nullptr);
}

// An image file that is there but gives no image is told apart from one that is missing.
TEST_F(AssetProject, AnImageFileThatCannotBeDecodedIsReportedAsSuch) {
  // The fake loader gives no image for this name in either case, so the file's presence on disk
  // alone decides which message appears.
  std::ofstream(folder / "missing.bmp") << "BM not really a bitmap";
  LogCapture log;
  ASSERT_TRUE(Load());
  EXPECT_TRUE(log.Mentions({"[Error]Asset Lost: image file", "missing.bmp cannot be decoded"}));
  EXPECT_FALSE(LogCapture::kAvailable && log.Contains("not found"));
}

// A lookup made in every frame reports a missing asset once per name; the next built
// project's lookups report afresh.
TEST_F(AssetProject, MissingAssetsAreReportedOncePerName) {
  ASSERT_TRUE(Load());
  // Starts after the load, so the lines counted below come from the lookups.
  LogCapture log;
  for (int frame = 0; frame < 5; ++frame) {
    FrameAssets::Section("City");
    // "Ground" exists, but as a tileset. Lookups go by type as well as name, so as a section it is
    // missing.
    FrameAssets::Section("Ground");
    FrameAssets::Font("Title");
    FrameAssets::Sound("Boom");
    FrameAssets::AnimationPos("Burst");
  }
  for (const char* line : {"Section (City) not found", "Section (Ground) not found", "Font Title not found",
                           "Sound Boom not found", "Animation Burst not found"})
    EXPECT_EQ(log.Count(line), LogCapture::kAvailable ? 1 : 0) << line;
  // Releasing and loading again starts a new record of reported names.
  ReleaseRendererObjects();
  builder.ReleaseAssets();
  ASSERT_TRUE(Load());
  FrameAssets::Section("City");
  // One line from each of the two builds; the five lookups of the first gave a single one.
  EXPECT_EQ(log.Count("Section (City) not found"), LogCapture::kAvailable ? 2 : 0);
}

TEST_F(AssetProject, WithoutAnImageLoaderTheRestStillLoads) {
  // Undoes a step of SetUp, so the builder finds no service to load images with.
  Qor::GetEnvironment()->RemoveService(Qor::ServiceName::ImageLoader);
  LogCapture log;
  ASSERT_TRUE(Load());
  EXPECT_TRUE(log.Mentions({"Ship", "ImageLoader"}));
  auto* ship = Object<KAssetImage>(AssetImage, "Ship");
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(ship->pixels.Width(), 0);
  // "Ship" has no pixels now, so its sections get no objects, unlike "Ship.Empty", which lies in a
  // loaded image.
  EXPECT_EQ(Object<KAssetImageSection>(AssetImageSection, "Ship.Nose"), nullptr);
  // The parameter tables come after the images in the project, so this shows that building went
  // on.
  EXPECT_EQ(AssetBuilder::ParameterList("Unit.Cannon", "Speed"), "2");
}

// A text file that cannot be read is logged, but LoadAssets still succeeds and the database stays
// without the table.
TEST_F(AssetProject, AMissingTextTableIsReportedWithItsAsset) {
  std::filesystem::remove(folder / "texts.db");
  LogCapture log;
  ASSERT_TRUE(Load());
  EXPECT_TRUE(log.Mentions({"Texts", "texts.db"}));
  EXPECT_EQ(texts.GetTable("GUI"), nullptr);
}

TEST_F(AssetProject, FrameLookupsByName) {
  ASSERT_TRUE(Load());
  LogCapture log;
  auto* nose = Object<KAssetImageSection>(AssetImageSection, "Ship.Nose");
  ASSERT_NE(nose, nullptr);
  // A width the project does not contain, so finding 16 below proves that the lookup reached this
  // very object.
  nose->section.width = 16;
  EXPECT_EQ(FrameAssets::Section("Ship.Nose").width, 16);
  // An unknown name gives a section without a texture, which callers can use without a null check.
  EXPECT_EQ(FrameAssets::Section("Nope").texture, nullptr);
  EXPECT_TRUE(log.Mentions({"KFrameApp::Section Section (Nope) not found"}));

  // The project does list this font, but the builder makes no object for it, so the lookup reports
  // it like an unknown name. The same holds for the sound below.
  EXPECT_EQ(FrameAssets::Font("GUI"), nullptr);
  EXPECT_TRUE(log.Mentions({"KFrameApp::Font Font GUI not found"}));
  EXPECT_EQ(FrameAssets::Sound("Blong"), nullptr);
  EXPECT_TRUE(log.Mentions({"KFrameApp::Sound Sound Blong not found"}));

  AnimationPosition blink = FrameAssets::AnimationPos("Blink");
  EXPECT_EQ(blink.id, 1);
  // The first frame of "Blink" shows "Ship.Nose", so the section's width of 16 comes back through
  // the animation.
  EXPECT_EQ(FrameAssets::AnimationSection(builder.Animations(), blink).width, 16);
  // A missing animation gives id 0, which is also the index of "Bad" here, so the log line is what
  // tells the two apart.
  EXPECT_EQ(FrameAssets::AnimationPos("Nope").id, 0);
  EXPECT_TRUE(log.Mentions({"[Error]CKFrameApp2d::AnimationPos Animation Nope not found"}));

  // Gives the tiles that name an animation their starting position, which the update then moves
  // on, so it has to run first.
  FrameAssets::PrepareTileAnimations();
  // The time is in seconds and frame lengths are in milliseconds: 250 passes the first frame of
  // 100 and ends 150 into the second.
  FrameAssets::UpdateTileAnimations(builder.Animations(), 0.25f);
  const Tile& tile = Object<KAssetTileset>(AssetTileset, "Ground")->tiles[1];
  EXPECT_EQ(tile.position.id, 1);
  EXPECT_EQ(tile.position.frame, 1);
  EXPECT_NEAR(tile.position.time, 150.0f, 1e-3);
}

TEST_F(AssetProject, ReleaseDeletesTheProgramsObjectsAndUnregisters) {
  ASSERT_TRUE(Load());
  // Must come first, as these objects are not the builder's to delete and would be logged as still
  // allocated.
  ReleaseRendererObjects();
  LogCapture log;
  builder.ReleaseAssets();
  EXPECT_EQ(FindAssetLoader(), nullptr);
  // GetAssetLoader still gives a loader, an empty one, although none is registered. Asking for it
  // registers nothing, as the missing service reported below shows.
  EXPECT_EQ(GetAssetLoader()->Count(AssetSpline), 0);
  EXPECT_TRUE(builder.Animations().empty());
#ifndef _WIN32
  EXPECT_FALSE(log.Mentions({"still allocated"}));
#endif
  EXPECT_EQ(AssetBuilder::ParameterList("Unit.Cannon", "Speed"), "");
  EXPECT_TRUE(log.Mentions({"[Error]Framework::ParameterList Missing AssetLoader Service"}));
  // Without a registered loader the lookup falls back to an empty section instead of failing.
  EXPECT_EQ(FrameAssets::Section("Ship.Nose").width, 0);
}

TEST_F(AssetProject, AMissingProjectFileIsReported) {
  LogCapture log;
  // Calls the loader directly, since the builder would not run after a failed project load.
  EXPECT_FALSE(GetAssetLoader()->LoadProject((folder / "none.xml").string().c_str()));
  EXPECT_TRUE(log.Mentions({"none.xml"}));
}

}  // namespace
