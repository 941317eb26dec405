#pragma once
// The Direct3D 9 renderer: enumeration of adapters, device types and display modes, the
// choice of a mode, the device and its loss and reset, the state cache's device side,
// transforms, viewport, lights, material, the immediate primitives, vertex buffers and
// meshes, the texture operations and screenshots. The device-independent half is
// KBasicRenderer. Every operation that needs the device is a harmless no-op, false or
// null while there is none.

#include <d3d9.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "renderer_d3d9/drawing/KBasicRenderer.h"
#include "renderer_d3d9/resources/CDX9Texture.h"

namespace Vellor {

// One mode of a device record: size, vertex processing, formats.
struct DeviceMode {
  UINT width = 0;
  UINT height = 0;
  DWORD behaviour = 0;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  D3DFORMAT depthFormat = D3DFMT_UNKNOWN;
};

// One device type on one adapter for one display format.
struct DeviceRecord {
  D3DDEVTYPE type = D3DDEVTYPE_HAL;
  D3DCAPS9 caps{};
  const char* name = "HAL";
  bool canDoWindowed = false;
  std::vector<DeviceMode> modes;
  std::size_t currentMode = 0;
  bool windowedDevice = false;
  D3DMULTISAMPLE_TYPE multiSample = D3DMULTISAMPLE_NONE;
};

struct AdapterRecord {
  UINT ordinal = 0;
  D3DADAPTER_IDENTIFIER9 identifier{};
  D3DDISPLAYMODE desktop{};
  std::vector<DeviceRecord> devices;
  std::size_t currentDevice = 0;
};

// Where the renderer gets its IDirect3D9 object (owned by the caller of the factory).
using Direct3DFactory = std::function<IDirect3D9*()>;

}  // namespace Vellor

class CDX9RenderClass : public KBasicRenderer {
 public:
  explicit CDX9RenderClass(HMODULE module = nullptr);
  ~CDX9RenderClass() override;

  // Device and frame.
  bool Create(int width, int height, int depthBits, void* window, bool fullscreen,
              Qor::IEnvironment* environment) override;
  bool Release() override;
  bool OnWindowChanged() override;
  bool IsReady() override { return ready; }
  bool BeginScene() override;
  void EndScene() override;
  std::int32_t Present(const Qor::Rect* source, const Qor::Rect* dest) override;
  bool ToggleFullscreen() override;
  bool SetMode(const DisplayMode* mode) override;
  bool IsFullscreen() override { return !windowed; }
  bool IsVSync() override { return vsync; }
  void SetVSync(bool on) override;
  int Width() override { return width; }
  int Height() override { return height; }
  Qor::Graphic::ImageFormat Format() override;

  // States and kept values. Without a device a valid state is only kept (it reaches the
  // device when one is made); a refused value is never kept.
  bool SetState(RenderStateType type, int value, int stage) override;
  void SetTransform(TransformType type, const Qor::matrix4* matrix) override;
  bool SetViewport(const Viewport* viewport) override;
  bool SetSecondViewport(const Viewport* viewport) override { return SetViewport(viewport); }
  bool SetLight(int index, const Light* light) override;
  bool SetMaterial(const Material* material) override;
  void Clear(bool target, bool depth) override;

  // Textures.
  bool IsTextureFormatSupported(Qor::Graphic::ImageFormat format, bool renderTarget) override;
  KTexture* CreateTextureFromImage(const Qor::Graphic::ImageData* image, int mipLevels,
                                   std::int32_t reserved) override;
  KTexture* CreateTexture(int width, int height, Qor::Graphic::ImageFormat format, int mipLevels,
                          bool renderTarget) override;
  KTexture* LoadTexture(const char* file, Qor::Graphic::ImageFormat forcedFormat, std::uint32_t colourKey,
                        int mipLevels) override;
  void SetTexture(int stage, KTexture* texture) override;
  bool CopyDataToTexture(KTexture* texture, const Qor::Graphic::ImageData* image, std::uint32_t colourKey,
                         int mipLevel) override;
  bool ImageDataFromTexture(KTexture* texture, Qor::Graphic::ImageData* out, int mipLevel) override;
  void RestoreAllTextures() override;

  // Vertex buffers and meshes.
  KVertexBuffer* CreateVertexBufferFromMesh(Mesh::IMesh* mesh, VertexType type) override;
  KVertexBuffer* CreateVertexBuffer(VertexType type) override;
  KVertexBuffer* CreateVertexBuffer(int triangleCount, VertexType type) override;
  void DestroyVertexBuffer(KVertexBuffer* buffer) override;
  bool RenderVertexBuffer(KVertexBuffer* buffer, int first, int count) override;
  bool RenderMesh(Mesh::IMesh* mesh) override;

  // Immediate primitives: one SetFVF and one DrawPrimitiveUP each.
  void RenderLine2d(const int p1[2], const int p2[2], Colour colour1, Colour colour2, float z) override;
  void RenderLine3d(const float p1[3], const float p2[3], Colour colour1, Colour colour2) override;
  void RenderTexturedTriangle3d(const float p1[3], const float p2[3], const float p3[3], const float texCoords[6],
                                Colour colour1, Colour colour2, Colour colour3) override;
  void RenderTexturedTriangle2d(const int p1[2], const int p2[2], const int p3[2], const float texCoords[6],
                                Colour colour1, Colour colour2, Colour colour3, float z) override;
  void RenderTexturedQuad2d(int x, int y, int w, int h, const float texCoords[8], Colour colour1, Colour colour2,
                            Colour colour3, Colour colour4, float z) override;
  void RenderQuad2dCorners(const float corners[8], const float texCoords[8], Colour colour1, Colour colour2,
                           Colour colour3, Colour colour4, float z) override;
  void RenderQuad2dFloat(float x, float y, float w, float h, const float texCoords[8], Colour colour1,
                         Colour colour2, Colour colour3, Colour colour4, float z) override;
  void RenderTexturedQuad3d(const float p1[3], const float p2[3], const float p3[3], const float p4[3],
                            const float texCoords[8], Colour colour1, Colour colour2, Colour colour3,
                            Colour colour4) override;
  void RenderQuad3dTexRect(const float p1[3], const float p2[3], const float p3[3], const float p4[3], float u0,
                           float v0, float u1, float v1, Colour colour1, Colour colour2, Colour colour3,
                           Colour colour4) override;

  // Names the screenshot that the next Present writes; null gives false.
  bool SaveScreenshot(const char* file) override;
  void ReservedOperation(std::int32_t) override {}

  // The renderer's own operations.
  virtual bool OnDeviceCreated();
  virtual bool OnDeviceLost() { return true; }
  virtual bool OnDeviceReset();
  virtual bool OnDeviceDestroyed() { return true; }
  // 0 accepts the device with these behaviour flags; a negative result rejects it.
  virtual HRESULT AcceptDevice(const D3DCAPS9& caps, DWORD behaviour, D3DFORMAT format);
  virtual bool FindDepthStencilFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, D3DFORMAT* out);
  virtual void SelectDefaultMode(UINT adapter, Vellor::AdapterRecord* adapterRecord,
                                 Vellor::DeviceRecord* deviceRecord);
  // The window's size changed: resets a windowed device to it.
  virtual bool MsgProc();

  // Tests replace where the IDirect3D9 object comes from (default: Direct3DCreate9).
  void SetDirect3DFactory(Vellor::Direct3DFactory factory) { direct3dFactory = std::move(factory); }
  IDirect3DDevice9* Device() const { return device; }
  const std::vector<Vellor::AdapterRecord>& Adapters() const { return adapters; }
  const DisplayMode& ChosenMode() const { return chosenMode; }
  const Vellor::DeviceRecord* DeviceInUse() const;

 protected:
  // Enumeration and the choice of a mode.
  void BuildDeviceList();
  void EnumerateFormat(Vellor::AdapterRecord& adapter, D3DFORMAT format);
  bool UsableFormat(const Vellor::AdapterRecord& adapter, Vellor::DeviceRecord& record, D3DFORMAT format,
                    DWORD* behaviour, D3DFORMAT* depthFormat);
  DWORD ChooseBehaviour(const D3DCAPS9& caps, D3DFORMAT format);
  // The first HAL mode that fits, a mode in the requested depth (windowed: the desktop's
  // format) before any other.
  bool FindModeForSize(int width, int height, int depthBits, bool inWindow);
  bool FindMode(int width, int height, int depthBits, bool inWindow, bool preferredOnly);

  // The device.
  HRESULT Initialize3DEnvironment();
  HRESULT CreateDeviceOnce();
  HRESULT Resize3DEnvironment();
  // Resets the device for the display that windowed and chosenMode now name. When that
  // fails the renderer goes back to a window (flag, styles and device) and gives false;
  // it is ready again when that windowed reset worked.
  bool ResetDisplay();
  void Cleanup3DEnvironment();
  void ReleaseDirect3D();
  void ReadBackBufferDesc();
  void SetWindowFullscreenStyle(bool fullscreen);
  void FillWindowedBackBuffer();
  Vellor::TextureDevice TextureAccess();
  // Keeps a mip-level file with its texture, so that a restore reads it again.
  void RememberMipFile(KTexture* texture, const char* file) override;
  UINT AdapterOrdinalInUse() const;

  // Writes the pending screenshot from the back buffer.
  void WriteScreenshot();
  // One FVF and one DrawPrimitiveUP.
  void DrawUp(DWORD fvf, D3DPRIMITIVETYPE type, UINT count, const void* vertices, UINT stride);

  DisplayMode chosenMode;
  HWND focusWindow = nullptr;
  HMODULE moduleHandle = nullptr;
  IDirect3D9* direct3d = nullptr;
  IDirect3DDevice9* device = nullptr;
  D3DPRESENT_PARAMETERS presentParameters{};
  D3DCAPS9 caps{};
  D3DSURFACE_DESC backBufferDesc{};
  std::size_t currentAdapter = 0;
  std::size_t adapterInUse = 0;
  std::size_t deviceInUse = 0;
  std::size_t modeInUse = 0;
  std::uint32_t minDepthBits = 16;
  std::uint32_t stencilBits = 0;
  int requestedWidth = 0;
  int requestedHeight = 0;
  int requestedDepthBits = 0;
  bool ready = false;
  bool desktopCompatible = false;
  bool useDepthBuffer = true;
  bool windowed = true;
  bool active = false;
  bool vsync = false;
  int width = 0;
  int height = 0;
  std::string screenshotName;
  std::vector<Vellor::AdapterRecord> adapters;
  const Vellor::DeviceMode* currentModeRecord = nullptr;

 private:
  Vellor::Direct3DFactory direct3dFactory;
  // The window's own styles are kept while it is full screen, so they are saved once.
  bool windowStylesSaved = false;
  bool inMsgProc = false;
  // The type of the last device that creation tried.
  D3DDEVTYPE attemptedType = D3DDEVTYPE_HAL;
};
