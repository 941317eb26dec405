// The renderer's drawing on the device: states through the cache, transforms, viewport,
// lights, material, clearing, the immediate primitives, vertex buffers and meshes, and
// the texture operations.
#include <algorithm>
#include <memory>

#include "renderer_d3d9/device/CDX9RenderClass.h"
#include "renderer_d3d9/device/StateMapping.h"
#include "renderer_d3d9/resources/CDX9VertexBuffer.h"
#include "renderer_d3d9/resources/Mesh.h"
#include "renderer_d3d9/resources/MeshMath.h"

namespace {

using Colour = KRenderer::Colour;

// Vertex layouts of the primitives.
constexpr DWORD kFvfRhwColour = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
// Position here is untransformed, so these vertices pass through the world, view and projection
// transforms; the RHW layouts hold screen coordinates and skip them.
constexpr DWORD kFvfColour = D3DFVF_XYZ | D3DFVF_DIFFUSE;
constexpr DWORD kFvfRhwTextured = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr DWORD kFvfNormalTextured = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The member order is fixed by the vertex format: position, rhw, then diffuse colour. Reordering
// or padding the members would make the device read the wrong bytes, as DrawUp passes only the
// format and the struct's size.
struct VertexRhwColour {
  float x, y, z, rhw;
  DWORD colour;
};
struct VertexColour {
  float x, y, z;
  DWORD colour;
};
struct VertexRhwTextured {
  float x, y, z, rhw;
  DWORD colour;
  float u, v;
};
// Matches kFvfNormalTextured: position, normal, diffuse, then one pair of texture coordinates. The
// normal must stay between position and colour.
struct VertexNormalTextured {
  float x, y, z, nx, ny, nz;
  DWORD colour;
  float u, v;
};

// Corner colours: the first everywhere when all the others are 0.
template <std::size_t N>
void SpreadColours(Colour (&colours)[N]) {
  // One non-zero colour after the first keeps the whole array as given, so (c, 0, 0, 0) becomes
  // (c, c, c, c), but (c, 0, d, 0) keeps its zeros, and those corners are drawn with colour 0.
  for (std::size_t i = 1; i < N; ++i)
    if (colours[i] != 0) return;
  for (std::size_t i = 1; i < N; ++i) colours[i] = colours[0];
}

using Normal = Vellor::MeshMath::Vec;

// (p2 - p1) x (p3 - p1), normalised when unit is set and its length is above 0.
Normal FaceNormal(const float p1[3], const float p2[3], const float p3[3], bool unit) {
  using namespace Vellor::MeshMath;
  // The winding decides the side the normal points to. For p1 (0,0,0), p2 (2,0,0), p3 (0,3,0) the
  // cross product is (0,0,6), and with unit set it becomes (0,0,1). Swapping p2 and p3 turns it
  // round.
  const Vec origin = FromArray(p1);
  const Vec n = Cross(FromArray(p2) - origin, FromArray(p3) - origin);
  return unit ? Normalised(n) : n;
}

VertexNormalTextured Vertex3d(const float p[3], const Normal& n, Colour colour, float u, float v) {
  return VertexNormalTextured{p[0], p[1], p[2], n.x, n.y, n.z, colour, u, v};
}

// Unpacks alpha from the top byte and puts it last, since D3DCOLORVALUE is ordered r, g, b, a. For
// 0x80FF0000 this gives r = 1.0, g = 0, b = 0 and a = 128 / 255, about 0.502.
D3DCOLORVALUE ColourValue(std::uint32_t argb) {
  auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; };
  return D3DCOLORVALUE{channel(16), channel(8), channel(0), channel(24)};
}

// Indexed by the number of a TransformType in SetTransform, so the order here must follow that
// enum: projection stands before view.
constexpr D3DTRANSFORMSTATETYPE kTransformStates[TransformTypeCount] = {D3DTS_WORLD, D3DTS_PROJECTION, D3DTS_VIEW,
                                                                        D3DTS_TEXTURE0, D3DTS_TEXTURE1};

}  // namespace

// States and kept values.

bool CDX9RenderClass::SetState(RenderStateType type, int value, int stage) {
  // The stage is part of the key, so the same state set on stages 0 and 1 takes two entries and
  // neither hides the other.
  const StateKey key{static_cast<std::int32_t>(type), stage};
  const auto cached = stateCache.find(key);
  // A repeated value returns before any mapping or device call. This holds only while the cache
  // agrees with the device, so a state changed on the device by another path must also be brought
  // up to date in the cache.
  if (cached != stateCache.end() && cached->second == value) return true;
  Vellor::StateCall call;
  // The stage is tested first, so a negative one never reaches MapState, and both cases end as
  // E_FAIL. With no device a mapped value still counts as a success and is cached.
  HRESULT result = stage >= 0 && Vellor::MapState(type, value, call) ? S_OK : E_FAIL;
  // The clear colour is not a device state: it is kept here and handed over by the next Clear
  // call, which is why its case in the switch does nothing.
  if (SUCCEEDED(result) && call.kind == Vellor::StateCallKind::ClearColour) clearColour = call.value;
  if (SUCCEEDED(result) && device) {
    switch (call.kind) {
      case Vellor::StateCallKind::RenderState:
        result = device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(call.state), call.value);
        break;
      case Vellor::StateCallKind::StageState:
        result = device->SetTextureStageState(stage, static_cast<D3DTEXTURESTAGESTATETYPE>(call.state), call.value);
        break;
      case Vellor::StateCallKind::SamplerState:
        result = device->SetSamplerState(stage, static_cast<D3DSAMPLERSTATETYPE>(call.state), call.value);
        break;
      // For lights the stage argument carries the light's index, the same index that SetLight
      // takes.
      case Vellor::StateCallKind::LightEnable:
        result = device->LightEnable(stage, call.value);
        break;
      case Vellor::StateCallKind::ClearColour:
        break;
    }
  }
  // The message is tied to E_FAIL, which the mapping step above yields; another failure code from
  // the device returns false without a log line.
  if (result == E_FAIL)
    Qor::DebugLogF("CDX9RenderClass::SetState not supported (%d - %d - Stage %d)", static_cast<int>(type), value,
                   stage);
  // A refused value is not kept: the device still has the old one.
  if (FAILED(result)) return false;
  stateCache[key] = value;
  return true;
}

// The base class gets the matrix first and whatever the device's state, so its part is done even
// when the checks below stop the device call.
void CDX9RenderClass::SetTransform(TransformType type, const Qor::matrix4* matrix) {
  KBasicRenderer::SetTransform(type, matrix);
  const int index = static_cast<int>(type);
  if (!device || !matrix || index < 0 || index >= TransformTypeCount) return;
  // The cast reads the matrix's storage as it stands, so m must hold 16 floats laid out as in
  // D3DMATRIX; nothing is transposed here.
  device->SetTransform(kTransformStates[index], reinterpret_cast<const D3DMATRIX*>(matrix->m));
}

// Clips the request to the back buffer and keeps the clipped rectangle, not the requested one,
// once the device has taken it. On failure the earlier viewport member stays.
bool CDX9RenderClass::SetViewport(const Viewport* requested) {
  if (!device || !requested) return false;
  Viewport clipped = *requested;
  const std::uint32_t w = backBufferDesc.Width, h = backBufferDesc.Height;
  // The origin is limited before the size because the arithmetic is unsigned: with x at most w, w
  // - x cannot wrap round. On an 800 wide buffer, x = 700 with width 200 is cut to width 100, and
  // x = 900 becomes x = 800 with width 0.
  if (clipped.x >= w) {
    clipped.x = w;
    clipped.width = 0;
  }
  if (clipped.y >= h) {
    clipped.y = h;
    clipped.height = 0;
  }
  if (clipped.width > w - clipped.x) clipped.width = w - clipped.x;
  if (clipped.height > h - clipped.y) clipped.height = h - clipped.y;
  const D3DVIEWPORT9 deviceViewport{clipped.x, clipped.y, clipped.width, clipped.height, clipped.minZ, clipped.maxZ};
  if (FAILED(device->SetViewport(&deviceViewport))) return false;
  viewport = clipped;
  return true;
}

// Describes a light without switching it on; that goes through SetState. The light is stored
// before the device call, so without a device the call succeeds with the stored copy alone, and a
// refusal by the device leaves the new values stored.
bool CDX9RenderClass::SetLight(int index, const Light* light) {
  if (index < 0 || index >= kLightCount || !light) return false;
  if (light->type < LightPoint || light->type > LightDirectional) return false;
  lights[index] = *light;
  if (!device) return true;
  D3DLIGHT9 deviceLight{};
  // The cast is a plain number conversion, so the light types from LightPoint to LightDirectional
  // must have the values of D3DLIGHTTYPE. The range check above keeps other numbers out.
  deviceLight.Type = static_cast<D3DLIGHTTYPE>(light->type);
  deviceLight.Diffuse = ColourValue(light->diffuse);
  deviceLight.Specular = ColourValue(light->specular);
  deviceLight.Ambient = ColourValue(light->ambient);
  deviceLight.Position = D3DVECTOR{light->position[0], light->position[1], light->position[2]};
  deviceLight.Direction = D3DVECTOR{light->direction[0], light->direction[1], light->direction[2]};
  deviceLight.Range = light->range;
  deviceLight.Falloff = light->falloff;
  deviceLight.Attenuation0 = light->attenuation0;
  deviceLight.Attenuation1 = light->attenuation1;
  deviceLight.Attenuation2 = light->attenuation2;
  deviceLight.Theta = light->theta;
  deviceLight.Phi = light->phi;
  return SUCCEEDED(device->SetLight(static_cast<DWORD>(index), &deviceLight));
}

bool CDX9RenderClass::SetMaterial(const Material* kept) {
  if (!kept) return false;
  material = *kept;
  if (!device) return true;
  // The values are filled by position, and D3DMATERIAL9 has ambient before specular, unlike the
  // diffuse, specular, ambient order of a light.
  D3DMATERIAL9 deviceMaterial{ColourValue(kept->diffuse), ColourValue(kept->ambient), ColourValue(kept->specular),
                              ColourValue(kept->emissive), kept->power};
  return SUCCEEDED(device->SetMaterial(&deviceMaterial));
}

// Each plane is cleared under its own condition. Depth needs both the argument and an automatic
// depth buffer, while the stencil has no argument: with stencilBits above 0 it is cleared on each
// call, even Clear(false, false). Depth is reset to 1.0, the far end, and stencil to 0.
void CDX9RenderClass::Clear(bool target, bool depth) {
  if (!device) return;
  DWORD flags = 0;
  if (target) flags |= D3DCLEAR_TARGET;
  if (depth && presentParameters.EnableAutoDepthStencil) flags |= D3DCLEAR_ZBUFFER;
  if (stencilBits > 0) flags |= D3DCLEAR_STENCIL;
  if (flags) device->Clear(0, nullptr, flags, clearColour, 1.0f, 0);
}

// Immediate primitives.

void CDX9RenderClass::DrawUp(DWORD fvf, D3DPRIMITIVETYPE type, UINT count, const void* vertices, UINT stride) {
  if (!device) return;
  // The format must describe exactly the struct whose size is the stride, and count is in
  // primitives, not vertices: 2 for a strip of four. The vertices may live on the caller's stack,
  // as the device has read them when the call returns. The call also unbinds stream 0, so a vertex
  // buffer must be bound again before it is drawn.
  device->SetFVF(fvf);
  device->DrawPrimitiveUP(type, count, vertices, stride);
}

// The pixel offset is subtracted here, while the 2-D triangle and quad add it. With an offset of
// -0.5 a line point at x = 10 goes to 10.5, but the left edge of a quad at x = 10 goes to 9.5.
void CDX9RenderClass::RenderLine2d(const int p1[2], const int p2[2], Colour colour1, Colour colour2, float z) {
  Colour colours[2] = {colour1, colour2};
  SpreadColours(colours);
  const float dx = -pixelOffset[0], dy = -pixelOffset[1];
  const VertexRhwColour vertices[2] = {{p1[0] + dx, p1[1] + dy, z, 1.0f, colours[0]},
                                       {p2[0] + dx, p2[1] + dy, z, 1.0f, colours[1]}};
  DrawUp(kFvfRhwColour, D3DPT_LINELIST, 1, vertices, sizeof(VertexRhwColour));
}

// The points are in world-side coordinates and pass through the current transforms, so no pixel
// offset is applied.
void CDX9RenderClass::RenderLine3d(const float p1[3], const float p2[3], Colour colour1, Colour colour2) {
  Colour colours[2] = {colour1, colour2};
  SpreadColours(colours);
  const VertexColour vertices[2] = {{p1[0], p1[1], p1[2], colours[0]}, {p2[0], p2[1], p2[2], colours[1]}};
  DrawUp(kFvfColour, D3DPT_LINELIST, 1, vertices, sizeof(VertexColour));
}

void CDX9RenderClass::RenderTexturedTriangle3d(const float p1[3], const float p2[3], const float p3[3],
                                               const float texCoords[6], Colour colour1, Colour colour2,
                                               Colour colour3) {
  Colour colours[3] = {colour1, colour2, colour3};
  SpreadColours(colours);
  // All three corners share one unit normal, which gives the triangle flat lighting. When the
  // points lie on one line the cross product has length 0 and is left unnormalised, so there is no
  // division by zero.
  const Normal n = FaceNormal(p1, p2, p3, true);
  const VertexNormalTextured vertices[3] = {Vertex3d(p1, n, colours[0], texCoords[0], texCoords[1]),
                                            Vertex3d(p2, n, colours[1], texCoords[2], texCoords[3]),
                                            Vertex3d(p3, n, colours[2], texCoords[4], texCoords[5])};
  DrawUp(kFvfNormalTextured, D3DPT_TRIANGLELIST, 1, vertices, sizeof(VertexNormalTextured));
}

void CDX9RenderClass::RenderTexturedTriangle2d(const int p1[2], const int p2[2], const int p3[2],
                                               const float texCoords[6], Colour colour1, Colour colour2,
                                               Colour colour3, float z) {
  Colour colours[3] = {colour1, colour2, colour3};
  SpreadColours(colours);
  // texCoords holds u, v pairs in point order, so point i reads entries 2i and 2i + 1: the third
  // point takes entries 4 and 5.
  const int* points[3] = {p1, p2, p3};
  VertexRhwTextured vertices[3];
  for (int i = 0; i < 3; ++i)
    vertices[i] = VertexRhwTextured{points[i][0] + pixelOffset[0], points[i][1] + pixelOffset[1], z, 1.0f,
                                    colours[i], texCoords[2 * i], texCoords[2 * i + 1]};
  DrawUp(kFvfRhwTextured, D3DPT_TRIANGLELIST, 1, vertices, sizeof(VertexRhwTextured));
}

namespace {

// A 2-D quad from its four corners (corner order) as a strip.
void QuadVertices(const float corners[8], const float texCoords[8], Colour colour1, Colour colour2, Colour colour3,
                  Colour colour4, float z, float rhw, VertexRhwTextured (&out)[4]) {
  Colour colours[4] = {colour1, colour2, colour3, colour4};
  SpreadColours(colours);
  // The strip makes its triangles from corners 0, 1, 2 and 1, 2, 3, so the corners must come in
  // rows: top left, top right, bottom left, bottom right. Given round the edge instead, the two
  // triangles would overlap and leave part of the quad undrawn. Colours and texture coordinates
  // follow the same order.
  for (int i = 0; i < 4; ++i)
    out[i] = VertexRhwTextured{corners[2 * i], corners[2 * i + 1], z, rhw, colours[i], texCoords[2 * i],
                               texCoords[2 * i + 1]};
}

}  // namespace

void CDX9RenderClass::RenderTexturedQuad2d(int x, int y, int w, int h, const float texCoords[8], Colour colour1,
                                           Colour colour2, Colour colour3, Colour colour4, float z) {
  // The offset moves both edges alike, so the size is kept: x = 10, w = 32 and an offset of -0.5
  // give 9.5 and 41.5.
  const float left = x + pixelOffset[0], top = y + pixelOffset[1];
  const float right = x + w + pixelOffset[0], bottom = y + h + pixelOffset[1];
  const float corners[8] = {left, top, right, top, left, bottom, right, bottom};
  VertexRhwTextured vertices[4];
  // The four corners share one rhw, so the texture is still interpolated evenly over the quad
  // although the value is 0.9 here and 1.0 in RenderQuad2dCorners.
  QuadVertices(corners, texCoords, colour1, colour2, colour3, colour4, z, 0.9f, vertices);
  DrawUp(kFvfRhwTextured, D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(VertexRhwTextured));
}

// The corners are used exactly as given, with no pixel offset added; a caller that wants the
// alignment of RenderTexturedQuad2d must add it. They may form any quadrilateral, in the row order
// that QuadVertices needs.
void CDX9RenderClass::RenderQuad2dCorners(const float corners[8], const float texCoords[8], Colour colour1,
                                          Colour colour2, Colour colour3, Colour colour4, float z) {
  VertexRhwTextured vertices[4];
  QuadVertices(corners, texCoords, colour1, colour2, colour3, colour4, z, 1.0f, vertices);
  DrawUp(kFvfRhwTextured, D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(VertexRhwTextured));
}

void CDX9RenderClass::RenderQuad2dFloat(float x, float y, float w, float h, const float texCoords[8], Colour colour1,
                                        Colour colour2, Colour colour3, Colour colour4, float z) {
  // Turns the rectangle into corners in strip order. As the call below adds no pixel offset,
  // fractional positions reach the device unchanged.
  const float corners[8] = {x, y, x + w, y, x, y + h, x + w, y + h};
  RenderQuad2dCorners(corners, texCoords, colour1, colour2, colour3, colour4, z);
}

void CDX9RenderClass::RenderTexturedQuad3d(const float p1[3], const float p2[3], const float p3[3],
                                           const float p4[3], const float texCoords[8], Colour colour1,
                                           Colour colour2, Colour colour3, Colour colour4) {
  Colour colours[4] = {colour1, colour2, colour3, colour4};
  SpreadColours(colours);
  // The normal keeps the length of the cross product here, so it grows with the quad: edges of 2
  // and 3 at a right angle give length 6. Lighting that does not renormalise normals is scaled by
  // it. The fourth point has no part in the normal.
  const Normal n = FaceNormal(p1, p2, p3, false);
  const float* points[4] = {p1, p2, p3, p4};
  VertexNormalTextured vertices[4];
  for (int i = 0; i < 4; ++i) vertices[i] = Vertex3d(points[i], n, colours[i], texCoords[2 * i], texCoords[2 * i + 1]);
  DrawUp(kFvfNormalTextured, D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(VertexNormalTextured));
}

void CDX9RenderClass::RenderQuad3dTexRect(const float p1[3], const float p2[3], const float p3[3], const float p4[3],
                                          float u0, float v0, float u1, float v1, Colour colour1, Colour colour2,
                                          Colour colour3, Colour colour4) {
  Colour colours[4] = {colour1, colour2, colour3, colour4};
  SpreadColours(colours);
  // Unlike RenderTexturedQuad3d, this uses a unit normal, so the quad's size does not change its
  // lighting. The points come in strip order, with u changing from p1 to p2 and v from p1 to p3.
  const Normal n = FaceNormal(p1, p2, p3, true);
  const VertexNormalTextured vertices[4] = {Vertex3d(p1, n, colours[0], u0, v0), Vertex3d(p2, n, colours[1], u1, v0),
                                            Vertex3d(p3, n, colours[2], u0, v1), Vertex3d(p4, n, colours[3], u1, v1)};
  DrawUp(kFvfNormalTextured, D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(VertexNormalTextured));
}

// Vertex buffers and meshes.

KVertexBuffer* CDX9RenderClass::CreateVertexBuffer(VertexType type) { return CreateVertexBuffer(0, type); }

// Returns a buffer that is already listed with the renderer, or null when there is no device, the
// count is negative or Create fails. The caller gives it back through DestroyVertexBuffer, which
// unlists and deletes it.
KVertexBuffer* CDX9RenderClass::CreateVertexBuffer(int triangleCount, VertexType type) {
  if (!device) {
    Qor::DebugLogF("CD3DViewer::CreateVertexBuffer: no Device");
    return nullptr;
  }
  if (triangleCount < 0) return nullptr;
  // The smart pointer frees the object if Create fails. It gives up ownership only after the
  // buffer has been listed, so a half-built buffer never enters the list.
  auto buffer = std::make_unique<CDX9VertexBuffer>(this, device);
  if (!buffer->Create(static_cast<std::uint32_t>(triangleCount), type)) return nullptr;
  AddVertexBuffer(buffer.get());
  return buffer.release();
}

KVertexBuffer* CDX9RenderClass::CreateVertexBufferFromMesh(Mesh::IMesh* mesh, VertexType type) {
  if (!mesh) return nullptr;
  // Room is made for one triangle per face of the mesh before the fill.
  KVertexBuffer* buffer = CreateVertexBuffer(static_cast<int>(mesh->FaceCount()), type);
  if (buffer) buffer->FillFromMesh(mesh);
  return buffer;
}

// Only a listed buffer is deleted. The search compares addresses without reading the object, so a
// null pointer, a foreign one or one destroyed earlier is left alone.
void CDX9RenderClass::DestroyVertexBuffer(KVertexBuffer* buffer) {
  const auto listed = std::find(vertexBuffers.begin(), vertexBuffers.end(), buffer);
  if (!buffer || listed == vertexBuffers.end()) return;
  vertexBuffers.erase(listed);
  // The device buffers are released while the object is still whole, and the entry is already out
  // of the list by then.
  buffer->ReleaseDeviceBuffers();
  delete buffer;
}

bool CDX9RenderClass::RenderVertexBuffer(KVertexBuffer* buffer, int first, int count) {
  // The cast gives null both for a null pointer and for a buffer of another class, so one test
  // below covers both. Negative numbers are refused before the conversion to unsigned, where -1
  // would become 4294967295.
  auto* deviceBuffer = dynamic_cast<CDX9VertexBuffer*>(buffer);
  if (!device || !ready || !deviceBuffer || first < 0 || count < 0) return false;
  return deviceBuffer->Draw(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count));
}

// Builds, fills, draws and releases a temporary buffer on each call and never lists it. A mesh
// drawn often is cheaper through CreateVertexBufferFromMesh and RenderVertexBuffer, which keep the
// buffer between draws.
bool CDX9RenderClass::RenderMesh(Mesh::IMesh* mesh) {
  if (!device || !ready || !mesh) return false;
  CDX9VertexBuffer buffer(this, device);
  if (!buffer.Create(mesh->FaceCount(), VertexBits::MeshLayout) || !buffer.FillFromMesh(mesh)) return false;
  const bool drawn = buffer.Draw(0, 0);
  buffer.ReleaseDeviceBuffers();
  return drawn;
}

// Textures.

Vellor::TextureDevice CDX9RenderClass::TextureAccess() {
  // The record is filled afresh for each call, so the texture functions see the present device and
  // back buffer format. A stored copy would go stale when the device changes.
  Vellor::TextureDevice access;
  access.d3d = direct3d;
  access.device = device;
  access.adapter = AdapterOrdinalInUse();
  access.adapterFormat = presentParameters.BackBufferFormat;
  access.owner = this;
  access.environment = environment;
  return access;
}

bool CDX9RenderClass::IsTextureFormatSupported(Qor::Graphic::ImageFormat format, bool renderTarget) {
  return device && Vellor::Textures::IsFormatSupported(TextureAccess(), format, renderTarget);
}

// The last argument has no name and no effect. Without a device the result is null, as in
// CreateTexture and LoadTexture.
KTexture* CDX9RenderClass::CreateTextureFromImage(const Qor::Graphic::ImageData* image, int mipLevels,
                                                  std::int32_t) {
  return device ? Vellor::Textures::CreateFromImage(TextureAccess(), image, mipLevels) : nullptr;
}

KTexture* CDX9RenderClass::CreateTexture(int textureWidth, int textureHeight, Qor::Graphic::ImageFormat format,
                                         int mipLevels, bool renderTarget) {
  return device ? Vellor::Textures::Create(TextureAccess(), textureWidth, textureHeight, format, mipLevels,
                                           renderTarget)
                : nullptr;
}

KTexture* CDX9RenderClass::LoadTexture(const char* file, Qor::Graphic::ImageFormat forcedFormat,
                                       std::uint32_t colourKey, int mipLevels) {
  return device ? Vellor::Textures::Load(TextureAccess(), file, forcedFormat, colourKey, mipLevels) : nullptr;
}

// Appends the name to the texture's list in call order, with repeats kept. A texture of another
// class or a null name changes nothing.
void CDX9RenderClass::RememberMipFile(KTexture* texture, const char* file) {
  auto* deviceTexture = dynamic_cast<CDX9Texture*>(texture);
  if (deviceTexture && file) deviceTexture->mipFiles.emplace_back(file);
}

// Binding bypasses the state cache of SetState, so binding the same texture twice calls Bind
// twice.
void CDX9RenderClass::SetTexture(int stage, KTexture* texture) {
  if (device && stage >= 0) Vellor::Textures::Bind(device, stage, texture);
}

bool CDX9RenderClass::CopyDataToTexture(KTexture* texture, const Qor::Graphic::ImageData* image,
                                        std::uint32_t colourKey, int mipLevel) {
  return device && Vellor::Textures::CopyData(texture, image, colourKey, mipLevel);
}

// Needs no device check, as the texture and the output are all that is passed on.
bool CDX9RenderClass::ImageDataFromTexture(KTexture* texture, Qor::Graphic::ImageData* out, int mipLevel) {
  return Vellor::Textures::ImageDataFrom(texture, out, mipLevel);
}

// Works over the renderer's whole texture list with the device held at that moment, so the new
// device must be in place first; without one the call does nothing.
void CDX9RenderClass::RestoreAllTextures() {
  if (device) Vellor::Textures::RestoreAll(TextureAccess(), textures);
}
