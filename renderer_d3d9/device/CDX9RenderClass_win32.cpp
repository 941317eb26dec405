// The renderer's device: creation, the frame bracket with the detection of a lost
// device, the reset path that every size, mode, full-screen and vertical-sync change and
// every lost device goes through, and the release.
#include "renderer_d3d9/device/CDX9RenderClass.h"

#include <algorithm>
#include <memory>

#include "base/services/ServiceNames.h"
#include "renderer_d3d9/device/ScreenshotFile.h"

namespace {

// Drops one COM reference. unique_ptr skips its deleter for a null pointer, so no null test is
// needed here.
struct ComRelease {
  void operator()(IUnknown* object) const { object->Release(); }
};
// Takes over the reference that a Direct3D getter has already counted, without adding one, so each
// early return in WriteScreenshot gives it back.
template <class T>
using ComPtr = std::unique_ptr<T, ComRelease>;

RECT ToRect(const Qor::Rect& rect) { return RECT{rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace

CDX9RenderClass::CDX9RenderClass(HMODULE module)
    : moduleHandle(module ? module : GetModuleHandleA(nullptr)),
      direct3dFactory([] { return Direct3DCreate9(D3D_SDK_VERSION); }) {
  // Direct3D 9 puts pixel centres at whole coordinates while texel centres lie at halves, so a
  // shift of half a pixel up and left makes texels land on pixels.
  pixelOffset[0] = -0.5f;
  pixelOffset[1] = -0.5f;
}

CDX9RenderClass::~CDX9RenderClass() {
  UnloadAssets();
  // Only a renderer that still had its device announces its release here: the program
  // releases it before it frees the library, and may have gone at process exit.
  const bool hadDevice = device != nullptr;
  // Cleanup sets device to null, so hadDevice has to be read before it. After an explicit Release
  // the device is already null and no second message goes out.
  Cleanup3DEnvironment();
  if (hadDevice) SendServiceMessage(Qor::ServiceName::Renderer, "Released");
}

bool CDX9RenderClass::Create(int width, int height, int depthBits, void* window, bool fullscreen,
                             Qor::IEnvironment* environment) {
  // A live renderer hands its assets back before their textures go, as Release does; the
  // registry that loaded them is still the one attached.
  if (device) UnloadAssets();
  SetEnvironment(environment);
  Cleanup3DEnvironment();
  adapters.clear();
  modes.clear();
  chosenMode = DisplayMode{};
  currentAdapter = 0;
  direct3d = direct3dFactory ? direct3dFactory() : nullptr;
  if (!direct3d) {
    Qor::DebugLogF("Create: Direct3DCreate8 failed");
    return false;
  }
  for (int type = 0; type < 3; ++type) transforms[type].setIdentity();
  requestedWidth = width;
  requestedHeight = height;
  requestedDepthBits = depthBits;
  windowed = !fullscreen;
  BuildDeviceList();
  const char* failure = nullptr;
  if (!FindModeForSize(width, height, depthBits, windowed))
    failure = "Create: failed to find suitable mode";
  else if (!window)
    failure = "Create: no valid window handle";
  if (!failure) {
    // The parameters hide the members of the same name, hence this->. The width and height members
    // get their values later, from the real back buffer in ReadBackBufferDesc.
    this->window = window;
    focusWindow = static_cast<HWND>(window);
    SortModes();
    if (FAILED(Initialize3DEnvironment())) failure = "Create: Initialize3DEnvironment failed";
  }
  if (failure) {
    ReleaseDirect3D();
    Qor::DebugLogF("%s", failure);
    return false;
  }
  ready = true;
  LoadAssets();
  SendServiceMessage(Qor::ServiceName::Renderer, "Initialised");
  return true;
}

// Tries the chosen device and, if that was a HAL device, once more with the reference device of
// the first adapter. The retry works by changing the indices that CreateDeviceOnce reads.
HRESULT CDX9RenderClass::Initialize3DEnvironment() {
  HRESULT result = CreateDeviceOnce();
  if (SUCCEEDED(result)) return result;
  Qor::DebugLogF("Initialize3DEnvironment: CreateDevice failed");
  if (attemptedType == D3DDEVTYPE_HAL && !adapters.empty()) {
    currentAdapter = 0;
    Vellor::AdapterRecord& first = adapters[0];
    const auto ref = std::find_if(first.devices.begin(), first.devices.end(),
                                  [](const Vellor::DeviceRecord& d) { return d.type == D3DDEVTYPE_REF; });
    if (ref != first.devices.end()) {
      first.currentDevice = static_cast<std::size_t>(ref - first.devices.begin());
      windowed = ref->windowedDevice;
      result = CreateDeviceOnce();
      if (FAILED(result)) Qor::DebugLogF("Initialize3DEnvironment: 2nd time failed");
    }
  }
  // A failed full-screen attempt may already have changed the window, so its own styles come back
  // before the error is returned.
  if (FAILED(result)) SetWindowFullscreenStyle(false);
  return result;
}

// Turns the current adapter, device and mode indices into a live device, checking each index
// against its list first. A failure leaves device null, which the other methods read as having no
// device.
HRESULT CDX9RenderClass::CreateDeviceOnce() {
  if (currentAdapter >= adapters.size()) {
    Qor::DebugLogWarning("[DX9][Initialize3DEnvironment] Adapter out of bounds (%d > %d)",
                         static_cast<int>(currentAdapter), static_cast<int>(adapters.size()));
    return E_FAIL;
  }
  Vellor::AdapterRecord& adapter = adapters[currentAdapter];
  if (adapter.currentDevice >= adapter.devices.size()) {
    Qor::DebugLogWarning("[DX9][Initialize3DEnvironment] Device out of bounds (%d > %d)",
                         static_cast<int>(adapter.currentDevice), static_cast<int>(adapter.devices.size()));
    return E_FAIL;
  }
  Vellor::DeviceRecord& record = adapter.devices[adapter.currentDevice];
  if (record.currentMode >= record.modes.size()) return E_FAIL;
  // The in-use indices are written before the device exists because FillWindowedBackBuffer needs
  // adapterInUse to find the desktop format.
  adapterInUse = currentAdapter;
  deviceInUse = adapter.currentDevice;
  modeInUse = record.currentMode;
  currentModeRecord = &record.modes[modeInUse];
  record.windowedDevice = windowed;
  attemptedType = record.type;

  presentParameters = D3DPRESENT_PARAMETERS{};
  presentParameters.Windowed = windowed;
  presentParameters.BackBufferCount = 1;
  presentParameters.MultiSampleType = record.multiSample;
  presentParameters.SwapEffect = D3DSWAPEFFECT_FLIP;
  presentParameters.EnableAutoDepthStencil = useDepthBuffer;
  presentParameters.AutoDepthStencilFormat = currentModeRecord->depthFormat;
  presentParameters.hDeviceWindow = static_cast<HWND>(window);
  presentParameters.PresentationInterval = vsync ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
  if (windowed) {
    // A windowed retry after a full-screen attempt gives the window its styles back.
    SetWindowFullscreenStyle(false);
    FillWindowedBackBuffer();
  } else {
    presentParameters.BackBufferWidth = currentModeRecord->width;
    presentParameters.BackBufferHeight = currentModeRecord->height;
    presentParameters.BackBufferFormat = currentModeRecord->format;
    SetWindowFullscreenStyle(true);
  }
  // An empty client area, as a minimised window has, gives zero here and ends the attempt before
  // Direct3D is asked.
  if (presentParameters.BackBufferWidth == 0 || presentParameters.BackBufferHeight == 0) return E_FAIL;

  // Without FPU_PRESERVE the device would switch the x87 unit to single precision.
  const HRESULT result =
      direct3d->CreateDevice(adapter.ordinal, record.type, focusWindow,
                             currentModeRecord->behaviour | D3DCREATE_FPU_PRESERVE, &presentParameters, &device);
  if (FAILED(result)) {
    device = nullptr;
    return result;
  }
  device->GetDeviceCaps(&caps);
  ReadBackBufferDesc();
  OnDeviceCreated();
  OnDeviceReset();
  active = true;
  return result;
}

// Takes the size from the buffer the device really made, not from the request. GetBackBuffer adds
// a reference, and one still held would make a later Reset fail, so it is released at once. An 800
// by 600 buffer gives a viewport of 0, 0, 800, 600 with depth 0 to 1, replacing one set earlier.
void CDX9RenderClass::ReadBackBufferDesc() {
  IDirect3DSurface9* surface = nullptr;
  if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface))) {
    surface->GetDesc(&backBufferDesc);
    surface->Release();
  }
  width = static_cast<int>(backBufferDesc.Width);
  height = static_cast<int>(backBufferDesc.Height);
  viewport = Viewport{0, 0, backBufferDesc.Width, backBufferDesc.Height, 0.0f, 1.0f};
}

// The back buffer follows the client area: one of 640 by 480 gives that size whatever the borders
// measure. The format is the desktop's, which BeginScene refreshes after a loss.
void CDX9RenderClass::FillWindowedBackBuffer() {
  RECT client{};
  GetClientRect(static_cast<HWND>(window), &client);
  presentParameters.BackBufferWidth = static_cast<UINT>(std::max<LONG>(0, client.right - client.left));
  presentParameters.BackBufferHeight = static_cast<UINT>(std::max<LONG>(0, client.bottom - client.top));
  if (adapterInUse < adapters.size()) presentParameters.BackBufferFormat = adapters[adapterInUse].desktop.Format;
}

// windowStylesSaved also records which style the window has now, so asking for that style again
// does nothing. Without this test a second full-screen request would save the full-screen styles
// over the window's own.
void CDX9RenderClass::SetWindowFullscreenStyle(bool fullscreen) {
  if (fullscreen == windowStylesSaved || !window || !IsWindow(static_cast<HWND>(window))) return;
  AdjustWindowForMode(window, !fullscreen);
  windowStylesSaved = fullscreen;
}

bool CDX9RenderClass::OnDeviceCreated() { return OnDeviceReset(); }

// Runs after creation and after a successful Reset, because both leave a device with default
// states and without the resources that were let go for it.
bool CDX9RenderClass::OnDeviceReset() {
  RestoreDeviceStates();
  RestoreAllVertexBuffers();
  RestoreAllTextures();
  RestoreAllFonts();
  return true;
}

bool CDX9RenderClass::BeginScene() {
  if (!device || !ready) return false;
  const HRESULT level = device->TestCooperativeLevel();
  if (level == D3DERR_DEVICELOST) return false;
  if (level == D3DERR_DEVICENOTRESET) {
    // The desktop's colour format may have changed while the device was lost, and a windowed back
    // buffer follows it. The new format must go into the adapter record, because
    // Resize3DEnvironment fills the parameters from there.
    if (windowed && adapterInUse < adapters.size()) {
      Vellor::AdapterRecord& adapter = adapters[adapterInUse];
      direct3d->GetAdapterDisplayMode(adapter.ordinal, &adapter.desktop);
      presentParameters.BackBufferFormat = adapter.desktop.Format;
    }
    if (FAILED(Resize3DEnvironment())) return false;
  }
  return SUCCEEDED(device->BeginScene());
}

void CDX9RenderClass::EndScene() {
  if (device) device->EndScene();
}

std::int32_t CDX9RenderClass::Present(const Qor::Rect* source, const Qor::Rect* dest) {
  if (!device) return D3DERR_INVALIDCALL;
  // The picture is taken before the real Present, since the swap effect may leave other contents
  // in the back buffer afterwards. The name is cleared whether or not the file was written, so one
  // request makes one attempt.
  if (!screenshotName.empty()) {
    WriteScreenshot();
    screenshotName.clear();
  }
  RECT sourceRect{}, destRect{};
  if (source) sourceRect = ToRect(*source);
  if (dest) destRect = ToRect(*dest);
  return device->Present(source ? &sourceRect : nullptr, dest ? &destRect : nullptr, nullptr, nullptr);
}

// Resets the device to what windowed, chosenMode and vsync say; callers change these first.
// Resources are released, the parameters filled in, the device reset, and OnDeviceReset brings the
// resources back.
HRESULT CDX9RenderClass::Resize3DEnvironment() {
  if (!device) {
    Qor::DebugLogF("Resize3DEnvironment: no device");
    return E_FAIL;
  }
  OnDeviceLost();
  // Reset fails while resources in the default memory pool are alive, so textures and vertex
  // buffers let go first.
  ReleaseAllTextures();
  ReleaseAllVertexBuffers();
  const bool wasWindowed = presentParameters.Windowed != FALSE;
  // Towards full screen the styles change before the Reset. On the way back they change after it,
  // once the device has left full-screen mode.
  if (wasWindowed && !windowed) SetWindowFullscreenStyle(true);
  presentParameters.Windowed = windowed;
  if (windowed) {
    FillWindowedBackBuffer();
    presentParameters.PresentationInterval = vsync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
  } else {
    presentParameters.BackBufferWidth = static_cast<UINT>(chosenMode.width);
    presentParameters.BackBufferHeight = static_cast<UINT>(chosenMode.height);
    presentParameters.BackBufferFormat = static_cast<D3DFORMAT>(Vellor::D3DFormatOf(chosenMode.format));
    presentParameters.PresentationInterval = vsync ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
  }
  // The size about to be used is checked, not the one of the last attempt.
  if (presentParameters.BackBufferWidth == 0 || presentParameters.BackBufferHeight == 0) {
    Qor::DebugLogF("Resize3DEnvironment: invalid backbuffer size");
    return E_FAIL;
  }
  presentParameters.hDeviceWindow = static_cast<HWND>(window);
  const HRESULT result = device->Reset(&presentParameters);
  if (FAILED(result)) {
    Qor::DebugLogF("Resize3DEnvironment: m_pd3dDevice->Reset failed");
    return result;
  }
  ReadBackBufferDesc();
  if (!wasWindowed && windowed) SetWindowFullscreenStyle(false);
  OnDeviceReset();
  return S_OK;
}

bool CDX9RenderClass::OnWindowChanged() { return MsgProc(); }

bool CDX9RenderClass::MsgProc() {
  // Style changes and Reset can send size messages to the window, which may lead back here. The
  // flag turns such a nested call into a plain true instead of a Reset inside a Reset.
  if (inMsgProc) return true;
  inMsgProc = true;
  bool result = IsWindow(static_cast<HWND>(window)) != FALSE;
  if (result && active && windowed) {
    FillWindowedBackBuffer();
    // Stays false when the reset fails, so BeginScene refuses frames until a later call sets it
    // again.
    ready = false;
    if (FAILED(Resize3DEnvironment())) {
      Qor::DebugLogF("MsgProc: Failed to Resize3DEnvironment");
      result = false;
    } else {
      ready = true;
    }
  }
  inMsgProc = false;
  return result;
}

// The match compares size and format only. A windowed request must be in the list too, but it
// leaves chosenMode as it was, and the back buffer takes the client area's size.
bool CDX9RenderClass::SetMode(const DisplayMode* mode) {
  if (!mode || !device) return false;
  const bool listed = std::any_of(modes.begin(), modes.end(), [mode](const DisplayMode& m) {
    return m.width == mode->width && m.height == mode->height && m.format == mode->format;
  });
  if (!listed) {
    Qor::DebugLogF("CDX9RenderClass::SetMode Try to set invalid mode %dx%d,%d", mode->width, mode->height,
                   static_cast<int>(mode->format));
    return false;
  }
  const DisplayMode previous = chosenMode;
  windowed = !mode->fullscreen;
  if (mode->fullscreen) chosenMode = *mode;
  if (ResetDisplay()) return true;
  // A mode that failed must not stay chosen, or the next ToggleFullscreen would try it again.
  chosenMode = previous;
  return false;
}

bool CDX9RenderClass::ToggleFullscreen() {
  if (!device) return false;
  // Resize3DEnvironment takes the full-screen size from chosenMode, so without one the toggle is
  // refused before windowed changes.
  if (windowed && (chosenMode.width <= 0 || chosenMode.height <= 0)) {
    Qor::DebugLogF("CDX9RenderClass::ToggleFullscreen no full-screen mode chosen, the window stays");
    return false;
  }
  windowed = !windowed;
  return ResetDisplay();
}

bool CDX9RenderClass::ResetDisplay() {
  if (SUCCEEDED(Resize3DEnvironment())) return true;
  Qor::DebugLogF("CDX9RenderClass: the display could not be changed, back to a window");
  windowed = true;
  // The styles come back before the second reset so that it measures the client area of the
  // ordinary window. The style call inside that reset then finds nothing to do.
  SetWindowFullscreenStyle(false);
  ready = SUCCEEDED(Resize3DEnvironment());
  return false;
}

void CDX9RenderClass::SetVSync(bool on) {
  if (on == vsync) return;
  vsync = on;
  // The interval is part of the present parameters, so a change takes effect only through a Reset.
  // Without a device the flag waits for CreateDeviceOnce.
  if (device) Resize3DEnvironment();
}

Qor::Graphic::ImageFormat CDX9RenderClass::Format() {
  return device ? Vellor::ImageFormatOfD3D(presentParameters.BackBufferFormat) : Qor::Graphic::ImageFormat::None;
}

bool CDX9RenderClass::Release() {
  UnloadAssets();
  Cleanup3DEnvironment();
  SendServiceMessage(Qor::ServiceName::Renderer, "Released");
  return true;
}

// Resources and hooks are dealt with while the device still exists, and the device goes before the
// IDirect3D9 object that made it. A second call finds both pointers null and only clears the
// flags.
void CDX9RenderClass::Cleanup3DEnvironment() {
  active = false;
  ready = false;
  if (device) {
    // Fonts first: their pages are textures of the list.
    DestroyAllFonts();
    DestroyAllTextures();
    DestroyAllVertexBuffers();
    OnDeviceLost();
    OnDeviceDestroyed();
    device->Release();
    device = nullptr;
    SetWindowFullscreenStyle(false);
  }
  ReleaseDirect3D();
}

void CDX9RenderClass::ReleaseDirect3D() {
  if (direct3d) direct3d->Release();
  direct3d = nullptr;
}

const Vellor::DeviceRecord* CDX9RenderClass::DeviceInUse() const {
  if (!device || adapterInUse >= adapters.size() || deviceInUse >= adapters[adapterInUse].devices.size())
    return nullptr;
  return &adapters[adapterInUse].devices[deviceInUse];
}

UINT CDX9RenderClass::AdapterOrdinalInUse() const {
  return adapterInUse < adapters.size() ? adapters[adapterInUse].ordinal : D3DADAPTER_DEFAULT;
}

bool CDX9RenderClass::SaveScreenshot(const char* file) {
  if (!file) return false;
  screenshotName = file;
  return true;
}

void CDX9RenderClass::WriteScreenshot() {
  IDirect3DSurface9* rawBack = nullptr;
  if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &rawBack))) return;
  ComPtr<IDirect3DSurface9> back(rawBack);
  D3DSURFACE_DESC desc{};
  if (FAILED(back->GetDesc(&desc))) return;
  Vellor::SurfacePixels pixels;
  pixels.width = static_cast<int>(desc.Width);
  pixels.height = static_cast<int>(desc.Height);
  pixels.format = Vellor::ImageFormatOfD3D(desc.Format);
  if (!Vellor::CanConvertScreenshot(pixels.format)) {
    Qor::DebugLogF("Screenshot %s: back-buffer format %d has no conversion", screenshotName.c_str(),
                   static_cast<int>(desc.Format));
    return;
  }
  // The back buffer is read through a system-memory copy: a render target cannot be
  // copied into a scratch surface.
  IDirect3DSurface9* rawCopy = nullptr;
  if (FAILED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &rawCopy,
                                                 nullptr)))
    return;
  ComPtr<IDirect3DSurface9> copy(rawCopy);
  // GetRenderTargetData needs a system-memory destination of the same size and format, which is
  // why the copy was made from desc.
  if (FAILED(device->GetRenderTargetData(back.get(), copy.get()))) return;
  D3DLOCKED_RECT locked{};
  if (FAILED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return;
  pixels.bits = static_cast<const std::uint8_t*>(locked.pBits);
  pixels.pitch = locked.Pitch;
  // The pixel pointer is valid only between LockRect and UnlockRect, so encoding and writing
  // finish before the unlock.
  Vellor::WriteScreenshotTga(screenshotName, pixels);
  copy->UnlockRect();
}
