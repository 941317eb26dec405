#pragma once
// A renderer for the GUI tests: records the arguments of the calls through which the GUI
// draws (viewport, blend preset, texture, quads, rectangles, lines, sections, text) as
// one line each, and does nothing for the rest.

#include <string>
#include <vector>

#include "base/plugin_border/KRenderer.h"

namespace GUITest {

class FakeRenderer : public Qor::Service::ServiceImpl<KRenderer> {
 public:
  std::vector<std::string> calls;
  // Only the drawing calls: quads, rectangles, lines, sections and text.
  std::vector<std::string> Draws() const;
  void Clear() { calls.clear(); }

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

  // Not recorded.
  void AddTexture(KTexture*) override {}
  void AddVertexBuffer(KVertexBuffer*) override {}
  void AddFont(KFont*) override {}
  void ReleaseAllTextures() override {}
  void DestroyTexture(KTexture*) override {}
  void DestroyAllTextures() override {}
  void RestoreAllTextures() override {}
  void RestoreDeviceStates() override {}
  void DestroyAllVertexBuffers() override {}
  void ReleaseAllVertexBuffers() override {}
  void RestoreAllVertexBuffers() override {}
  void RestoreAllFonts() override {}
  void DestroyFont(KFont*) override {}
  void DestroyAllFonts() override {}
  bool Create(int, int, int, void*, bool, Qor::IEnvironment*) override { return true; }
  bool Release() override { return true; }
  void UnloadAssets() override {}
  bool OnWindowChanged() override { return true; }
  bool IsReady() override { return true; }
  void SetTransform(TransformType, const Qor::matrix4*) override {}
  bool BeginScene() override { return true; }
  void EndScene() override {}
  std::int32_t Present(const Qor::Rect*, const Qor::Rect*) override { return {}; }
  bool ToggleFullscreen() override { return true; }
  bool SetMode(const DisplayMode*) override { return true; }
  bool IsFullscreen() override { return true; }
  bool IsVSync() override { return true; }
  void SetVSync(bool) override {}
  void AdjustWindowForMode(void*, bool) override {}
  bool SetSecondViewport(const Viewport*) override { return true; }
  Viewport* GetSecondViewport(Viewport*) override { return nullptr; }
  Qor::matrix4* GetTransform(Qor::matrix4*, TransformType) override { return nullptr; }
  Qor::Graphic::ImageFormat Format() override { return {}; }
  void Clear(bool, bool) override {}
  bool IsTextureFormatSupported(Qor::Graphic::ImageFormat, bool) override { return true; }
  KTexture* CreateTextureFromImage(const Qor::Graphic::ImageData*, int, std::int32_t) override { return nullptr; }
  KTexture* CreateTexture(int, int, Qor::Graphic::ImageFormat, int, bool) override { return nullptr; }
  KTexture* LoadTexture(const char*, Qor::Graphic::ImageFormat, std::uint32_t, int) override { return nullptr; }
  bool CopyDataToTexture(KTexture*, const Qor::Graphic::ImageData*, std::uint32_t, int) override { return true; }
  bool ImageDataFromTexture(KTexture*, Qor::Graphic::ImageData*, int) override { return true; }
  bool SetLight(int, const Light*) override { return true; }
  bool SetMaterial(const Material*) override { return true; }
  KVertexBuffer* CreateVertexBufferFromMesh(Mesh::IMesh*, VertexType) override { return nullptr; }
  KVertexBuffer* CopyVertexBuffer(KVertexBuffer*) override { return nullptr; }
  KVertexBuffer* CreateVertexBuffer(VertexType) override { return nullptr; }
  KVertexBuffer* CreateVertexBuffer(int, VertexType) override { return nullptr; }
  void DestroyVertexBuffer(KVertexBuffer*) override {}
  bool RenderVertexBuffer(KVertexBuffer*, int, int) override { return true; }
  bool RenderMesh(Mesh::IMesh*) override { return true; }
  KFont* LoadFontSquare(const char*, int, std::uint32_t) override { return nullptr; }
  KFont* LoadFont(const char*, std::uint32_t) override { return nullptr; }
  KFont* CreateDefaultFont() override { return nullptr; }
  void RenderText3d(KFont*, const float[3], const char*, const float[3], Colour) override {}
  float* ProjectToScreen(float[3]) override { return nullptr; }
  float* Project(float[3], const Viewport*, const Qor::matrix4*, const Qor::matrix4*, const Qor::matrix4*) override { return nullptr; }
  float* Unproject(float[3], const Viewport*, const Qor::matrix4*, const Qor::matrix4*, const Qor::matrix4*) override { return nullptr; }
  void ScreenToRay(int, int, float[3], float[3], float) override {}
  void RenderLine3d(const float[3], const float[3], Colour, Colour) override {}
  void RenderRect3d(const float[3], const float[2], Colour) override {}
  void RenderQuadOutline3d(const float[3], const float[3], const float[3], const float[3], Colour) override {}
  void RenderTexturedTriangle3d(const float[3], const float[3], const float[3], const float[6], Colour, Colour, Colour) override {}
  void RenderTriangle3d(const float[3], const float[3], const float[3], Colour, Colour, Colour) override {}
  void RenderTexturedTriangle2d(const int[2], const int[2], const int[2], const float[6], Colour, Colour, Colour, float) override {}
  void RenderTriangle2d(const int[2], const int[2], const int[2], Colour, Colour, Colour, float) override {}
  void RenderTexturedQuad2d(int, int, int, int, const float[8], Colour, Colour, Colour, Colour, float) override {}
  void RenderQuad2dCorners(const float[8], const float[8], Colour, Colour, Colour, Colour, float) override {}
  void RenderQuad2dFloat(float, float, float, float, const float[8], Colour, Colour, Colour, Colour, float) override {}
  void RenderTexturedQuad3d(const float[3], const float[3], const float[3], const float[3], const float[8], Colour, Colour, Colour, Colour) override {}
  void RenderQuad3dSized(const float[3], const float[2], float, float, float, float, Colour, Colour, Colour, Colour) override {}
  void RenderColouredQuad3dSized(const float[3], const float[2], Colour, Colour, Colour, Colour) override {}
  void RenderQuad3dTexRect(const float[3], const float[3], const float[3], const float[3], float, float, float, float, Colour, Colour, Colour, Colour) override {}
  void RenderColouredQuad3d(const float[3], const float[3], const float[3], const float[3], Colour, Colour, Colour, Colour) override {}
  void RenderTextureSection3d(const float[3], const float[3], const float[3], const float[3], const Korvo::SectionData*, Colour, Colour, Colour, Colour, int) override {}
  void RenderTextureSection2d(int, int, const Korvo::SectionData*, Colour, Colour, Colour, Colour, int, int, int, float) override {}
  void RenderBoxOutline3d(const float[3], const float[3], Colour) override {}
  void RenderBoundingBox(const BoundingBox*, Colour) override {}
  void RenderBox3d(const float[3], const float[3], Colour) override {}
  bool SaveScreenshot(const char*) override { return true; }
  void ReservedOperation(std::int32_t) override {}
  int ModeCount() override { return {}; }
  bool GetModes(DisplayMode*, int) override { return true; }
  float* PixelOffset(float[2]) override { return nullptr; }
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
