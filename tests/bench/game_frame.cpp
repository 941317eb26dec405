// One frame of a late wave in play: the game state's update and drawing with 30 enemy
// missiles, 30 player missiles and 30 explosions in flight, over the generated content's
// unit tables, sections and animations, with a renderer that only counts its calls. The
// scene is set up anew (untimed) every 48 frames, so that every timed frame lies in the
// stretch where no unit is born: the heap allocations of those frames are counted through
// the replaced global allocator and reported per frame; the aim is none.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "base/data/Database.h"
#include "base/text/NumberText.h"
#include "engine/assets/AssetBuilder.h"
#include "engine/assets/KAsset.h"
#include "engine/assets/KAssetLoader.h"
#include "game/states/CGSGame.h"
#include "game/world/UnitWorld.h"
#include "tests/bench/support/CountedAllocations.h"
#include "tests/game/support/FakeGameHost.h"

namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
// Frames of one scene: 0.8 seconds, before the first explosion ends (1.1 s) and long
// before a player missile reaches its aim or an enemy missile the ground.
constexpr int FramesPerScene = 48;
// Untimed frames at the start of a scene: the player missiles aimed at their own cannon
// explode in the first, and every later frame reuses what the first ones grew.
constexpr int WarmFrames = 3;
constexpr int LateWave = 12;
constexpr int InFlight = 30;

// Draws nothing: the frame's own costs are measured.
class CountingRenderer : public InertRenderer {
 public:
  void SetBlendPreset(BlendPreset) override { ++count; }
  void SetTexture(int, KTexture*) override { ++count; }
  void RenderQuad2d(int, int, int, int, Colour, Colour, Colour, Colour, float) override { ++count; }
  void RenderQuad2dCorners(const float[8], const float[8], Colour, Colour, Colour, Colour, float) override {
    ++count;
  }
  void RenderTextureSectionColour2d(int, int, const Korvo::SectionData*, Colour, int, int, int, float) override {
    ++count;
  }
  void RenderTextScaled(KFont*, int, int, const char*, float, float, Colour, Colour, Colour, Colour, float) override {
    ++count;
  }

  long long count = 0;
};

// The generated content, loaded once: unit tables, the animation table, and the image
// sections at their sizes, as the renderer would make them (without textures).
class Content {
 public:
  Content() {
    const std::string folder = std::string(VQ_CONTENT_DIR) + "/";
    loaded = Korvo::Asset::GetAssetLoader()->LoadProject((folder + "VQ Skywarden.assetproject").c_str()) &&
             builder.LoadAssets(&texts, Korvo::Asset::AssetBuilder::Folders{folder, folder});
    if (loaded) MakeSections();
  }
  ~Content() {
    Korvo::Asset::IAssetLoader* loader = Korvo::Asset::GetAssetLoader();
    for (std::int32_t i = 0; i < loader->Count(Korvo::Asset::AssetImageSection); ++i)
      loader->SetData(Korvo::Asset::AssetImageSection, i, nullptr);
    builder.ReleaseAssets();
  }

  bool loaded = false;
  Qor::Database::Database texts;
  Korvo::Asset::AssetBuilder builder;
  std::vector<std::unique_ptr<Korvo::Asset::KAssetImageSection>> sections;

 private:
  void MakeSections() {
    Korvo::Asset::IAssetLoader* loader = Korvo::Asset::GetAssetLoader();
    const std::int32_t type = Korvo::Asset::AssetImageSection;
    for (std::int32_t i = 0; i < loader->Count(type); ++i) {
      auto object = std::make_unique<Korvo::Asset::KAssetImageSection>();
      object->section.width = Qor::StringToInt32(loader->Attribute(type, i, "W"), 10);
      object->section.height = Qor::StringToInt32(loader->Attribute(type, i, "H"), 10);
      loader->SetData(type, i, object.get());
      sections.push_back(std::move(object));
    }
  }
};

// The fake host with the content's animations.
class BenchHost : public GameTest::FakeGameHost {
 public:
  explicit BenchHost(const Korvo::AnimationTable& table) : table_(table) {}
  const Korvo::AnimationTable* Animations() const override { return &table_; }

 private:
  const Korvo::AnimationTable& table_;
};

// A late wave in full flight: enemy missiles coming down from above the field, player
// missiles on their way up, explosions over the cities (away from the missiles, so that
// none is caught while the scene is timed) and the player's explosions growing.
std::unique_ptr<CGSGame> MakeScene() {
  auto game = std::make_unique<CGSGame>();
  game->Init();
  game->StartWave(LateWave);
  UnitWorld& world = game->World();
  for (int i = 0; i < InFlight; ++i) world.SpawnEnemyMissile(40.0f);
  for (int i = 0; i < InFlight; ++i) {
    const std::int32_t cannon = PlayField::CannonX[i % PlayField::CannonCount];
    game->LaunchPlayerMissile(cannon, PlayField::CannonShotY, Korvo::InputPoint{40 + 24 * i, 120});
  }
  for (int i = 0; i < InFlight - 10; ++i) world.SpawnUnit("Explosion", 60 + 35 * i, 470, 0);
  for (int i = 0; i < 10; ++i)
    game->LaunchPlayerMissile(100 + 60 * i, 400, Korvo::InputPoint{100 + 60 * i, 400});
  return game;
}

void LateWaveFrame(benchmark::State& state) {
  static Content content;
  if (!content.loaded) {
    state.SkipWithError("the generated content was not found");
    return;
  }
  BenchHost host(content.builder.Animations());
  CountingRenderer renderer;
  std::unique_ptr<CGSGame> game;
  int frameInScene = FramesPerScene;
  long long counted = 0, drawn = 0;
  std::size_t units = 0;
  auto frame = [&] {
    game->Update(FrameSeconds);
    game->Render(&renderer);
  };
  for (auto _ : state) {
    if (frameInScene == FramesPerScene) {
      state.PauseTiming();
      game.reset();
      game = MakeScene();
      for (int warm = 0; warm < WarmFrames; ++warm) frame();
      units = game->World().Units().size();
      frameInScene = WarmFrames;
      state.ResumeTiming();
    }
    const long long before = Bench::CountedAllocations();
    const long long callsBefore = renderer.count;
    frame();
    counted += Bench::CountedAllocations() - before;
    drawn += renderer.count - callsBefore;
    ++frameInScene;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(counted), benchmark::Counter::kAvgIterations);
  state.counters["renderer_calls"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
  state.counters["units"] = static_cast<double>(units);
}
BENCHMARK(LateWaveFrame);

}  // namespace
