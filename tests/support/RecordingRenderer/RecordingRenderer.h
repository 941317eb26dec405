/*
 * Most operations are one-line bodies that pass their name, and often a fixed answer, to one of
 * the two Record overloads, which append it to a shared pending list. A successful Create turns
 * the ready state on and Release turns it off; IsReady and BeginScene report it. Setters for the
 * transforms, the first viewport, the mode and vertical sync keep values that their getters
 * return. Textures are the one resource really allocated, and the renderer owns them until they
 * are destroyed, Release is called or it is itself destroyed.
 */
#pragma once
// A renderer plug-in for tests of the program: every operation does the least it can,
// and the names of the operations called are recorded in order.
//
// Controlled by the environment, read when needed:
// - VQ_TEST_RENDERER_FAIL_CREATE: "1" makes Create fail in every copy of the plug-in;
//   else a list of plug-in file names separated by ',' or ';' (e.g. "Brindor.dll"),
//   compared without regard to case, makes Create fail in the copies loaded by those names.
// - VQ_TEST_RENDERER_FAIL_FULLSCREEN: the same, for Create in full screen only (a display
//   that will not switch); windows are made.
// - VQ_TEST_RENDERER_LOG: a file to which Release and the unloading of the plug-in append
//   the calls recorded since the last write, one a line: the plug-in's file name, a
//   blank, the operation's name.

#include <string>
#include <vector>

#include "base/plugin_border/KRenderer.h"

namespace TestSupport {

// A texture with no device object behind it: releasing succeeds at once and there is nothing to
// restore.
class RecordingTexture : public KTexture {
 public:
  bool ReleaseDeviceTexture() override { return true; }
  bool NeedsRestore() override { return false; }
};

class RecordingRenderer : public Qor::Service::ServiceImpl<KRenderer> {
 public:
  // moduleName: the file name the plug-in was loaded by.
  explicit RecordingRenderer(std::string moduleName);
  ~RecordingRenderer() override;

  // Service
  bool OnServiceMessage(const char*, Qor::IService*) override { return Record("OnServiceMessage", false); }
  // These notifications are recorded and not forwarded, unlike SendServiceMessage and
  // SetEnvironment, which go on to the base class.
  void OnServiceAdded(const char*, Qor::IService*) override { Record("OnServiceAdded"); }
  void OnServiceRemoved(const char*, Qor::IService*) override { Record("OnServiceRemoved"); }
  void OnServiceInit() override { Record("OnServiceInit"); }
  void OnServiceExit() override { Record("OnServiceExit"); }
  bool SendServiceMessage(const char* target, const char* message) override;
  void SetEnvironment(Qor::IEnvironment* env) override;

  // Resource lists
  void AddTexture(KTexture* texture) override;
  // The pointer is not stored, so unlike AddTexture this takes no ownership; the same holds for
  // AddFont.
  void AddVertexBuffer(KVertexBuffer*) override { Record("AddVertexBuffer"); }
  void AddFont(KFont*) override { Record("AddFont"); }
  // Frees nothing: the textures stay in the list and their pointers stay valid, whereas
  // DestroyAllTextures deletes them.
  void ReleaseAllTextures() override { Record("ReleaseAllTextures"); }
  void DestroyTexture(KTexture* texture) override;
  void DestroyAllTextures() override;
  void RestoreAllTextures() override { Record("RestoreAllTextures"); }
  void RestoreDeviceStates() override { Record("RestoreDeviceStates"); }
  void DestroyAllVertexBuffers() override { Record("DestroyAllVertexBuffers"); }
  void ReleaseAllVertexBuffers() override { Record("ReleaseAllVertexBuffers"); }
  void RestoreAllVertexBuffers() override { Record("RestoreAllVertexBuffers"); }
  void RestoreAllFonts() override { Record("RestoreAllFonts"); }
  // The font is not deleted, so one made elsewhere still belongs to whoever made it.
  void DestroyFont(KFont*) override { Record("DestroyFont"); }
  void DestroyAllFonts() override { Record("DestroyAllFonts"); }

  // Device and frame
  bool Create(int width, int height, int depthBits, void* window, bool fullscreen,
              Qor::IEnvironment* environment) override;
  // Deletes every listed texture, so pointers handed out before this call must not be used after
  // it. Size, viewport and transforms are kept, and a later Create can make the renderer ready
  // again.
  bool Release() override;
  void UnloadAssets() override { Record("UnloadAssets"); }
  bool OnWindowChanged() override { return Record("OnWindowChanged", true); }
  bool IsReady() override { return Record("IsReady", ready_); }
  void SetTransform(TransformType type, const Qor::matrix4* matrix) override;
  // False until a Create succeeds and again after Release. Pairing with EndScene is not tracked,
  // so two BeginScene calls in a row both succeed.
  bool BeginScene() override { return Record("BeginScene", ready_); }
  void EndScene() override { Record("EndScene"); }
  std::int32_t Present(const Qor::Rect*, const Qor::Rect*) override { return Record("Present", 0); }
  // Flips the flag and reports success; width and height do not change, and the failure variable
  // for full screen is consulted by Create alone.
  bool ToggleFullscreen() override;
  bool SetMode(const DisplayMode* mode) override;
  // Reflects whichever of Create, SetMode or ToggleFullscreen last changed the flag.
  bool IsFullscreen() override { return Record("IsFullscreen", fullscreen_); }
  bool IsVSync() override { return Record("IsVSync", vsync_); }
  void SetVSync(bool on) override;
  void AdjustWindowForMode(void*, bool) override { Record("AdjustWindowForMode"); }

  // States and kept values
  bool SetState(RenderStateType, int, int) override { return Record("SetState", true); }
  bool SetViewport(const Viewport* viewport) override;
  // The viewport is accepted but not kept, so GetSecondViewport hands back a default one whatever
  // was set here.
  bool SetSecondViewport(const Viewport*) override { return Record("SetSecondViewport", true); }
  Viewport* GetViewport(Viewport* out) override;
  Viewport* GetSecondViewport(Viewport* out) override;
  Qor::matrix4* GetTransform(Qor::matrix4* out, TransformType type) override;
  // The width from the last successful Create or SetMode, 0 before either; SetViewport does not
  // affect it.
  int Width() override { return Record("Width", width_); }
  int Height() override { return Record("Height", height_); }
  // A fixed answer, independent of Create, while each texture keeps the format it was requested
  // with.
  Qor::Graphic::ImageFormat Format() override { return Record("Format", Qor::Graphic::ImageFormat::X8R8G8B8); }
  void Clear(bool, bool) override { Record("Clear"); }

  // Textures: empty textures of the size asked for; nothing is loaded from files.
  bool IsTextureFormatSupported(Qor::Graphic::ImageFormat, bool) override {
    return Record("IsTextureFormatSupported", true);
  }
  // Takes size and format from the image and leaves its pixels unread. A null image gives null;
  // otherwise the log gains this name, then CreateTexture, then AddTexture if the size is
  // positive.
  KTexture* CreateTextureFromImage(const Qor::Graphic::ImageData* image, int mipLevels,
                                   std::int32_t reserved) override;
  // Mip levels and the render-target flag are ignored. The result belongs to the renderer and is
  // given back through DestroyTexture; a width or height of zero or less yields null.
  KTexture* CreateTexture(int width, int height, Qor::Graphic::ImageFormat format, int mipLevels,
                          bool renderTarget) override;
  // Gives null even when the file exists, so the caller takes its path for a failed load.
  KTexture* LoadTexture(const char*, Qor::Graphic::ImageFormat, std::uint32_t, int) override {
    return Record("LoadTexture", nullptr);
  }
  void SetTexture(int, KTexture*) override { Record("SetTexture"); }
  // Succeeds when both pointers are set, though no pixel is copied.
  bool CopyDataToTexture(KTexture* texture, const Qor::Graphic::ImageData* image, std::uint32_t, int) override {
    return Record("CopyDataToTexture", texture && image);
  }
  // Reports failure and leaves the image untouched, since the textures hold no pixels to read
  // back.
  bool ImageDataFromTexture(KTexture*, Qor::Graphic::ImageData*, int) override {
    return Record("ImageDataFromTexture", false);
  }

  bool SetLight(int, const Light*) override { return Record("SetLight", true); }
  bool SetMaterial(const Material*) override { return Record("SetMaterial", true); }

  // Vertex buffers, meshes and fonts are never made.
  KVertexBuffer* CreateVertexBufferFromMesh(Mesh::IMesh*, VertexType) override {
    return Record("CreateVertexBufferFromMesh", nullptr);
  }
  KVertexBuffer* CopyVertexBuffer(KVertexBuffer*) override { return Record("CopyVertexBuffer", nullptr); }
  // Both overloads record the same name, so the log does not show which one was called.
  KVertexBuffer* CreateVertexBuffer(VertexType) override { return Record("CreateVertexBuffer", nullptr); }
  KVertexBuffer* CreateVertexBuffer(int, VertexType) override { return Record("CreateVertexBuffer", nullptr); }
  // Nothing is deleted, in keeping with the creating calls above, which return null.
  void DestroyVertexBuffer(KVertexBuffer*) override { Record("DestroyVertexBuffer"); }
  bool RenderVertexBuffer(KVertexBuffer*, int, int) override { return Record("RenderVertexBuffer", false); }
  bool RenderMesh(Mesh::IMesh*) override { return Record("RenderMesh", false); }
  KFont* LoadFontSquare(const char*, int, std::uint32_t) override { return Record("LoadFontSquare", nullptr); }
  KFont* LoadFont(const char*, std::uint32_t) override { return Record("LoadFont", nullptr); }
  KFont* CreateDefaultFont() override { return Record("CreateDefaultFont", nullptr); }
  // The font and text are not read, so the null font returned by the loading calls can be passed
  // here.
  void RenderTextScaled(KFont*, int, int, const char*, float, float, Colour, Colour, Colour, Colour, float) override {
    Record("RenderTextScaled");
  }
  void RenderText(KFont*, int, int, const char*, Colour, float) override { Record("RenderText"); }
  void RenderText3d(KFont*, const float[3], const char*, const float[3], Colour) override { Record("RenderText3d"); }

  // Projection leaves points where they are.
  float* ProjectToScreen(float point[3]) override { return Record("ProjectToScreen", point); }
  // Returns the caller's own pointer with the coordinates untouched and ignores viewport and
  // matrices. Unproject does the same, so projecting a point and back gives exactly the same
  // values.
  float* Project(float point[3], const Viewport*, const Qor::matrix4*, const Qor::matrix4*,
                 const Qor::matrix4*) override {
    return Record("Project", point);
  }
  float* Unproject(float point[3], const Viewport*, const Qor::matrix4*, const Qor::matrix4*,
                   const Qor::matrix4*) override {
    return Record("Unproject", point);
  }
  // Writes three floats to each output array without a null check, so both must be real arrays.
  void ScreenToRay(int x, int y, float nearOut[3], float farOut[3], float z) override;

  // Drawing draws nothing.
  void RenderLine2d(const int[2], const int[2], Colour, Colour, float) override { Record("RenderLine2d"); }
  // Drawing calls are recorded whether or not a scene has begun or the device is ready.
  void RenderLine3d(const float[3], const float[3], Colour, Colour) override { Record("RenderLine3d"); }
  void RenderRect2d(const int[2], const int[2], Colour, float) override { Record("RenderRect2d"); }
  void RenderRect3d(const float[3], const float[2], Colour) override { Record("RenderRect3d"); }
  void RenderQuadOutline3d(const float[3], const float[3], const float[3], const float[3], Colour) override {
    Record("RenderQuadOutline3d");
  }
  void RenderTexturedTriangle3d(const float[3], const float[3], const float[3], const float[6], Colour, Colour,
                                Colour) override {
    Record("RenderTexturedTriangle3d");
  }
  void RenderTriangle3d(const float[3], const float[3], const float[3], Colour, Colour, Colour) override {
    Record("RenderTriangle3d");
  }
  void RenderTexturedTriangle2d(const int[2], const int[2], const int[2], const float[6], Colour, Colour, Colour,
                                float) override {
    Record("RenderTexturedTriangle2d");
  }
  void RenderTriangle2d(const int[2], const int[2], const int[2], Colour, Colour, Colour, float) override {
    Record("RenderTriangle2d");
  }
  void RenderQuad2d(int, int, int, int, Colour, Colour, Colour, Colour, float) override { Record("RenderQuad2d"); }
  void RenderTexturedQuad2d(int, int, int, int, const float[8], Colour, Colour, Colour, Colour, float) override {
    Record("RenderTexturedQuad2d");
  }
  void RenderQuad2dCorners(const float[8], const float[8], Colour, Colour, Colour, Colour, float) override {
    Record("RenderQuad2dCorners");
  }
  // Variants with differing C++ names log differing names, so a test can tell RenderQuad2dFloat
  // from RenderQuad2d.
  void RenderQuad2dFloat(float, float, float, float, const float[8], Colour, Colour, Colour, Colour,
                         float) override {
    Record("RenderQuad2dFloat");
  }
  void RenderTexturedQuad3d(const float[3], const float[3], const float[3], const float[3], const float[8], Colour,
                            Colour, Colour, Colour) override {
    Record("RenderTexturedQuad3d");
  }
  void RenderQuad3dSized(const float[3], const float[2], float, float, float, float, Colour, Colour, Colour,
                         Colour) override {
    Record("RenderQuad3dSized");
  }
  void RenderColouredQuad3dSized(const float[3], const float[2], Colour, Colour, Colour, Colour) override {
    Record("RenderColouredQuad3dSized");
  }
  void RenderQuad3dTexRect(const float[3], const float[3], const float[3], const float[3], float, float, float,
                           float, Colour, Colour, Colour, Colour) override {
    Record("RenderQuad3dTexRect");
  }
  void RenderColouredQuad3d(const float[3], const float[3], const float[3], const float[3], Colour, Colour, Colour,
                            Colour) override {
    Record("RenderColouredQuad3d");
  }
  // The section pointer is not followed, so null is accepted here and in the two 2D forms.
  void RenderTextureSection3d(const float[3], const float[3], const float[3], const float[3],
                              const Korvo::SectionData*, Colour, Colour, Colour, Colour, int) override {
    Record("RenderTextureSection3d");
  }
  void RenderTextureSection2d(int, int, const Korvo::SectionData*, Colour, Colour, Colour, Colour, int, int, int,
                              float) override {
    Record("RenderTextureSection2d");
  }
  void RenderTextureSectionColour2d(int, int, const Korvo::SectionData*, Colour, int, int, int, float) override {
    Record("RenderTextureSectionColour2d");
  }
  void RenderBoxOutline3d(const float[3], const float[3], Colour) override { Record("RenderBoxOutline3d"); }
  void RenderBoundingBox(const BoundingBox*, Colour) override { Record("RenderBoundingBox"); }
  void RenderBox3d(const float[3], const float[3], Colour) override { Record("RenderBox3d"); }

  void SetBlendPreset(BlendPreset) override { Record("SetBlendPreset"); }
  // Writes an empty file of the name asked for, so that a test sees the screenshot taken.
  bool SaveScreenshot(const char* fileName) override;
  void ReservedOperation(std::int32_t) override { Record("ReservedOperation"); }
  // The mode list is empty.
  int ModeCount() override { return Record("ModeCount", 0); }
  // Succeeds without writing to the array, which agrees with a mode count of 0.
  bool GetModes(DisplayMode*, int) override { return Record("GetModes", true); }
  float* PixelOffset(float out[2]) override;

 private:
  // Notes the call and passes result through.
  template <class T>
  T Record(const char* operation, T result) {
    // Calls the one-argument overload below, so both kinds of operation end up in the same list in
    // call order.
    Record(operation);
    return result;
  }
  // Stores the pointer, not a copy of the text, which keeps each call cheap. The name must
  // therefore live until the log is written; string literals do.
  void Record(const char* operation) { pending_.push_back(operation); }
  // Appends the pending calls to the log file, when one is named.
  void WriteLog();
  // Checks the general failure variable first and the full-screen one only for a full-screen
  // Create.
  bool CreateShouldFail(bool fullscreen) const;
  // True when the environment variable is "1" or lists this copy's file name.
  bool ListsThisCopy(const char* variable) const;
  void DeleteTextures();

  // Kept in its original case for the log lines; ListsThisCopy lowers a copy of it for comparing.
  std::string moduleName_;
  // Emptied once the log file has been opened and written; without a log path it keeps growing for
  // the renderer's whole life.
  std::vector<const char*> pending_;
  // Owning pointers: whatever is in this list gets deleted by the renderer.
  std::vector<KTexture*> textures_;
  Viewport viewport_;
  // Indexed by TransformType and set to identity by the constructor, so GetTransform has a defined
  // answer before any SetTransform.
  Qor::matrix4 transforms_[TransformTypeCount];
  int width_ = 0;
  int height_ = 0;
  // A failed Create does not clear this, so a renderer that was ready before stays ready.
  bool ready_ = false;
  bool fullscreen_ = false;
  bool vsync_ = false;
};

}  // namespace TestSupport
