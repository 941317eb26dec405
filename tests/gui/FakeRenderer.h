#pragma once
// A renderer for the GUI tests: records the arguments of the calls through which the GUI
// draws (viewport, blend preset, texture, quads, rectangles, lines, sections, text) as
// one line each, and does nothing for the rest.

#include <string>
#include <vector>

#include "base/plugin_border/KRenderer.h"
#include "tests/support/InertRenderer.h"

namespace GUITest {

class FakeRenderer : public InertRenderer {
 public:
  std::vector<std::string> calls;
  // Only the drawing calls: quads, rectangles, lines, sections and text.
  std::vector<std::string> Draws() const;
  void Clear() { calls.clear(); }
  using InertRenderer::Clear;

  // The render states set, as "type,value" each; kept apart from the drawing calls.
  std::vector<std::string> states;

  int width = 800;
  int height = 600;
  Viewport viewport;

  bool SetViewport(const Viewport* v) override;
  Viewport* GetViewport(Viewport* out) override;
  int Width() override { return width; }
  int Height() override { return height; }
  void SetBlendPreset(BlendPreset preset) override;
  bool SetState(RenderStateType type, int value, int stage) override;
  void SetTexture(int stage, KTexture* texture) override;
  void RenderQuad2d(int x, int y, int w, int h, Colour c1, Colour c2, Colour c3, Colour c4, float z) override;
  void RenderRect2d(const int position[2], const int size[2], Colour colour, float z) override;
  void RenderLine2d(const int p1[2], const int p2[2], Colour c1, Colour c2, float z) override;
  void RenderTextureSectionColour2d(int x, int y, const Korvo::SectionData* section, Colour colour, int w, int h,
                                    int flags, float z) override;
  void RenderText(KFont* font, int x, int y, const char* text, Colour colour, float z) override;
  void RenderTextScaled(KFont* font, int x, int y, const char* text, float scaleX, float scaleY, Colour c1,
                        Colour c2, Colour c3, Colour c4, float z) override;

  // Not recorded; the rest answers as the inert renderer does.
  bool Create(int, int, int, void*, bool, Qor::IEnvironment*) override { return true; }
  bool Release() override { return true; }
  bool OnWindowChanged() override { return true; }
  bool IsReady() override { return true; }
  bool BeginScene() override { return true; }
  bool SetSecondViewport(const Viewport*) override { return true; }
  bool IsTextureFormatSupported(Qor::Graphic::ImageFormat, bool) override { return true; }
  bool CopyDataToTexture(KTexture*, const Qor::Graphic::ImageData*, std::uint32_t, int) override { return true; }
};

// Letters of a fixed width and height.
class FakeFont : public KFont {
 public:
  FakeFont(int letterWidth, int letterHeight) : letterWidth_(letterWidth), letterHeight_(letterHeight) {}
  int TextWidth(const char* text) override;
  int TextHeight(const char*) override { return letterHeight_; }

 private:
  int letterWidth_;
  int letterHeight_;
};

}  // namespace GUITest
