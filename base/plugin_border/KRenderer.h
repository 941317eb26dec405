#pragma once
// The renderer interface: the one contract between the program and a renderer plug-in.
// The program finds the object through the plug-in's export GetInterface and calls it
// only through the virtual operations below, by their place in the table, so a plug-in
// built apart from the program must keep them, and the records passed across, exactly
// as declared here: never reorder, insert or remove an operation or a field. "Built
// apart" still means with the same mingw-w64 g++: the table follows its class layout and
// slot order (the destructor takes two entries). BorderLayout.cpp checks the records.

#include <cstdint>

#include "base/graphic/ImageData.h"
#include "base/math/Matrix4.h"
#include "base/math/Rect.h"
#include "base/plugin_border/DisplayMode.h"
#include "base/plugin_border/IFont.h"
#include "base/plugin_border/KTexture.h"
#include "base/plugin_border/SectionData.h"
#include "base/plugin_border/Service.h"

class KVertexBuffer;
struct BoundingBox;
namespace Mesh {
class IMesh;
}

// In pixels of the back buffer.
struct Viewport {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  float minZ = 0.0f;
  float maxZ = 1.0f;
};

enum LightType : std::int32_t { LightUnused = 0, LightPoint = 1, LightSpot = 2, LightDirectional = 3 };

// Colours of the records are 0xAARRGGBB.
struct Light {
  std::int32_t type = LightUnused;
  std::uint32_t diffuse = 0;
  std::uint32_t specular = 0;
  std::uint32_t ambient = 0;
  float position[3] = {};
  float direction[3] = {};
  float range = 0.0f;
  float falloff = 0.0f;
  float attenuation0 = 0.0f;
  float attenuation1 = 0.0f;
  float attenuation2 = 0.0f;
  float theta = 0.0f;
  float phi = 0.0f;
};

struct Material {
  std::uint32_t diffuse = 0;
  std::uint32_t ambient = 0;
  std::uint32_t specular = 0;
  std::uint32_t emissive = 0;
  float power = 0.0f;
};

enum class TransformType : std::int32_t {
  World = 0,
  Projection = 1,
  View = 2,
  Texture0 = 3,  // texture transform of stage 0
  Texture1 = 4,  // texture transform of stage 1
};
constexpr int TransformTypeCount = 5;

// The first argument of SetState. The stage is the texture stage, sampler or light
// index where the state has one, else 0.
enum class RenderStateType : std::int32_t {
  DepthTest = 0,         // on/off
  DepthWrite = 1,        // on/off
  Lighting = 2,          // on/off
  AlphaBlend = 3,        // on/off
  AlphaTest = 4,         // on/off
  SourceBlend = 5,       // BlendOne, BlendZero, BlendSourceAlpha
  DestBlend = 6,         // BlendOne, BlendZero, BlendInvSourceAlpha
  ColourOp = 7,          // OpDisable, OpModulate, OpSelectArg1, OpSelectArg2, OpBlendFactorAlpha
  ColourArg1 = 8,        // ArgCurrent, ArgDiffuse, ArgTexture, ArgTextureFactor
  ColourArg2 = 9,        // as ColourArg1
  AlphaOp = 10,          // as ColourOp
  AlphaArg1 = 11,        // as ColourArg1
  AlphaArg2 = 12,        // as ColourArg1
  Cull = 13,             // CullNone, CullCounterClockwise, CullClockwise
  AlphaRef = 14,         // plain number
  AlphaFunc = 15,        // a comparison
  Ambient = 16,          // plain number (ARGB)
  TextureFactor = 17,    // plain number (ARGB)
  FillMode = 18,         // FillSolid, FillWireframe, FillPoint
  ShadeMode = 19,        // ShadeFlat, ShadeGouraud
  NormalizeNormals = 20, // on/off
  ClearColour = 21,      // plain number (ARGB), the colour Clear uses
  MinFilter = 22,        // FilterPoint, FilterLinear
  MagFilter = 23,        // as MinFilter
  MipFilter = 24,        // as MinFilter
  LightEnable = 25,      // on/off; the stage is the light index
  SpecularEnable = 26,   // on/off
  Dither = 27,           // on/off
  AddressU = 28,         // AddressWrap, AddressClamp
  AddressV = 29,         // as AddressU
  DiffuseSource = 30,    // ColourSourceMaterial, ColourSource1, ColourSource2
  AmbientSource = 31,    // as DiffuseSource
  SpecularSource = 32,   // as DiffuseSource
  EmissiveSource = 33,   // as DiffuseSource
  TextureTransform = 34, // TextureTransformOff, TextureTransformCount2
  ColourWriteMask = 35,  // plain number, low four bits
  FogColour = 36,        // plain number (ARGB)
  FogStart = 37,         // plain number: the bits of a float
  FogEnd = 38,           // plain number: the bits of a float
  Fog = 39,              // on/off
  FogDensity = 40,       // plain number: the bits of a float
  FogTableMode = 41,     // FogNone, FogExp, FogExp2, FogLinear
  FogVertexMode = 42,    // as FogTableMode
};
constexpr int RenderStateTypeCount = 43;

// The second argument of SetState where the state takes no plain number. On/off states
// take StateOn (0) for on and StateOff (1) for off: the reverse of a boolean.
enum RenderStateValue : std::int32_t {
  StateOn = 0,
  StateOff = 1,
  OpDisable = 1,
  TextureTransformOff = 1,
  BlendOne = 2,
  BlendZero = 3,
  BlendSourceAlpha = 4,
  BlendInvSourceAlpha = 5,
  CullNone = 6,
  CullCounterClockwise = 7,
  CullClockwise = 8,
  ArgCurrent = 9,
  ArgDiffuse = 10,
  ArgTexture = 11,
  OpModulate = 12,
  OpSelectArg1 = 13,
  OpSelectArg2 = 14,
  ArgTextureFactor = 15,
  OpBlendFactorAlpha = 16,
  CompareGreaterEqual = 17,
  CompareLessEqual = 18,
  CompareEqual = 19,
  CompareGreater = 20,
  CompareNotEqual = 21,
  CompareLess = 22,
  CompareNever = 23,
  CompareAlways = 24,
  FilterPoint = 25,
  FilterLinear = 26,
  AddressWrap = 27,
  AddressClamp = 28,
  TextureTransformCount2 = 29,
  ColourSourceMaterial = 30,
  ColourSource1 = 31,
  ColourSource2 = 32,
  FillSolid = 33,
  FillWireframe = 34,
  FillPoint = 35,
  ShadeFlat = 36,
  ShadeGouraud = 37,
  FogNone = 38,
  FogExp = 39,
  FogExp2 = 40,
  FogLinear = 41,
};

// Fixed sequences of SetState calls; any other number does nothing.
enum class BlendPreset : std::int32_t {
  Opaque = 1,                 // textured, no blending
  VertexColour = 2,           // vertex colour only, no texture
  AlphaTested = 3,            // textured, alpha test
  AlphaBlend = 4,             // blending by source alpha
  Additive = 5,               // one + one
  AlphaBlendTested = 6,       // blending by source alpha with alpha test
  AdditiveSourceAlpha = 7,    // source alpha + one
  VertexColourAlphaTest = 8,  // vertex colour, texture alpha tested
};

// Flexible-vertex-format bits of a vertex layout; only these bits count.
using VertexType = std::uint32_t;
namespace VertexBits {
constexpr VertexType Position = 0x002;
constexpr VertexType PositionRhw = 0x004;  // only without Position
constexpr VertexType Normal = 0x010;
constexpr VertexType Diffuse = 0x040;
constexpr VertexType Specular = 0x080;
constexpr VertexType TexCoord = 0x100;
// The layout of vertex buffers and meshes: 338.
constexpr VertexType MeshLayout = Position | Normal | Diffuse | TexCoord;
}  // namespace VertexBits

// Drawing conventions: four corner colours of which the last three are 0 mean the first
// colour at every corner (three corners: the last two; lines: the second); 2-D points
// are back-buffer pixels, origin top left, y down, and z is the depth written; texture
// coordinates come as (u, v) pairs in the corner order top left, top right, bottom left,
// bottom right (triangles: one pair per corner). Bool results are one byte wide.
class KRenderer : public Qor::IService {
 public:
  // 0xAARRGGBB.
  using Colour = std::uint32_t;
  // -1 for the width, height or flags of a section operation: the section's own value.
  static constexpr int FromSection = -1;

  // Resource lists. The renderer owns every texture, vertex buffer and font made
  // through it; callers give them back through the destroy operations.
  virtual void AddTexture(KTexture* texture) = 0;
  virtual void AddVertexBuffer(KVertexBuffer* buffer) = 0;
  virtual void AddFont(KFont* font) = 0;
  virtual void ReleaseAllTextures() = 0;
  // An unlisted texture is left alone.
  virtual void DestroyTexture(KTexture* texture) = 0;
  virtual void DestroyAllTextures() = 0;
  virtual void RestoreAllTextures() = 0;
  virtual void RestoreDeviceStates() = 0;
  virtual void DestroyAllVertexBuffers() = 0;
  virtual void ReleaseAllVertexBuffers() = 0;
  virtual void RestoreAllVertexBuffers() = 0;
  virtual void RestoreAllFonts() = 0;
  virtual void DestroyFont(KFont* font) = 0;
  virtual void DestroyAllFonts() = 0;

  // Device and frame. window is the platform's window handle. False from Create: the
  // program tries its next renderer plug-in.
  virtual bool Create(int width, int height, int depthBits, void* window, bool fullscreen,
                      Qor::IEnvironment* environment) = 0;
  // Destroys every resource and the device; pointers handed out are invalid afterwards.
  virtual bool Release() = 0;
  virtual void UnloadAssets() = 0;
  // The window's size changed.
  virtual bool OnWindowChanged() = 0;
  virtual bool IsReady() = 0;
  virtual void SetTransform(TransformType type, const Qor::matrix4* matrix) = 0;
  // False: nothing may be drawn this frame.
  virtual bool BeginScene() = 0;
  virtual void EndScene() = 0;
  // Null rectangles mean the whole area; the result is the device's result code.
  virtual std::int32_t Present(const Qor::Rect* source, const Qor::Rect* dest) = 0;
  virtual bool ToggleFullscreen() = 0;
  // The mode must be one of the mode list.
  virtual bool SetMode(const DisplayMode* mode) = 0;
  virtual bool IsFullscreen() = 0;
  virtual bool IsVSync() = 0;
  virtual void SetVSync(bool on) = 0;
  virtual void AdjustWindowForMode(void* window, bool windowed) = 0;

  // States and kept values.
  virtual bool SetState(RenderStateType type, int value, int stage) = 0;
  virtual bool SetViewport(const Viewport* viewport) = 0;
  virtual bool SetSecondViewport(const Viewport* viewport) = 0;
  virtual Viewport* GetViewport(Viewport* out) = 0;
  virtual Viewport* GetSecondViewport(Viewport* out) = 0;
  virtual Qor::matrix4* GetTransform(Qor::matrix4* out, TransformType type) = 0;
  virtual int Width() = 0;
  virtual int Height() = 0;
  virtual Qor::Graphic::ImageFormat Format() = 0;
  virtual void Clear(bool target, bool depth) = 0;

  // Textures.
  virtual bool IsTextureFormatSupported(Qor::Graphic::ImageFormat format, bool renderTarget) = 0;
  // reserved is ignored.
  virtual KTexture* CreateTextureFromImage(const Qor::Graphic::ImageData* image, int mipLevels,
                                           std::int32_t reserved) = 0;
  virtual KTexture* CreateTexture(int width, int height, Qor::Graphic::ImageFormat format, int mipLevels,
                                  bool renderTarget) = 0;
  // forcedFormat None and colourKey 0 mean none.
  virtual KTexture* LoadTexture(const char* file, Qor::Graphic::ImageFormat forcedFormat, std::uint32_t colourKey,
                                int mipLevels) = 0;
  virtual void SetTexture(int stage, KTexture* texture) = 0;
  virtual bool CopyDataToTexture(KTexture* texture, const Qor::Graphic::ImageData* image, std::uint32_t colourKey,
                                 int mipLevel) = 0;
  virtual bool ImageDataFromTexture(KTexture* texture, Qor::Graphic::ImageData* out, int mipLevel) = 0;

  // Lights (index 0 to 7) and material.
  virtual bool SetLight(int index, const Light* light) = 0;
  virtual bool SetMaterial(const Material* material) = 0;

  // Vertex buffers and meshes.
  virtual KVertexBuffer* CreateVertexBufferFromMesh(Mesh::IMesh* mesh, VertexType type) = 0;
  // Null for null.
  virtual KVertexBuffer* CopyVertexBuffer(KVertexBuffer* source) = 0;
  virtual KVertexBuffer* CreateVertexBuffer(VertexType type) = 0;
  virtual KVertexBuffer* CreateVertexBuffer(int triangleCount, VertexType type) = 0;
  virtual void DestroyVertexBuffer(KVertexBuffer* buffer) = 0;
  // A triangle list from vertex first on: count triangles (0: as many as fit), never
  // past the buffer's end.
  virtual bool RenderVertexBuffer(KVertexBuffer* buffer, int first, int count) = 0;
  virtual bool RenderMesh(Mesh::IMesh* mesh) = 0;

  // Fonts and text; the text operations do nothing for a null font.
  virtual KFont* LoadFontSquare(const char* file, int flags, std::uint32_t colourKey) = 0;
  virtual KFont* LoadFont(const char* file, std::uint32_t colourKey) = 0;
  virtual KFont* CreateDefaultFont() = 0;
  virtual void RenderTextScaled(KFont* font, int x, int y, const char* text, float scaleX, float scaleY,
                                Colour colour1, Colour colour2, Colour colour3, Colour colour4, float z) = 0;
  virtual void RenderText(KFont* font, int x, int y, const char* text, Colour colour, float z) = 0;
  // Flat at constant z; x and y of the scale are used.
  virtual void RenderText3d(KFont* font, const float position[3], const char* text, const float scale[3],
                            Colour colour) = 0;

  // Projection; the point is changed in place and returned.
  virtual float* ProjectToScreen(float point[3]) = 0;
  virtual float* Project(float point[3], const Viewport* viewport, const Qor::matrix4* projection,
                         const Qor::matrix4* view, const Qor::matrix4* world) = 0;
  virtual float* Unproject(float point[3], const Viewport* viewport, const Qor::matrix4* projection,
                           const Qor::matrix4* view, const Qor::matrix4* world) = 0;
  virtual void ScreenToRay(int x, int y, float nearOut[3], float farOut[3], float z) = 0;

  // Lines, outlines and triangles.
  virtual void RenderLine2d(const int p1[2], const int p2[2], Colour colour1, Colour colour2, float z) = 0;
  virtual void RenderLine3d(const float p1[3], const float p2[3], Colour colour1, Colour colour2) = 0;
  virtual void RenderRect2d(const int position[2], const int size[2], Colour colour, float z) = 0;
  virtual void RenderRect3d(const float position[3], const float size[2], Colour colour) = 0;
  virtual void RenderQuadOutline3d(const float p1[3], const float p2[3], const float p3[3], const float p4[3],
                                   Colour colour) = 0;
  virtual void RenderTexturedTriangle3d(const float p1[3], const float p2[3], const float p3[3],
                                        const float texCoords[6], Colour colour1, Colour colour2,
                                        Colour colour3) = 0;
  virtual void RenderTriangle3d(const float p1[3], const float p2[3], const float p3[3], Colour colour1,
                                Colour colour2, Colour colour3) = 0;
  virtual void RenderTexturedTriangle2d(const int p1[2], const int p2[2], const int p3[2], const float texCoords[6],
                                        Colour colour1, Colour colour2, Colour colour3, float z) = 0;
  virtual void RenderTriangle2d(const int p1[2], const int p2[2], const int p3[2], Colour colour1, Colour colour2,
                                Colour colour3, float z) = 0;

  // Quads. A 2-D rectangle (x, y, w, h) covers x to x + w and y to y + h.
  virtual void RenderQuad2d(int x, int y, int w, int h, Colour colour1, Colour colour2, Colour colour3,
                            Colour colour4, float z) = 0;
  virtual void RenderTexturedQuad2d(int x, int y, int w, int h, const float texCoords[8], Colour colour1,
                                    Colour colour2, Colour colour3, Colour colour4, float z) = 0;
  // corners: four (x, y) pairs in corner order.
  virtual void RenderQuad2dCorners(const float corners[8], const float texCoords[8], Colour colour1, Colour colour2,
                                   Colour colour3, Colour colour4, float z) = 0;
  virtual void RenderQuad2dFloat(float x, float y, float w, float h, const float texCoords[8], Colour colour1,
                                 Colour colour2, Colour colour3, Colour colour4, float z) = 0;
  virtual void RenderTexturedQuad3d(const float p1[3], const float p2[3], const float p3[3], const float p4[3],
                                    const float texCoords[8], Colour colour1, Colour colour2, Colour colour3,
                                    Colour colour4) = 0;
  virtual void RenderQuad3dSized(const float position[3], const float size[2], float u0, float v0, float u1,
                                 float v1, Colour colour1, Colour colour2, Colour colour3, Colour colour4) = 0;
  virtual void RenderColouredQuad3dSized(const float position[3], const float size[2], Colour colour1,
                                         Colour colour2, Colour colour3, Colour colour4) = 0;
  virtual void RenderQuad3dTexRect(const float p1[3], const float p2[3], const float p3[3], const float p4[3],
                                   float u0, float v0, float u1, float v1, Colour colour1, Colour colour2,
                                   Colour colour3, Colour colour4) = 0;
  virtual void RenderColouredQuad3d(const float p1[3], const float p2[3], const float p3[3], const float p4[3],
                                    Colour colour1, Colour colour2, Colour colour3, Colour colour4) = 0;

  // Image sections. Section flags: bits 0 and 1 the rotation in quarter turns, 0x04
  // mirror in u, 0x08 mirror in v, 0x10 x is the horizontal centre, 0x20 y is the
  // vertical centre, 0x40 y is the bottom row, 0x80 x is the right column.
  virtual void RenderTextureSection3d(const float p1[3], const float p2[3], const float p3[3], const float p4[3],
                                      const Korvo::SectionData* section, Colour colour1, Colour colour2,
                                      Colour colour3, Colour colour4, int flags) = 0;
  virtual void RenderTextureSection2d(int x, int y, const Korvo::SectionData* section, Colour colour1,
                                      Colour colour2, Colour colour3, Colour colour4, int w, int h, int flags,
                                      float z) = 0;
  // The usual sprite draw.
  virtual void RenderTextureSectionColour2d(int x, int y, const Korvo::SectionData* section, Colour colour, int w,
                                            int h, int flags, float z) = 0;

  // Boxes.
  virtual void RenderBoxOutline3d(const float min[3], const float max[3], Colour colour) = 0;
  virtual void RenderBoundingBox(const BoundingBox* box, Colour colour) = 0;
  virtual void RenderBox3d(const float position[3], const float size[3], Colour colour) = 0;

  virtual void SetBlendPreset(BlendPreset preset) = 0;
  // Names the screenshot that the next Present writes.
  virtual bool SaveScreenshot(const char* file) = 0;
  virtual void ReservedOperation(std::int32_t value) = 0;
  virtual int ModeCount() = 0;
  // Copies the mode list; false when the buffer of that many bytes cannot hold it all
  // (the entries that fit are copied).
  virtual bool GetModes(DisplayMode* buffer, int bytes) = 0;
  // The offset that the 2-D operations add to vertex positions.
  virtual float* PixelOffset(float out[2]) = 0;
};
