// Reading an asset project of about 5 MB from memory.
#include <benchmark/benchmark.h>

#include <string>

#include "base/data/XML.h"

namespace {

// An "AssetProject" with groups of image, section, sound and font assets.
std::string MakeAssetProject(std::size_t targetBytes) {
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<AssetProject name=\"VQ Skywarden\" version=\"3\">\r\n";
  int group = 0;
  // The size is checked only between groups, so the text ends past the target by at most one group
  // and the closing tag.
  while (text.size() < targetBytes) {
    text += "  <AssetGroup name=\"Group" + std::to_string(group) + "\" load=\"startup\">\r\n";
    for (int i = 0; i < 100; ++i) {
      // Group 3, item 7 gives "3_7", unique in the document; the section below uses it to name the
      // image of the same round.
      std::string id = std::to_string(group) + "_" + std::to_string(i);
      text += "    <Image name=\"Image." + id + "\" file=\"gfx/image" + id +
              ".png\" colorkey=\"0xFF00FF\" format=\"7\" mipmaps=\"0\"/>\r\n";
      text += "    <Section name=\"Section." + id + "\" image=\"Image." + id +
              "\" x=\"16\" y=\"32\" width=\"64\" height=\"48\" flags=\"0\"/>\r\n";
      text += "    <Sound name=\"Sound." + id + "\" file=\"sfx/sound" + id + ".wav\" volume=\"0.8\" loop=\"false\"/>\r\n";
      // The only element here with text content, and its &amp; gives the reader an entity to
      // handle.
      text += "    <Text name=\"Text." + id + "\">Caption &amp; tip for " + id + "</Text>\r\n";
    }
    text += "  </AssetGroup>\r\n";
    ++group;
  }
  text += "</AssetProject>\r\n";
  return text;
}

void ReadAssetProject(benchmark::State& state) {
  // 5u << 20 is 5,242,880 bytes; the text is made once, outside the timing.
  const std::string text = MakeAssetProject(5u << 20);
  for (auto _ : state) {
    // A new object per pass keeps one load from building on the last, and its destruction counts
    // towards the time.
    Qor::Strings::XML xml;
    bool loaded = xml.LoadMemory(text.data(), text.size());
    benchmark::DoNotOptimize(loaded);
    if (!loaded) state.SkipWithError("the generated asset project did not load");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(ReadAssetProject)->Unit(benchmark::kMillisecond);

}  // namespace
