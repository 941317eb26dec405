// Building and releasing the asset objects of a large asset project: the index is read
// by position for every asset, so a lookup that walks the index makes this quadratic.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/AssetBuilder.h"
#include "engine/assets/KAssetLoader.h"

namespace {

// A project of count assets, spread over parameter tables, splines and animations.
std::string MakeProject(int count) {
  const char* const types[] = {"ParameterTable", "Spline", "Animation"};
  std::string text = "<AssetProject>\n";
  for (int kind = 0; kind < 3; ++kind) {
    text += std::string("<AssetGroup Type=\"") + types[kind] + "\">\n";
    for (int i = kind; i < count; i += 3) {
      const std::string name = std::string(types[kind]) + "." + std::to_string(i);
      if (kind == 0)
        text += "<Asset Name=\"" + name + "\"><Entry Name=\"Speed\" Value=\"" + std::to_string(i) + "\"/></Asset>\n";
      else if (kind == 1)
        text += "<Spline Name=\"" + name + "\"/>\n";
      else
        text += "<Asset Name=\"" + name + "\"><Frame Section=\"City\" Length=\"100\"/></Asset>\n";
    }
    text += "</AssetGroup>\n";
  }
  return text + "</AssetProject>\n";
}

void LoadAndReleaseAssets(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string project = MakeProject(count);
  Korvo::Asset::AssetBuilder builder;
  for (auto _ : state) {
    Korvo::Asset::KAssetLoader* loader = Korvo::Asset::GetAssetLoader();
    if (!loader->LoadProjectText(project, "bench project")) state.SkipWithError("the generated project did not load");
    builder.LoadAssets(nullptr, Korvo::Asset::AssetBuilder::Folders{});
    if (loader->Count(Korvo::Asset::AssetParameterTable) != (count + 2) / 3)
      state.SkipWithError("the parameter tables were not all indexed");
    builder.ReleaseAssets();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(LoadAndReleaseAssets)->Arg(12000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
