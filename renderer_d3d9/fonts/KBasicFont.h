#pragma once
// A bitmap font made by the renderer: character codes (single bytes) mapped to letters,
// each a rectangle of a texture page that the renderer owns. Three sources: a font
// file packed into 256 by 256 pages, a square-cell image of 16 cells per row measured
// cell by cell, and the system's GUI font drawn into such an image at run time.
// The operations after the interface's keep this order.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/graphic/ImageData.h"
#include "base/plugin_border/IFont.h"
#include "base/plugin_border/KRenderer.h"

class KBasicRenderer;

namespace Vellor {

// Load flags.
enum FontFlags : std::int32_t {
  kFontPrefer1555 = 0x02,    // prefer A1R5G5B5 textures
  kFontHasAlpha = 0x04,      // the image has alpha
  kFontSquare = 0x10,        // square-cell font
  kFontFullSquare = 0x20,    // 16 rows of codes 0 to 255, else 8 rows of codes 32 to 159
};

// One letter: a rectangle of a texture (not owned) and its texture coordinates.
struct Letter {
  KTexture* texture = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  float u0 = 0.0f;
  float u1 = 0.0f;
  float v0 = 0.0f;
  float v1 = 0.0f;

  // The texture coordinates from the rectangle and the texture's size.
  void UpdateTexCoords();
};

}  // namespace Vellor

class KBasicFont : public KFont {
 public:
  using Colour = KRenderer::Colour;
  // Pixels between two letters.
  static constexpr int kLetterSpacing = 2;

  // registry: for the "ImageLoader" service; null for the default font.
  KBasicFont(KBasicRenderer* renderer, Qor::IEnvironment* registry);
  ~KBasicFont() override;
  KBasicFont(const KBasicFont&) = delete;
  KBasicFont& operator=(const KBasicFont&) = delete;

  int TextWidth(const char* text) override;
  int TextHeight(const char* text) override;
  int LetterSpacing() override { return kLetterSpacing; }

  // Loads the font again from its file, replacing its letters and page textures; a
  // font without a file keeps what it has.
  virtual void Reload();
  // Deletes every letter (the page textures stay with the renderer).
  virtual void ReleaseLetters();
  // Destroys the font's page textures (through the renderer) and the letters on them;
  // the renderer does it when it destroys the font.
  void DestroyPages();
  // The texture becomes one of the font's pages, destroyed with them.
  void AdoptPage(KTexture* texture);
  // A font file; false keeps the letters the font had.
  virtual bool Load(const char* file, int flags, std::uint32_t colourKey);
  // A square-cell image through the registry's "ImageLoader".
  virtual bool LoadFontSquare(const char* file, int flags, std::uint32_t colourKey);
  // Measures the cells of the image and makes their letters on the texture.
  virtual void BuildSquareLetters(int flags, KTexture* texture, const Qor::Graphic::ImageData* image);
  virtual void ReservedOperation() {}
  virtual float DrawLetterScaled(float x, float y, std::uint8_t code, float scaleX, float scaleY, Colour colour1,
                                 Colour colour2, Colour colour3, Colour colour4, float z);
  virtual int DrawLetter(int x, int y, std::uint8_t code, Colour colour, float z);
  // The text is read where it lies: drawing copies nothing.
  virtual void DrawTextScaled(int x, int y, std::string_view text, float scaleX, float scaleY, Colour colour1,
                              Colour colour2, Colour colour3, Colour colour4, float z);
  virtual void DrawText(int x, int y, std::string_view text, Colour colour, float z);
  virtual void DrawText3d(const float position[3], std::string_view text, const float scale[3], Colour colour);

  // The letter of a code, or null.
  const Vellor::Letter* FindLetter(std::uint32_t code) const;
  std::size_t LetterCount() const { return letters.size(); }
  const std::string& FileName() const { return fileName; }
  int Flags() const { return flags; }
  std::uint32_t ColourKey() const { return colourKey; }
  void SetColourKey(std::uint32_t key) { colourKey = key; }

 private:
  using LetterMap = std::map<std::uint32_t, std::unique_ptr<Vellor::Letter>>;

  void SetLetter(std::uint32_t code, const Vellor::Letter& letter);
  // True when the font has letters, after one reload when it had none.
  bool EnsureLetters();

  KBasicRenderer* renderer;
  LetterMap letters;
  std::string fileName;
  std::int32_t cellWidth = 0;
  std::int32_t cellHeight = 0;
  std::int32_t flags = 0;
  std::uint32_t colourKey = 0;
  Qor::IEnvironment* registry;
  // Textures of this font's letters (listed with the renderer, which owns them).
  std::vector<KTexture*> pages;
};
