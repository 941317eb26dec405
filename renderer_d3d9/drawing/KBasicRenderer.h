#pragma once
// The device-independent half of the renderer: the resource lists it owns, the kept
// states, transforms, viewport, material and lights (so that a reset device can be
// brought back), the sorted display-mode list, projection, the compound shapes and
// image sections built on a few primitives, text through fonts, the default font and
// the window styles around full-screen switches. A device class derives from it and
// implements the device operations (marked below); nothing here touches a device.

#include <cstdarg>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "base/log/DebugLog.h"
#include "base/plugin_border/KRenderer.h"

class KBasicFont;
namespace Korvo::Asset {
class IAssetLoader;
}

namespace Vellor {

// Receives the renderer's category messages; nothing attaches one in the program.
class ICategoryLogger {
 public:
  virtual ~ICategoryLogger() = default;
  virtual void Log(const char* category, const char* message) = 0;
};

// Category of asset and texture messages.
constexpr char kCategoryGeneral[] = "Renderer.General";
// Category of mode and window messages.
constexpr char kCategoryFull[] = "Renderer.Full";

// The window's state before it went full screen, field for field the Win32 placement
// record without its length.
struct SavedPlacement {
  std::uint32_t flags = 0;
  std::uint32_t showCommand = 0;
  std::int32_t minPosition[2] = {};
  std::int32_t maxPosition[2] = {};
  std::int32_t normalRect[4] = {};
};

}  // namespace Vellor

class KBasicRenderer : public Qor::Service::ServiceImpl<KRenderer> {
 public:
  // (state type, stage) -> last value sent.
  using StateKey = std::pair<std::int32_t, std::int32_t>;
  using StateCache = std::map<StateKey, std::int32_t>;
  static constexpr int kLightCount = 8;
  // Bytes of one entry that GetModes copies.
  static constexpr int kModeEntryBytes = 16;

  KBasicRenderer();
  ~KBasicRenderer() override;
  KBasicRenderer(const KBasicRenderer&) = delete;
  KBasicRenderer& operator=(const KBasicRenderer&) = delete;

  // Resource lists. The destroy operations leave an unlisted pointer alone.
  void AddTexture(KTexture* texture) override;
  void AddVertexBuffer(KVertexBuffer* buffer) override;
  // Only fonts made by a renderer (KBasicFont) are listed; others are refused.
  void AddFont(KFont* font) override;
  void ReleaseAllTextures() override;
  void DestroyTexture(KTexture* texture) override;
  void DestroyAllTextures() override;
  // Empty here: the device class re-creates its textures.
  void RestoreAllTextures() override {}
  void RestoreDeviceStates() override;
  void DestroyAllVertexBuffers() override;
  void ReleaseAllVertexBuffers() override;
  void RestoreAllVertexBuffers() override;
  void RestoreAllFonts() override;
  void DestroyFont(KFont* font) override;
  void DestroyAllFonts() override;

  // The asset bridge: deletes the asset objects that LoadAssets made and announces it.
  void UnloadAssets() override;

  // Keeps the transform (types 0 to 4); the device class applies it as well.
  void SetTransform(TransformType type, const Qor::matrix4* matrix) override;
  // Keeps and restores the window's menu, placement and styles (Win32; nothing elsewhere).
  void AdjustWindowForMode(void* window, bool windowed) override;
  Viewport* GetViewport(Viewport* out) override;
  Viewport* GetSecondViewport(Viewport* out) override;
  Qor::matrix4* GetTransform(Qor::matrix4* out, TransformType type) override;

  KVertexBuffer* CopyVertexBuffer(KVertexBuffer* source) override;

  // Fonts and text.
  KFont* LoadFontSquare(const char* file, int flags, std::uint32_t colourKey) override;
  KFont* LoadFont(const char* file, std::uint32_t colourKey) override;
  KFont* CreateDefaultFont() override;
  void RenderTextScaled(KFont* font, int x, int y, const char* text, float scaleX, float scaleY, Colour colour1,
                        Colour colour2, Colour colour3, Colour colour4, float z) override;
  void RenderText(KFont* font, int x, int y, const char* text, Colour colour, float z) override;
  void RenderText3d(KFont* font, const float position[3], const char* text, const float scale[3],
                    Colour colour) override;

  // Projection with M = world x view x projection. A point that M gives w 0 stays as it
  // is (the failure is logged).
  float* ProjectToScreen(float point[3]) override;
  float* Project(float point[3], const Viewport* viewport, const Qor::matrix4* projection, const Qor::matrix4* view,
                 const Qor::matrix4* world) override;
  // A singular matrix (or a result at infinity) leaves the point unchanged and logs the
  // failure; UnprojectPoint tells it.
  float* Unproject(float point[3], const Viewport* viewport, const Qor::matrix4* projection,
                   const Qor::matrix4* view, const Qor::matrix4* world) override;
  void ScreenToRay(int x, int y, float nearOut[3], float farOut[3], float z) override;
  // Unproject with a result: false (point unchanged) when M cannot be inverted.
  bool UnprojectPoint(float point[3], const Viewport& viewport, const Qor::matrix4& projection,
                      const Qor::matrix4& view, const Qor::matrix4& world);

  // Compound shapes on the primitives.
  void RenderRect2d(const int position[2], const int size[2], Colour colour, float z) override;
  void RenderRect3d(const float position[3], const float size[2], Colour colour) override;
  void RenderQuadOutline3d(const float p1[3], const float p2[3], const float p3[3], const float p4[3],
                           Colour colour) override;
  void RenderTriangle3d(const float p1[3], const float p2[3], const float p3[3], Colour colour1, Colour colour2,
                        Colour colour3) override;
  void RenderTriangle2d(const int p1[2], const int p2[2], const int p3[2], Colour colour1, Colour colour2,
                        Colour colour3, float z) override;
  void RenderQuad2d(int x, int y, int w, int h, Colour colour1, Colour colour2, Colour colour3, Colour colour4,
                    float z) override;
  void RenderQuad3dSized(const float position[3], const float size[2], float u0, float v0, float u1, float v1,
                         Colour colour1, Colour colour2, Colour colour3, Colour colour4) override;
  void RenderColouredQuad3dSized(const float position[3], const float size[2], Colour colour1, Colour colour2,
                                 Colour colour3, Colour colour4) override;
  void RenderColouredQuad3d(const float p1[3], const float p2[3], const float p3[3], const float p4[3],
                            Colour colour1, Colour colour2, Colour colour3, Colour colour4) override;
  void RenderTextureSection3d(const float p1[3], const float p2[3], const float p3[3], const float p4[3],
                              const Korvo::SectionData* section, Colour colour1, Colour colour2, Colour colour3,
                              Colour colour4, int flags) override;
  void RenderTextureSection2d(int x, int y, const Korvo::SectionData* section, Colour colour1, Colour colour2,
                              Colour colour3, Colour colour4, int w, int h, int flags, float z) override;
  void RenderTextureSectionColour2d(int x, int y, const Korvo::SectionData* section, Colour colour, int w, int h,
                                    int flags, float z) override;
  void RenderBoxOutline3d(const float min[3], const float max[3], Colour colour) override;
  void RenderBoundingBox(const BoundingBox* box, Colour colour) override;
  void RenderBox3d(const float position[3], const float size[3], Colour colour) override;

  // A fixed sequence of SetState calls; other numbers do nothing.
  void SetBlendPreset(BlendPreset preset) override;
  int ModeCount() override;
  bool GetModes(DisplayMode* buffer, int bytes) override;
  float* PixelOffset(float out[2]) override;

  // Device operations, for the device class:
  // Create, Release, OnWindowChanged, IsReady, BeginScene, EndScene, Present,
  // ToggleFullscreen, SetMode, IsFullscreen, IsVSync, SetVSync, SetState, SetViewport,
  // SetSecondViewport, Width, Height, Format, Clear, IsTextureFormatSupported,
  // CreateTextureFromImage, CreateTexture, LoadTexture, SetTexture, CopyDataToTexture,
  // ImageDataFromTexture, SetLight, SetMaterial, CreateVertexBufferFromMesh, both
  // CreateVertexBuffer, DestroyVertexBuffer, RenderVertexBuffer, RenderMesh,
  // RenderLine2d, RenderLine3d, RenderTexturedTriangle3d, RenderTexturedTriangle2d,
  // RenderTexturedQuad2d, RenderQuad2dCorners, RenderQuad2dFloat, RenderTexturedQuad3d,
  // RenderQuad3dTexRect, SaveScreenshot, ReservedOperation.

  // Attaches the category logger (not owned; null detaches).
  void SetCategoryLogger(Vellor::ICategoryLogger* logger) { categoryLogger = logger; }
  const std::vector<KTexture*>& Textures() const { return textures; }
  const std::vector<KVertexBuffer*>& VertexBuffers() const { return vertexBuffers; }
  const std::vector<KBasicFont*>& Fonts() const { return fonts; }
  const std::vector<DisplayMode>& Modes() const { return modes; }
  const StateCache& CachedStates() const { return stateCache; }
  void* Window() const { return window; }

 protected:
  // Sorts the mode list by width, then height, then format, dropping duplicates.
  void SortModes();
  // The message (at most 5000 bytes) to the category logger; nothing without one.
  void LogCategory(const char* category, const char* format, ...) QOR_PRINTF(3, 4);
  // The asset bridge: builds the image, section, font and mesh assets of the registry's
  // "AssetLoader" and announces ("GUI", "AssetsLoaded"); nothing without a loader. The
  // device class calls it at the end of a successful Create.
  void LoadAssets();
  // The section's quad: texture set, size, position and the eight texture coordinates
  // after rotation, mirroring and (2-D only) alignment. False for a null section.
  struct SectionQuad {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    float texCoords[8] = {};
  };
  bool PrepareSection(const Korvo::SectionData* section, int w, int h, int flags, bool align, SectionQuad& quad);
  // The asset bridge hands every mip-level file of a texture here, loaded or not, so that
  // a device class can try it again when it restores the texture. Nothing here.
  virtual void RememberMipFile(KTexture* texture, const char* file);

  Qor::matrix4 transforms[TransformTypeCount];
  Viewport viewport;
  Colour clearColour = 0xff000000u;
  std::vector<KTexture*> textures;
  std::vector<KVertexBuffer*> vertexBuffers;
  std::vector<KBasicFont*> fonts;
  StateCache stateCache;
  Material material;
  Light lights[kLightCount];
  std::vector<DisplayMode> modes;
  Viewport secondViewport;
  float pixelOffset[2] = {0.0f, 0.0f};
  // The render window's handle, set by Create.
  void* window = nullptr;
  void* savedMenu = nullptr;
  Vellor::SavedPlacement savedPlacement;
  std::uint32_t savedStyle = 0;
  std::uint32_t savedExStyle = 0;
  Vellor::ICategoryLogger* categoryLogger = nullptr;

 private:
  // Draws the 256 codes of the system's GUI font into a 256 by 256 X1R5G5B5 image, one
  // 16 by 16 cell per code holding only that letter, its ink from the cell's left edge;
  // false where there is no GUI font (Win32 only).
  bool DrawDefaultFontImage(Qor::Graphic::ImageData& image);
  // Lists a font made by Load/LoadFontSquare, or deletes it when the load failed.
  KFont* KeepLoadedFont(KBasicFont* font, bool loaded);
  // The passes of LoadAssets, in this order.
  void LoadImageAssets(Korvo::Asset::IAssetLoader& loader);
  void LoadSectionAssets(Korvo::Asset::IAssetLoader& loader);
  void LoadFontAssets(Korvo::Asset::IAssetLoader& loader);
  void LoadMeshAssets(Korvo::Asset::IAssetLoader& loader);
};
