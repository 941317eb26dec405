/*
 * Keeps one texture rectangle per character code and draws text as a textured quad for each
 * letter. The letters come from a font file, whose separate images Load packs onto pages, or from
 * one picture of 16 by 16 cells, which LoadFontSquare measures cell by cell. Both record the file,
 * flags and colour key, so that Reload can repeat the load when EnsureLetters finds no letters.
 * Letters only point to their textures, so DestroyPages removes the letters of a page before the
 * page itself.
 */
#include "renderer_d3d9/fonts/KBasicFont.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "base/graphic/ContextDescriptor.h"
#include "base/graphic/ImageFormatManager.h"
#include "base/io/FileStream.h"
#include "base/log/DebugLog.h"
#include "renderer_d3d9/drawing/KBasicRenderer.h"
#include "renderer_d3d9/fonts/FontFile.h"
#include "renderer_d3d9/fonts/SectionLayout.h"
#include "renderer_d3d9/resources/CDX9Texture.h"

using Qor::Graphic::ImageFormat;
using Vellor::Letter;

namespace {

constexpr int kPageSize = 256;
constexpr int kCells = 16;
// The letter bytes that a null text is measured by: Ä, Ö, Ü, ß, y, g.
constexpr char kTallLetters[] = "\xC4\xD6\xDC\xDF" "yg";

// One page of a file load: its layout, then its texture.
struct Page {
  // The texture is not owned here: Load either hands it on to the font's pages or destroys it when
  // a later page fails.
  std::unique_ptr<Vellor::SectionLayout> layout = std::make_unique<Vellor::SectionLayout>(kPageSize);
  KTexture* texture = nullptr;
};

// Places every letter, in ascending code order, on the first page that takes it.
bool PackLetters(const Vellor::FontFile& file, std::vector<Page>& pages, const char* name) {
  // Earlier pages are tried again for each letter, so a small one can still fill a gap there. The
  // 2 added to each side is the margin: a 10 by 14 letter asks for 12 by 16. The position is not
  // kept here, as Load asks the layout for it again.
  for (const auto& [code, image] : file.letters) {
    const int w = image->width + 2;
    const int h = image->height + 2;
    Vellor::PageRect placed;
    bool done = false;
    for (Page& page : pages) {
      done = page.layout->Insert(w, h, code, placed);
      if (done) break;
    }
    if (done) continue;
    pages.emplace_back();
    if (!pages.back().layout->Insert(w, h, code, placed)) {
      Qor::DebugLogError("KBasicFont::Load - Section Layout Insert failed! %s, letter %u", name, code);
      return false;
    }
  }
  return true;
}

// The letter's texture coordinates at the corners top left, top right, bottom left, bottom right.
std::array<float, 8> QuadTexCoords(const Letter& letter) {
  return {letter.u0, letter.v0, letter.u1, letter.v0, letter.u0, letter.v1, letter.u1, letter.v1};
}

// The letter's rows into the page image at (x, y); both have the same format.
void CopyLetter(const Qor::Graphic::Image& letter, Qor::Graphic::ImageData& page, int x, int y) {
  const auto rowBytes = static_cast<std::size_t>(letter.RowBytes());
  if (rowBytes == 0) return;  // a letter of width 0 has no pixels
  for (int row = 0; row < letter.height; ++row)
    std::memcpy(page.PixelPointer(x, y + row), letter.pixels.data() + row * rowBytes, rowBytes);
}

}  // namespace

// Must run again whenever the rectangle or texture changes. With x = 1, width = 10 and a texture
// 256 wide, u0 is 1/256 and u1 is 11/256. Without a texture or its size the divisor is 1, which
// avoids a division by zero.
void Vellor::Letter::UpdateTexCoords() {
  const float tw = texture && texture->textureWidth ? static_cast<float>(texture->textureWidth) : 1.0f;
  const float th = texture && texture->textureHeight ? static_cast<float>(texture->textureHeight) : 1.0f;
  u0 = static_cast<float>(x) / tw;
  u1 = static_cast<float>(x + width) / tw;
  v0 = static_cast<float>(y) / th;
  v1 = static_cast<float>(y + height) / th;
}

KBasicFont::KBasicFont(KBasicRenderer* owner, Qor::IEnvironment* environment)
    : renderer(owner), registry(environment) {}

KBasicFont::~KBasicFont() = default;

// Spacing counts only between letters, so the last one is taken off again. If no code has a letter
// the result is 0, where the subtraction alone would give a negative width.
int KBasicFont::TextWidth(const char* text) {
  if (!text || !*text) return 0;
  int width = 0;
  bool any = false;
  for (const char* c = text; *c; ++c) {
    // Where char is signed, the byte 0xC4 would otherwise turn into a huge code instead of 196 and
    // never be found.
    const Letter* letter = FindLetter(static_cast<unsigned char>(*c));
    if (!letter) continue;
    width += letter->width + kLetterSpacing;
    any = true;
  }
  return any ? width - kLetterSpacing : 0;
}

int KBasicFont::TextHeight(const char* text) {
  int height = 0;
  for (const char* c = text ? text : kTallLetters; *c; ++c) {
    if (const Letter* letter = FindLetter(static_cast<unsigned char>(*c))) height = std::max(height, letter->height);
  }
  return height;
}

// The result belongs to the font and lasts only until its code is set again or its letter is
// removed.
const Letter* KBasicFont::FindLetter(std::uint32_t code) const {
  const auto found = letters.find(code);
  return found == letters.end() ? nullptr : found->second.get();
}

void KBasicFont::SetLetter(std::uint32_t code, const Letter& letter) {
  letters[code] = std::make_unique<Letter>(letter);
}

void KBasicFont::Reload() {
  if (!renderer || fileName.empty()) return;
  // A copy, because the loaders assign fileName from the pointer they are given.
  const std::string file = fileName;
  if (flags & Vellor::kFontSquare)
    LoadFontSquare(file.c_str(), flags, colourKey);
  else
    Load(file.c_str(), flags, colourKey);
}

// The pages stay in the list; the next successful load destroys them through DestroyPages.
void KBasicFont::ReleaseLetters() { letters.clear(); }

// Letters set with a texture that is not one of the pages survive. The others must go first, or
// they would point to destroyed textures.
void KBasicFont::DestroyPages() {
  for (auto it = letters.begin(); it != letters.end();) {
    const bool onPage = std::find(pages.begin(), pages.end(), it->second->texture) != pages.end();
    it = onPage ? letters.erase(it) : std::next(it);
  }
  for (KTexture* page : pages) renderer->DestroyTexture(page);
  pages.clear();
}

void KBasicFont::AdoptPage(KTexture* texture) {
  if (texture) pages.push_back(texture);
}

// Reading, packing and creating textures all work on local data, so a failure in any of them
// leaves the current letters and pages as they were.
bool KBasicFont::Load(const char* file, int loadFlags, std::uint32_t key) {
  if (!renderer || !file) return false;
  Qor::IO::FileStream stream;
  if (!stream.Open(file, Qor::OS::OpenRead)) {
    Qor::DebugLogError("KBasicFont::Load - %s cannot be opened", file);
    return false;
  }
  Vellor::FontFile contents;
  if (!Vellor::ReadFontFile(stream, contents, file)) return false;
  stream.Close();

  std::vector<Page> made;
  if (!PackLetters(contents, made, file)) return false;
  ImageFormat pageFormat = contents.format;
  if (renderer->IsTextureFormatSupported(ImageFormat::A8R8G8B8, false))
    pageFormat = ImageFormat::A8R8G8B8;
  else if (renderer->IsTextureFormatSupported(ImageFormat::A4R4G4B4, false))
    pageFormat = ImageFormat::A4R4G4B4;
  for (Page& page : made) {
    page.texture = renderer->CreateTexture(kPageSize, kPageSize, pageFormat, 1, false);
    if (page.texture) continue;
    Qor::DebugLogError("KBasicFont::Load - %s: no texture for a letter page", file);
    for (Page& undo : made) renderer->DestroyTexture(undo.texture);
    return false;
  }

  // The new letters replace the old ones only now that every page exists.
  DestroyPages();
  for (Page& page : made) {
    Qor::Graphic::ContextDescriptor view;
    view.CreateData(kPageSize, kPageSize, contents.format);
    // Margins and gaps between letters thus hold the colour key, the same value that the
    // conversion below receives.
    view.FillBox(0, 0, kPageSize, kPageSize, key);
    page.layout->ForEach([&](std::uint32_t code, const Vellor::PageRect& rect) {
      const Qor::Graphic::Image& image = *contents.letters.at(code);
      // Skips the margin: a letter placed at (0, 0) has its first pixel at (1, 1).
      CopyLetter(image, view, rect.x0 + 1, rect.y0 + 1);
      Letter letter;
      letter.texture = page.texture;
      letter.width = image.width;
      letter.height = image.height;
      letter.x = rect.x0 + 1;
      letter.y = rect.y0 + 1;
      letter.UpdateTexCoords();
      SetLetter(code, letter);
    });
    if (!view.ConvertSelfTo(pageFormat, 0, true, key))
      Qor::DebugLogError("KBasicFont::Load - %s: a page cannot be converted to format %u", file,
                         static_cast<unsigned>(pageFormat));
    renderer->CopyDataToTexture(page.texture, &view, 0, 0);
    pages.push_back(page.texture);
  }
  // Recorded only after success, so Reload repeats the last load that worked.
  fileName = file;
  flags = loadFlags;
  colourKey = key;
  return true;
}

// The file is read twice: as an image whose pixels can be measured, and as the texture to draw
// from.
bool KBasicFont::LoadFontSquare(const char* file, int loadFlags, std::uint32_t key) {
  Qor::Graphic::IImageFormatManager* loader = Vellor::ImageLoaderOf(registry);
  if (!renderer || !file || !loader) return false;
  std::unique_ptr<Qor::Graphic::ImageData> image(loader->LoadImage(file, nullptr));
  if (!image) {
    Qor::DebugLogF("KBasicFont::LoadFontSquare File %s %s", file, Qor::Graphic::ImageLoadFailure(file));
    return false;
  }
  // The alpha flag serves this load only and is not stored, so a reload works it out again from
  // the image.
  int used = loadFlags | Vellor::kFontSquare;
  if (image->Format() == ImageFormat::A1R5G5B5 || image->Format() == ImageFormat::A8R8G8B8)
    used |= Vellor::kFontHasAlpha;
  auto supported = [this](ImageFormat format) { return renderer->IsTextureFormatSupported(format, false); };
  ImageFormat format = ImageFormat::A8R8G8B8;
  if ((used & Vellor::kFontPrefer1555) && supported(ImageFormat::A1R5G5B5)) format = ImageFormat::A1R5G5B5;
  // Alpha outranks the 1555 preference: with both set and A8R8G8B8 supported, A8R8G8B8 is used. If
  // neither format below is supported, the earlier choice stands.
  if (used & Vellor::kFontHasAlpha) {
    if (supported(ImageFormat::A8R8G8B8))
      format = ImageFormat::A8R8G8B8;
    else if (supported(ImageFormat::A4R4G4B4))
      format = ImageFormat::A4R4G4B4;
  }
  KTexture* texture = renderer->LoadTexture(file, format, key, 1);
  if (!texture) return false;
  DestroyPages();
  AdoptPage(texture);
  fileName = file;
  flags = loadFlags | Vellor::kFontSquare;
  // Must be set before the call below, which compares pixels with this member.
  colourKey = key;
  BuildSquareLetters(used, texture, image.get());
  return true;
}

// Cuts the picture into cells and trims each to its used columns. A full square starts at code 0;
// otherwise only the upper eight rows are read, starting at code 32, so row 2, column 1 is 16 * (2
// + 2) + 1 = 65, the letter A.
void KBasicFont::BuildSquareLetters(int buildFlags, KTexture* texture, const Qor::Graphic::ImageData* image) {
  if (!image) return;
  const bool full = (buildFlags & Vellor::kFontFullSquare) != 0;
  const int rows = full ? kCells : kCells / 2;
  cellWidth = image->Width() / kCells;
  cellHeight = image->Height() / kCells;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kCells; ++c) {
      // Cells of any size are read and placed at multiples of the cell size.
      auto columnUsed = [&](int x) {
        for (int y = 0; y < cellHeight; ++y)
          if (image->GetPixel(cellWidth * c + x, cellHeight * r + y) != colourKey) return true;
        return false;
      };
      int left = 0;
      while (left < cellWidth && !columnUsed(left)) ++left;
      int right = cellWidth - 1;
      while (right >= left && !columnUsed(right)) --right;
      // True only for a blank cell, which gets about half the cell's width: 16 columns give right
      // = 7 and a width of 8. Ink in columns 3 to 9 would give a width of 7.
      if (right < left) {
        left = 0;
        right = (cellWidth - 1) / 2;
      }
      Letter letter;
      letter.texture = texture;
      letter.width = right - left + 1;
      letter.height = cellHeight;
      letter.x = cellWidth * c + left;
      letter.y = cellHeight * r;
      letter.UpdateTexCoords();
      SetLetter(static_cast<std::uint32_t>(kCells * (full ? r : r + 2) + c), letter);
    }
  }
  const Letter* capitalI = FindLetter('I');
  auto space = letters.find(' ');
  if (capitalI && space != letters.end()) space->second->width = capitalI->width;
}

// Loads on first use; without a recorded file Reload does nothing and the result is false.
bool KBasicFont::EnsureLetters() {
  if (letters.empty()) Reload();
  if (!letters.empty()) return true;
  Qor::DebugLogF("CBasicFont::DrawText no letters");
  return false;
}

int KBasicFont::DrawLetter(int x, int y, std::uint8_t code, Colour colour, float z) {
  const Letter* letter = FindLetter(code);
  if (!letter || !renderer) return 0;
  const std::array<float, 8> texCoords = QuadTexCoords(*letter);
  renderer->SetTexture(0, letter->texture);
  renderer->RenderTexturedQuad2d(x, y, letter->width, letter->height, texCoords.data(), colour, colour, colour, colour,
                                 z);
  return letter->width;
}

float KBasicFont::DrawLetterScaled(float x, float y, std::uint8_t code, float scaleX, float scaleY, Colour colour1,
                                   Colour colour2, Colour colour3, Colour colour4, float z) {
  const Letter* letter = FindLetter(code);
  if (!letter || !renderer) return 0.0f;
  const std::array<float, 8> texCoords = QuadTexCoords(*letter);
  // The advance keeps its fraction while the quad is cut to whole pixels: a width of 7 at scale
  // 1.5 draws 10 pixels but advances 10.5, so rounding does not add up along the text.
  const float width = static_cast<float>(letter->width) * scaleX;
  renderer->SetTexture(0, letter->texture);
  renderer->RenderTexturedQuad2d(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                                 static_cast<int>(static_cast<float>(letter->height) * scaleY), texCoords.data(),
                                 colour1, colour2, colour3, colour4, z);
  return width;
}

// Draws a single line: a line break is looked up like any other code and does not move y.
void KBasicFont::DrawText(int x, int y, std::string_view text, Colour colour, float z) {
  if (!EnsureLetters()) return;
  for (const char c : text) x += DrawLetter(x, y, static_cast<std::uint8_t>(c), colour, z) + LetterSpacing();
}

void KBasicFont::DrawTextScaled(int x, int y, std::string_view text, float scaleX, float scaleY, Colour colour1,
                                Colour colour2, Colour colour3, Colour colour4, float z) {
  float pen = static_cast<float>(x);
  for (const char c : text) {
    const float advance = DrawLetterScaled(pen, static_cast<float>(y), static_cast<std::uint8_t>(c), scaleX, scaleY,
                                           colour1, colour2, colour3, colour4, z);
    pen += static_cast<float>(LetterSpacing()) * scaleX + advance;
  }
}

void KBasicFont::DrawText3d(const float position[3], std::string_view text, const float scale[3], Colour colour) {
  if (!EnsureLetters() || !renderer) return;
  float pen[3] = {position[0], position[1], position[2]};
  for (const char c : text) {
    const Letter* letter = FindLetter(static_cast<unsigned char>(c));
    // A code without a letter is passed over and leaves the pen where it is.
    if (!letter) continue;
    const float w = scale[0] * static_cast<float>(letter->width);
    const float h = scale[1] * static_cast<float>(letter->height);
    const float p2[3] = {pen[0] + w, pen[1], pen[2]};
    const float p3[3] = {pen[0], pen[1] + h, pen[2]};
    const float p4[3] = {pen[0] + w, pen[1] + h, pen[2]};
    renderer->SetTexture(0, letter->texture);
    renderer->RenderQuad3dTexRect(pen, p2, p3, p4, letter->u0, letter->v0, letter->u1, letter->v1, colour, 0, 0, 0);
    pen[0] += static_cast<float>(LetterSpacing() + letter->width) * scale[0];
  }
}
