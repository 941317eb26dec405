/*
 * Replaces the device below KBasicRenderer, so tests can check what the base class asks for
 * without a real one. State changes, texture loads and copies, lights, materials and transforms go
 * as text into calls, while quads and lines are stored as geometry in lists of their own.
 * SetTexture has to come before a draw, because a recorded quad takes the texture bound at that
 * moment. LoadTexture makes its texture through CreateTexture, so createBudget can make either of
 * them fail. Nothing here empties the lists, so a test that counts entries counts from
 * construction.
 */
#pragma once
// The drawing layer over a recording device: every device operation does the least it
// can and the calls that the layer makes are kept for the tests to read.

#include <string>
#include <vector>

#include "renderer_d3d9/drawing/KBasicRenderer.h"

namespace RendererTest {

// The requested and the actual size are set to the same values, so a size that a device would
// round is not modelled here.
class FakeTexture : public KTexture {
 public:
  FakeTexture(int width, int height, Qor::Graphic::ImageFormat textureFormat) {
    textureWidth = requestedWidth = static_cast<std::uint32_t>(width);
    textureHeight = requestedHeight = static_cast<std::uint32_t>(height);
    format = textureFormat;
  }
  bool ReleaseDeviceTexture() override {
    ++releases;
    return true;
  }
  bool NeedsRestore() override { return false; }
  int releases = 0;
  // The last image copied into level 0.
  Qor::Graphic::ImageData level0;
};

// Used for 2-D and 3-D quads alike. A 3-D quad fills in only its first corner, z, texture
// coordinates and texture; size and colours stay zero.
struct Quad2d {
  int x, y, w, h;
  float tex[8];
  KRenderer::Colour colours[4];
  float z;
  KTexture* texture;
};

struct Line {
  float from[3];
  float to[3];
};

class RecordingBasicRenderer : public KBasicRenderer {
 public:
  ~RecordingBasicRenderer() override {
    // Done here rather than left to the base destructor, because virtual calls made there no
    // longer reach the overrides of this class. Fonts go first, while the textures that their
    // letters point to still exist.
    DestroyAllFonts();
    DestroyAllTextures();
  }
  using KBasicRenderer::LoadAssets;
  using KBasicRenderer::SortModes;
  // The device's lists, for tests that fill them.
  std::vector<DisplayMode>& ModeList() { return modes; }
  // Sets the environment directly, since Create ignores the one it is passed.
  void AttachEnvironment(Qor::IEnvironment* env) { environment = env; }

  bool Create(int, int, int, void*, bool, Qor::IEnvironment*) override { return true; }
  bool Release() override { return true; }
  bool OnWindowChanged() override { return true; }
  bool IsReady() override { return true; }
  bool BeginScene() override { return true; }
  void EndScene() override {}
  std::int32_t Present(const Qor::Rect*, const Qor::Rect*) override { return 0; }
  bool ToggleFullscreen() override { return false; }
  bool SetMode(const DisplayMode*) override { return false; }
  bool IsFullscreen() override { return false; }
  bool IsVSync() override { return false; }
  void SetVSync(bool) override {}
  // Logs the call even when the cached value is already the same, so repeated settings show up in
  // calls. The cache key is type and stage together: one type set on stages 0 and 1 leaves two
  // entries.
  bool SetState(RenderStateType type, int value, int stage) override {
    calls.push_back("SetState " + std::to_string(static_cast<int>(type)) + " " + std::to_string(value) + " " +
                    std::to_string(stage));
    stateCache[{static_cast<int>(type), stage}] = value;
    return true;
  }
  bool SetViewport(const Viewport* vp) override {
    viewport = *vp;
    return true;
  }
  // Writes the same member as SetViewport, so only the viewport set last remains.
  bool SetSecondViewport(const Viewport* vp) override { return SetViewport(vp); }
  int Width() override { return 640; }
  int Height() override { return 480; }
  Qor::Graphic::ImageFormat Format() override { return Qor::Graphic::ImageFormat::X8R8G8B8; }
  void Clear(bool, bool) override {}
  // With refusedFormats empty, every format counts as supported.
  bool IsTextureFormatSupported(Qor::Graphic::ImageFormat format, bool) override {
    for (auto refused : refusedFormats)
      if (refused == format) return false;
    return true;
  }
  KTexture* CreateTextureFromImage(const Qor::Graphic::ImageData*, int, std::int32_t) override { return nullptr; }
  // A budget of 1 allows one texture and drops to 0; the next call returns null and leaves it at
  // 0, so later calls fail too. The default of -1 moves further below zero and does not meet the
  // test.
  KTexture* CreateTexture(int width, int height, Qor::Graphic::ImageFormat format, int, bool) override {
    if (createBudget == 0) return nullptr;
    --createBudget;
    auto* texture = new FakeTexture(width, height, format);
    AddTexture(texture);
    return texture;
  }
  // The call is logged before loadTextures is looked at, so refused loads are recorded as well.
  // The file is not opened: the result is 256 by 256 whatever the name. A format of None is logged
  // as None but created as A8R8G8B8.
  KTexture* LoadTexture(const char* file, Qor::Graphic::ImageFormat format, std::uint32_t key, int levels) override {
    calls.push_back(std::string("LoadTexture ") + file + " " + std::to_string(static_cast<int>(format)) + " " +
                    std::to_string(key) + " " + std::to_string(levels));
    if (!loadTextures) return nullptr;
    return CreateTexture(256, 256, format == Qor::Graphic::ImageFormat::None ? Qor::Graphic::ImageFormat::A8R8G8B8
                                                                             : format,
                         levels, false);
  }
  // The index is dropped, so a later call for any index replaces the texture that the next quads
  // record.
  void SetTexture(int, KTexture* texture) override { boundTexture = texture; }
  // A texture copied to at level 0 must be a FakeTexture, as the cast is not checked. Other levels
  // leave only their log entry.
  bool CopyDataToTexture(KTexture* texture, const Qor::Graphic::ImageData* image, std::uint32_t, int level) override {
    calls.push_back("CopyDataToTexture " + std::to_string(level));
    if (level == 0 && texture && image) static_cast<FakeTexture*>(texture)->level0 = *image;
    return true;
  }
  bool ImageDataFromTexture(KTexture*, Qor::Graphic::ImageData*, int) override { return false; }
  bool SetLight(int index, const Light* light) override {
    calls.push_back("SetLight " + std::to_string(index));
    lights[index] = *light;
    return true;
  }
  bool SetMaterial(const Material* m) override {
    calls.push_back("SetMaterial");
    material = *m;
    return true;
  }
  // The qualified call runs the base class's own handling after logging; without the qualifier the
  // method would call itself.
  void SetTransform(TransformType type, const Qor::matrix4* matrix) override {
    calls.push_back("SetTransform " + std::to_string(static_cast<int>(type)));
    KBasicRenderer::SetTransform(type, matrix);
  }
  KVertexBuffer* CreateVertexBufferFromMesh(Mesh::IMesh*, VertexType) override {
    calls.push_back("CreateVertexBufferFromMesh");
    return nullptr;
  }
  KVertexBuffer* CreateVertexBuffer(VertexType) override { return nullptr; }
  KVertexBuffer* CreateVertexBuffer(int, VertexType) override { return nullptr; }
  void DestroyVertexBuffer(KVertexBuffer*) override {}
  bool RenderVertexBuffer(KVertexBuffer*, int, int) override { return false; }
  bool RenderMesh(Mesh::IMesh*) override { return false; }
  // Stored with z 0 in the list that 3-D lines use too; the colours are dropped.
  void RenderLine2d(const int p1[2], const int p2[2], Colour, Colour, float) override {
    lines.push_back({{float(p1[0]), float(p1[1]), 0}, {float(p2[0]), float(p2[1]), 0}});
  }
  void RenderLine3d(const float p1[3], const float p2[3], Colour, Colour) override {
    lines.push_back({{p1[0], p1[1], p1[2]}, {p2[0], p2[1], p2[2]}});
  }
  void RenderTexturedTriangle3d(const float*, const float*, const float*, const float*, Colour, Colour,
                                Colour) override {}
  void RenderTexturedTriangle2d(const int*, const int*, const int*, const float*, Colour, Colour, Colour,
                                float) override {}
  void RenderTexturedQuad2d(int x, int y, int w, int h, const float tex[8], Colour c1, Colour c2, Colour c3, Colour c4,
                            float z) override {
    // The texture coordinates start as zeros and are copied in by the loop, because an array
    // member cannot be initialised from a pointer. tex must hold eight floats.
    Quad2d quad{x, y, w, h, {}, {c1, c2, c3, c4}, z, boundTexture};
    for (int i = 0; i < 8; ++i) quad.tex[i] = tex[i];
    quads.push_back(quad);
  }
  void RenderQuad2dCorners(const float*, const float*, Colour, Colour, Colour, Colour, float) override {}
  void RenderQuad2dFloat(float, float, float, float, const float*, Colour, Colour, Colour, Colour, float) override {}
  void RenderTexturedQuad3d(const float p1[3], const float*, const float*, const float*, const float tex[8], Colour,
                            Colour, Colour, Colour) override {
    // The conversion to int cuts towards zero: a corner at (1.9, -1.9, 5) is kept as x 1, y -1, z
    // 5.
    Quad2d quad{int(p1[0]), int(p1[1]), 0, 0, {}, {}, p1[2], boundTexture};
    for (int i = 0; i < 8; ++i) quad.tex[i] = tex[i];
    quads3d.push_back(quad);
  }
  // Recorded as one line from the first to the fourth corner, so a test that counts lines also
  // counts these quads.
  void RenderQuad3dTexRect(const float p1[3], const float p2[3], const float*, const float p4[3], float, float, float,
                           float, Colour, Colour, Colour, Colour) override {
    lines.push_back({{p1[0], p1[1], p1[2]}, {p4[0], p4[1], p4[2]}});
    (void)p2;
  }
  bool SaveScreenshot(const char*) override { return false; }
  void ReservedOperation(std::int32_t) override {}

  std::vector<std::string> calls;
  std::vector<Quad2d> quads;
  std::vector<Quad2d> quads3d;
  std::vector<Line> lines;
  KTexture* boundTexture = nullptr;
  std::vector<Qor::Graphic::ImageFormat> refusedFormats;
  // CreateTexture fails once this many textures were made; -1: never.
  int createBudget = -1;
  bool loadTextures = true;
};

}  // namespace RendererTest
