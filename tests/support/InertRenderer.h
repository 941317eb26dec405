/*
 * Stands in for a renderer where code needs the interface but no device. The object keeps nothing,
 * so a setter has no influence on a later getter, and there is no order in which calls must come.
 * Creation, readiness and scene start all report failure, which leads a caller that checks them
 * away from drawing. A test that wants frames or resources has to override those calls together,
 * so that their answers agree.
 */
#pragma once
// A renderer object that answers every call without effect: nothing is drawn, queries
// answer false, zero or null, and operations that fill a given buffer hand it back
// untouched. Tests override what they need.

#include "base/plugin_border/KRenderer.h"

// Each method is marked override, so a changed signature in the renderer interface stops the build
// here instead of leaving a method that is no longer called.
class InertRenderer : public Qor::Service::ServiceImpl<KRenderer> {
 public:
  // The add calls do not keep the pointer, so the release, restore and destroy calls have nothing
  // to work through and ownership stays with the caller.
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
  // Creation fails by default; a test of a successful start overrides this, and usually IsReady
  // and BeginScene with it.
  bool Create(int, int, int, void*, bool, Qor::IEnvironment*) override { return false; }
  bool Release() override { return false; }
  void UnloadAssets() override {}
  bool OnWindowChanged() override { return false; }
  bool IsReady() override { return false; }
  // The matrix is not stored, so GetTransform cannot give it back.
  void SetTransform(TransformType, const Qor::matrix4*) override {}
  // False means that the frame is skipped. Code that obeys it does not get as far as drawing,
  // EndScene or Present, so a test that counts those calls must return true here.
  bool BeginScene() override { return false; }
  void EndScene() override {}
  std::int32_t Present(const Qor::Rect*, const Qor::Rect*) override { return 0; }
  bool ToggleFullscreen() override { return false; }
  bool SetMode(const DisplayMode*) override { return false; }
  bool IsFullscreen() override { return false; }
  bool IsVSync() override { return false; }
  void SetVSync(bool) override {}
  void AdjustWindowForMode(void*, bool) override {}
  // False is returned for every state, even though nothing has gone wrong; callers that check the
  // result see a refusal.
  bool SetState(RenderStateType, int, int) override { return false; }
  bool SetViewport(const Viewport*) override { return false; }
  bool SetSecondViewport(const Viewport*) override { return false; }
  // The caller's own pointer comes back with its contents as they were: an uninitialised viewport
  // stays uninitialised, and null stays null.
  Viewport* GetViewport(Viewport* out) override { return out; }
  Viewport* GetSecondViewport(Viewport* out) override { return out; }
  Qor::matrix4* GetTransform(Qor::matrix4* out, TransformType) override { return out; }
  // Width and height are both zero, so code that divides by them or works out an aspect ratio
  // needs an override with real sizes.
  int Width() override { return 0; }
  int Height() override { return 0; }
  Qor::Graphic::ImageFormat Format() override { return Qor::Graphic::ImageFormat::None; }
  void Clear(bool, bool) override {}
  bool IsTextureFormatSupported(Qor::Graphic::ImageFormat, bool) override { return false; }
  // The texture calls all answer null, the same as a failed load, so code under test follows its
  // path for a missing texture.
  KTexture* CreateTextureFromImage(const Qor::Graphic::ImageData*, int, std::int32_t) override { return nullptr; }
  KTexture* CreateTexture(int, int, Qor::Graphic::ImageFormat, int, bool) override { return nullptr; }
  KTexture* LoadTexture(const char*, Qor::Graphic::ImageFormat, std::uint32_t, int) override { return nullptr; }
  void SetTexture(int, KTexture*) override {}
  bool CopyDataToTexture(KTexture*, const Qor::Graphic::ImageData*, std::uint32_t, int) override { return false; }
  // The image is not filled in, and false tells the caller not to use it.
  bool ImageDataFromTexture(KTexture*, Qor::Graphic::ImageData*, int) override { return false; }
  bool SetLight(int, const Light*) override { return false; }
  bool SetMaterial(const Material*) override { return false; }
  KVertexBuffer* CreateVertexBufferFromMesh(Mesh::IMesh*, VertexType) override { return nullptr; }
  // Unlike the create calls, this one does not answer null: it hands back the source itself. Both
  // pointers then name one buffer, so changing the copy changes the source too.
  KVertexBuffer* CopyVertexBuffer(KVertexBuffer* source) override { return source; }
  // The two overloads share a name. A derived class that overrides just one hides the other from
  // calls made through that class, though calls through the interface still reach both.
  KVertexBuffer* CreateVertexBuffer(VertexType) override { return nullptr; }
  KVertexBuffer* CreateVertexBuffer(int, VertexType) override { return nullptr; }
  void DestroyVertexBuffer(KVertexBuffer*) override {}
  bool RenderVertexBuffer(KVertexBuffer*, int, int) override { return false; }
  bool RenderMesh(Mesh::IMesh*) override { return false; }
  // No font is made, not even the default one, so callers receive null and the text calls below
  // must be able to take it; they ignore their arguments.
  KFont* LoadFontSquare(const char*, int, std::uint32_t) override { return nullptr; }
  KFont* LoadFont(const char*, std::uint32_t) override { return nullptr; }
  KFont* CreateDefaultFont() override { return nullptr; }
  void RenderTextScaled(KFont*, int, int, const char*, float, float, Colour, Colour, Colour, Colour,
      float) override {}
  void RenderText(KFont*, int, int, const char*, Colour, float) override {}
  void RenderText3d(KFont*, const float*, const char*, const float*, Colour) override {}
  // The projection calls return the array they were given with its coordinates unchanged, so a
  // result can be read but is still the input point.
  float* ProjectToScreen(float point[3]) override { return point; }
  float* Project(float point[3], const Viewport*, const Qor::matrix4*, const Qor::matrix4*,
      const Qor::matrix4*) override { return point; }
  float* Unproject(float point[3], const Viewport*, const Qor::matrix4*, const Qor::matrix4*,
      const Qor::matrix4*) override { return point; }
  // There is no return value to show that the ray was not worked out; the caller's arrays keep
  // what they held, so they need values beforehand.
  void ScreenToRay(int, int, float*, float*, float) override {}
  // The drawing calls from here on return nothing, so a caller cannot tell that they had no
  // effect. A test that checks drawing overrides the exact form its code uses, since none of them
  // passes its work on to another.
  void RenderLine2d(const int*, const int*, Colour, Colour, float) override {}
  void RenderLine3d(const float*, const float*, Colour, Colour) override {}
  void RenderRect2d(const int*, const int*, Colour, float) override {}
  void RenderRect3d(const float*, const float*, Colour) override {}
  void RenderQuadOutline3d(const float*, const float*, const float*, const float*, Colour) override {}
  void RenderTexturedTriangle3d(const float*, const float*, const float*, const float*, Colour, Colour,
      Colour) override {}
  void RenderTriangle3d(const float*, const float*, const float*, Colour, Colour, Colour) override {}
  void RenderTexturedTriangle2d(const int*, const int*, const int*, const float*, Colour, Colour, Colour,
      float) override {}
  void RenderTriangle2d(const int*, const int*, const int*, Colour, Colour, Colour, float) override {}
  void RenderQuad2d(int, int, int, int, Colour, Colour, Colour, Colour, float) override {}
  void RenderTexturedQuad2d(int, int, int, int, const float*, Colour, Colour, Colour, Colour, float) override {}
  void RenderQuad2dCorners(const float*, const float*, Colour, Colour, Colour, Colour, float) override {}
  void RenderQuad2dFloat(float, float, float, float, const float*, Colour, Colour, Colour, Colour,
      float) override {}
  void RenderTexturedQuad3d(const float*, const float*, const float*, const float*, const float*, Colour,
      Colour, Colour, Colour) override {}
  void RenderQuad3dSized(const float*, const float*, float, float, float, float, Colour, Colour, Colour,
      Colour) override {}
  void RenderColouredQuad3dSized(const float*, const float*, Colour, Colour, Colour, Colour) override {}
  void RenderQuad3dTexRect(const float*, const float*, const float*, const float*, float, float, float, float,
      Colour, Colour, Colour, Colour) override {}
  void RenderColouredQuad3d(const float*, const float*, const float*, const float*, Colour, Colour, Colour,
      Colour) override {}
  // The section data is not read, so a null or half-filled section does no harm here.
  void RenderTextureSection3d(const float*, const float*, const float*, const float*,
      const Korvo::SectionData*, Colour, Colour, Colour, Colour, int) override {}
  void RenderTextureSection2d(int, int, const Korvo::SectionData*, Colour, Colour, Colour, Colour, int, int,
      int, float) override {}
  void RenderTextureSectionColour2d(int, int, const Korvo::SectionData*, Colour, int, int, int, float) override {}
  void RenderBoxOutline3d(const float*, const float*, Colour) override {}
  void RenderBoundingBox(const BoundingBox*, Colour) override {}
  void RenderBox3d(const float*, const float*, Colour) override {}
  void SetBlendPreset(BlendPreset) override {}
  // False goes with the fact that no file is written; a test must not wait for one or read it.
  bool SaveScreenshot(const char*) override { return false; }
  void ReservedOperation(std::int32_t) override {}
  // Zero modes agrees with GetModes answering false. An override of one needs the other as well,
  // or a caller would size its list by a count that is then not filled.
  int ModeCount() override { return 0; }
  bool GetModes(DisplayMode*, int) override { return false; }
  // The two offsets are left as the caller set them, not cleared to zero.
  float* PixelOffset(float out[2]) override { return out; }
};
