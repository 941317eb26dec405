// One frame of the GUI as the engine draws it: the root's update, then a screen of 200
// components (labels with captions and plain skinned components) resized, updated and
// drawn with a renderer that only counts its calls. The heap allocations of a frame are
// counted through the replaced global allocator and reported per frame; a steady-state
// frame should make none.
#include <benchmark/benchmark.h>

#include <string>

#include "gui/components/Label.h"
#include "gui/components/Screen.h"
#include "gui/core/GUIComponentDisplayer.h"
#include "tests/bench/support/CountedAllocations.h"
#include "tests/gui/FakeRenderer.h"

namespace {

// Draws nothing and keeps nothing: the frame's own costs are measured.
class CountingRenderer : public GUITest::FakeRenderer {
 public:
  bool SetViewport(const Viewport* v) override {
    viewport = *v;
    ++count;
    return true;
  }
  void SetBlendPreset(BlendPreset) override { ++count; }
  bool SetState(RenderStateType, int, int) override { return ++count != 0; }
  void SetTexture(int, KTexture*) override { ++count; }
  void RenderQuad2d(int, int, int, int, Colour, Colour, Colour, Colour, float) override { ++count; }
  void RenderRect2d(const int[2], const int[2], Colour, float) override { ++count; }
  void RenderLine2d(const int[2], const int[2], Colour, Colour, float) override { ++count; }
  void RenderTextureSectionColour2d(int, int, const Korvo::SectionData*, Colour, int, int, int, float) override {
    ++count;
  }
  void RenderText(KFont*, int, int, const char*, Colour, float) override { ++count; }
  void RenderTextScaled(KFont*, int, int, const char*, float, float, Colour, Colour, Colour, Colour, float) override {
    ++count;
  }

  long long count = 0;
};

constexpr int kComponents = 200;
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A screen filling the surface with a grid of 20 by 10 cells; every other cell a label.
GUI::GUIScreen* MakeScreen(KFont* font) {
  auto* screen = new GUI::GUIScreen();
  screen->SetSize(kWidth, kHeight);
  for (int i = 0; i < kComponents; ++i) {
    GUIComponent* child = nullptr;
    if (i % 2 == 0) {
      child = new GUI::GUILabel("Label number " + std::to_string(i) + " with a caption that wraps");
      child->SetFont(font);
    } else {
      child = new GUIComponent(0, 0, 0, 0, i);
    }
    child->SetPosition((i % 20) * 40, (i / 20) * 60);
    child->SetSize(38, 58);
    screen->Add(child);
  }
  return screen;
}

void UpdateAndDrawScreen(benchmark::State& state) {
  CountingRenderer renderer;
  GUITest::FakeFont font(6, 10);
  GUIComponentDisplayer root;
  root.SetDefaultFont(&font);
  root.SetRenderer(&renderer);
  root.Resize(kWidth, kHeight);
  GUI::GUIScreen* screen = MakeScreen(&font);
  root.Add(screen);
  auto frame = [&] {
    root.Update(0.016f);
    root.SetRenderer(&renderer);
    root.Resize(kWidth, kHeight);
    root.DisplayBackground();
    root.DisplayTopLevel(screen);
  };
  // The first frames may grow what later ones reuse.
  for (int warm = 0; warm < 3; ++warm) frame();
  const long long before = Bench::CountedAllocations();
  for (auto _ : state) frame();
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(Bench::CountedAllocations() - before), benchmark::Counter::kAvgIterations);
  state.counters["renderer_calls"] = benchmark::Counter(static_cast<double>(renderer.count),
                                                        benchmark::Counter::kAvgIterations);
}
BENCHMARK(UpdateAndDrawScreen);

}  // namespace
