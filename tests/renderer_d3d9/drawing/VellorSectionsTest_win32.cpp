// Real pixels from Vellor.dll for the drawing layer's image sections and blend presets:
// every rotation, mirror and alignment flag of a section drawn 1:1 under point and
// linear filtering, and the exact colours each blend preset leaves over a known
// background. Frames are read back through the renderer's own screenshot.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/graphic/ImageData.h"
#include "base/plugin_border/SectionData.h"
#include "tests/renderer_d3d9/support/TestWindow.h"
#include "tests/renderer_d3d9/support/VellorHarness.h"

namespace {

using Qor::Graphic::ImageFormat;

constexpr std::uint32_t kBackground = 0xFF00FFFF;  // red 0, green 255, blue 255
constexpr int kTextureSize = 8;
// The section: 3 by 2 texels at (2, 3) of the 8 by 8 texture; its texels are named
// A B C (top row) and D E F (bottom row).
constexpr int kSectionX = 2;
constexpr int kSectionY = 3;
constexpr int kSectionW = 3;
constexpr int kSectionH = 2;

// Every texel of the texture has its own colour, so a texel off by one, or an average
// of neighbours under linear filtering, shows as a different colour.
std::uint32_t Texel(int x, int y) { return 0xFF000000u | (0x20u * x + 0x10u) << 16 | (0x20u * y + 0x10u) << 8 | 0x99u; }

// The texel colour of a section letter 'A' to 'F'.
std::uint32_t LetterColour(char letter) {
  const int index = letter - 'A';
  return Texel(kSectionX + index % kSectionW, kSectionY + index / kSectionW) & 0xFFFFFF;
}

class VellorSections : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(harness.renderer, nullptr) << "Vellor.dll or its GetInterface is missing";
    ASSERT_TRUE(renderer().Create(160, 120, 32, window.handle, false, VellorHarness::Environment()));
  }
  void TearDown() override {
    for (KTexture* texture : textures) renderer().DestroyTexture(texture);
  }
  KRenderer& renderer() { return *harness.renderer; }

  // A texture of the given format whose texels are given by texel(x, y).
  template <class TexelOf>
  KTexture* MakeTexture(ImageFormat format, TexelOf texel) {
    Qor::Graphic::ImageData image;
    if (!image.CreateData(kTextureSize, kTextureSize, format)) return nullptr;
    for (int y = 0; y < kTextureSize; ++y)
      for (int x = 0; x < kTextureSize; ++x)
        reinterpret_cast<std::uint32_t*>(image.Data() + y * image.Pitch())[x] = texel(x, y);
    KTexture* texture = renderer().CreateTexture(kTextureSize, kTextureSize, format, 1, false);
    if (!texture) return nullptr;
    textures.push_back(texture);
    return renderer().CopyDataToTexture(texture, &image, 0, 0) ? texture : nullptr;
  }

  static Korvo::SectionData Section(KTexture* texture, int x, int y, int w, int h, int flags) {
    Korvo::SectionData section;
    section.texture = texture;
    section.x = x;
    section.y = y;
    section.width = w;
    section.height = h;
    section.left = static_cast<float>(x) / kTextureSize;
    section.right = static_cast<float>(x + w) / kTextureSize;
    section.top = static_cast<float>(y) / kTextureSize;
    section.bottom = static_cast<float>(y + h) / kTextureSize;
    section.flags = flags;
    return section;
  }

  // The background, 2-D drawing states, then the drawing; the screenshot of the frame.
  template <class Draw>
  Screenshot Shoot(Draw draw) {
    return harness.Shoot2d("vellor-sections.tga", kBackground, draw);
  }

  TestWindow window{160, 120};
  VellorHarness harness;
  std::vector<KTexture*> textures;
};

// One section drawing: the flags, the point the flags align to, where the top-left
// pixel of the drawn image lands, and the drawn image row by row in section letters.
struct SectionCase {
  int flags;
  int x, y;
  int left, top;
  std::vector<std::string> rows;
};

void PrintTo(const SectionCase& c, std::ostream* out) { *out << "flags 0x" << std::hex << c.flags; }

const SectionCase kSectionCases[] = {
    // Rotation in quarter turns: the image turns anticlockwise, width and height trade.
    {0x00, 40, 50, 40, 50, {"ABC", "DEF"}},
    {0x01, 40, 50, 40, 50, {"CF", "BE", "AD"}},
    {0x02, 40, 50, 40, 50, {"FED", "CBA"}},
    {0x03, 40, 50, 40, 50, {"DA", "EB", "FC"}},
    // Mirrors, and mirrors before the rotation.
    {0x04, 40, 50, 40, 50, {"CBA", "FED"}},
    {0x08, 40, 50, 40, 50, {"DEF", "ABC"}},
    {0x0C, 40, 50, 40, 50, {"FED", "CBA"}},
    {0x05, 40, 50, 40, 50, {"AD", "BE", "CF"}},
    {0x06, 40, 50, 40, 50, {"DEF", "ABC"}},
    {0x07, 40, 50, 40, 50, {"FC", "EB", "DA"}},
    {0x09, 40, 50, 40, 50, {"FC", "EB", "DA"}},
    {0x0B, 40, 50, 40, 50, {"AD", "BE", "CF"}},
    {0x0F, 40, 50, 40, 50, {"CF", "BE", "AD"}},
    // Alignment: centres round the half size down, bottom and right name the last row
    // and column; the drawn size (after rotation) counts.
    {0x10, 40, 50, 39, 50, {"ABC", "DEF"}},
    {0x20, 40, 50, 40, 49, {"ABC", "DEF"}},
    {0x30, 40, 50, 39, 49, {"ABC", "DEF"}},
    {0x40, 40, 50, 40, 49, {"ABC", "DEF"}},
    {0x80, 40, 50, 38, 50, {"ABC", "DEF"}},
    {0xC0, 40, 50, 38, 49, {"ABC", "DEF"}},
    {0x90, 40, 50, 37, 50, {"ABC", "DEF"}},
    {0x11, 40, 50, 39, 50, {"CF", "BE", "AD"}},
    {0x21, 40, 50, 40, 49, {"CF", "BE", "AD"}},
    {0x41, 40, 50, 40, 48, {"CF", "BE", "AD"}},
    {0x81, 40, 50, 39, 50, {"CF", "BE", "AD"}},
    {0xC3, 40, 50, 39, 48, {"DA", "EB", "FC"}},
    {0x3E, 40, 50, 39, 49, {"ABC", "DEF"}},
};

// The drawn image where the case says, and the background on the ring around it.
void ExpectDrawn(const Screenshot& shot, const SectionCase& c) {
  ASSERT_EQ(shot.width, 160);
  const int height = static_cast<int>(c.rows.size());
  const int width = static_cast<int>(c.rows[0].size());
  for (int y = -1; y <= height; ++y)
    for (int x = -1; x <= width; ++x) {
      const bool inside = x >= 0 && y >= 0 && x < width && y < height;
      const std::uint32_t expected = inside ? LetterColour(c.rows[y][x]) : kBackground & 0xFFFFFF;
      EXPECT_EQ(shot.At(c.left + x, c.top + y), expected)
          << "pixel " << x << "," << y << (inside ? std::string(" letter ") + c.rows[y][x] : " outside");
    }
}

TEST_F(VellorSections, EveryFlagPlacesTheTexelsOneToOne) {
  KTexture* texture = MakeTexture(ImageFormat::X8R8G8B8, Texel);
  ASSERT_NE(texture, nullptr);
  for (int filter : {FilterPoint, FilterLinear})
    for (const SectionCase& c : kSectionCases) {
      SCOPED_TRACE(::testing::PrintToString(c) + (filter == FilterPoint ? " point" : " linear"));
      const auto prepare = [&](KRenderer& r) {
        r.SetBlendPreset(BlendPreset::Opaque);
        r.SetState(RenderStateType::MinFilter, filter, 0);
        r.SetState(RenderStateType::MagFilter, filter, 0);
      };
      {
        SCOPED_TRACE("one colour, flags and size from the arguments");
        const Korvo::SectionData section = Section(texture, kSectionX, kSectionY, kSectionW, kSectionH, 0);
        ExpectDrawn(Shoot([&](KRenderer& r) {
                      prepare(r);
                      r.RenderTextureSectionColour2d(c.x, c.y, &section, 0xFFFFFFFF, KRenderer::FromSection,
                                                     KRenderer::FromSection, c.flags, 0.0f);
                    }),
                    c);
      }
      {
        SCOPED_TRACE("four colours, flags from the section, size given unrotated");
        const Korvo::SectionData section = Section(texture, kSectionX, kSectionY, kSectionW, kSectionH, c.flags);
        ExpectDrawn(Shoot([&](KRenderer& r) {
                      prepare(r);
                      r.RenderTextureSection2d(c.x, c.y, &section, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                               kSectionW, kSectionH, KRenderer::FromSection, 0.0f);
                    }),
                    c);
      }
    }
}

// A 4 by 4 sprite of one texel, drawn with a preset over the background: the texel's
// colour is red 255, green 0, blue 255 with the case's alpha, the vertex colour is the
// case's. The background is red 0, green 255, blue 255, so a source alpha a blends to
// exactly red a, green 255 - a.
struct BlendCase {
  BlendPreset preset;
  std::uint8_t texelAlpha;
  std::uint32_t vertexColour;
  std::uint32_t expected;  // 0xRRGGBB
};

void PrintTo(const BlendCase& c, std::ostream* out) {
  *out << "preset " << static_cast<int>(c.preset) << " texel alpha " << int{c.texelAlpha} << " vertex 0x" << std::hex
       << c.vertexColour;
}

constexpr std::uint32_t kSource = 0xFF00FF;
constexpr std::uint32_t kUnder = kBackground & 0xFFFFFF;
constexpr std::uint32_t Blended(int alpha) {
  return static_cast<std::uint32_t>(alpha) << 16 | (255u - alpha) << 8 | 0xFFu;
}

const BlendCase kBlendCases[] = {
    // 1: opaque; the texel's alpha and the vertex alpha are ignored.
    {BlendPreset::Opaque, 0, 0xFFFFFFFF, kSource},
    {BlendPreset::Opaque, 7, 0xFFFFFFFF, kSource},
    {BlendPreset::Opaque, 255, 0x07FFFFFF, kSource},
    {BlendPreset::Opaque, 255, 0xFF00FFFF, 0x00FF},  // the colour is modulated by the vertex colour
    // 2: the vertex colour only.
    {BlendPreset::VertexColour, 0, 0x00336699, 0x336699},
    // 3: alpha test at 8 on texture alpha times vertex alpha, no blending.
    {BlendPreset::AlphaTested, 0, 0xFFFFFFFF, kUnder},
    {BlendPreset::AlphaTested, 7, 0xFFFFFFFF, kUnder},
    {BlendPreset::AlphaTested, 8, 0xFFFFFFFF, kSource},
    {BlendPreset::AlphaTested, 128, 0xFFFFFFFF, kSource},
    {BlendPreset::AlphaTested, 255, 0x07FFFFFF, kUnder},
    {BlendPreset::AlphaTested, 255, 0x08FFFFFF, kSource},
    {BlendPreset::AlphaTested, 255, 0xFF00FFFF, 0x00FF},
    // 4: blending by source alpha, nothing cut.
    {BlendPreset::AlphaBlend, 0, 0xFFFFFFFF, kUnder},
    {BlendPreset::AlphaBlend, 7, 0xFFFFFFFF, Blended(7)},
    {BlendPreset::AlphaBlend, 128, 0xFFFFFFFF, Blended(128)},
    {BlendPreset::AlphaBlend, 255, 0xFFFFFFFF, kSource},
    {BlendPreset::AlphaBlend, 255, 0x80FFFFFF, Blended(128)},
    // 5: one plus one.
    {BlendPreset::Additive, 0, 0xFFFFFFFF, 0xFFFFFF},
    // 6: blending by source alpha after the alpha test at 8.
    {BlendPreset::AlphaBlendTested, 0, 0xFFFFFFFF, kUnder},
    {BlendPreset::AlphaBlendTested, 7, 0xFFFFFFFF, kUnder},
    {BlendPreset::AlphaBlendTested, 8, 0xFFFFFFFF, Blended(8)},
    {BlendPreset::AlphaBlendTested, 128, 0xFFFFFFFF, Blended(128)},
    {BlendPreset::AlphaBlendTested, 255, 0xFFFFFFFF, kSource},
    {BlendPreset::AlphaBlendTested, 255, 0x07FFFFFF, kUnder},
    // 7: source alpha plus one.
    {BlendPreset::AdditiveSourceAlpha, 128, 0xFFFFFFFF, 0x80FFFF},
    // 8: the vertex colour, alpha tested on the texture's alpha.
    {BlendPreset::VertexColourAlphaTest, 7, 0xFF336699, kUnder},
    {BlendPreset::VertexColourAlphaTest, 8, 0xFF336699, 0x336699},
};

TEST_F(VellorSections, BlendPresetsGiveExactColoursOverTheBackground) {
  // Column i of the texture has the alpha of case i.
  const int count = static_cast<int>(sizeof kBlendCases / sizeof kBlendCases[0]);
  ASSERT_LE(count, kTextureSize * kTextureSize);
  KTexture* texture = MakeTexture(ImageFormat::A8R8G8B8, [&](int x, int y) {
    const int index = y * kTextureSize + x;
    const std::uint32_t alpha = index < count ? kBlendCases[index].texelAlpha : 0xFFu;
    return alpha << 24 | 0xFF00FFu;
  });
  ASSERT_NE(texture, nullptr);
  for (int index = 0; index < count; ++index) {
    const BlendCase& c = kBlendCases[index];
    SCOPED_TRACE(::testing::PrintToString(c));
    const Korvo::SectionData section =
        Section(texture, index % kTextureSize, index / kTextureSize, 1, 1, 0);
    const Screenshot shot = Shoot([&](KRenderer& r) {
      r.SetBlendPreset(c.preset);
      r.SetState(RenderStateType::MinFilter, FilterPoint, 0);
      r.SetState(RenderStateType::MagFilter, FilterPoint, 0);
      r.RenderTextureSectionColour2d(20, 30, &section, c.vertexColour, 4, 4, 0, 0.0f);
    });
    ASSERT_EQ(shot.width, 160);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(shot.At(20 + x, 30 + y), c.expected) << x << "," << y;
    EXPECT_EQ(shot.At(19, 30), kUnder);
    EXPECT_EQ(shot.At(24, 33), kUnder);
  }
}

}  // namespace
