// The least a Direct3D 9 program does before its first frame: a visible window of the
// game's client size, a windowed device, one cleared and presented frame. Then it tells
// the debug viewer "first frame drawn", as the game does with its log switch "/log:Startup",
// and exits. The start-up benchmark compares the game against it. With the argument
// "/quad" the frame also holds one quad of vertex colours drawn from memory
// (DrawPrimitiveUP, as the game's renderer draws): the least a program that draws pays.
#include <d3d9.h>
#include <windows.h>

#include <cstring>
#include <initializer_list>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr DWORD kStyle = WS_VISIBLE | WS_SYSMENU | WS_CAPTION;
const char kFirstFrameLine[] = "first frame drawn\n";

HWND MakeWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = "BareFirstFrame";
  if (!RegisterClassA(&windowClass)) return nullptr;
  RECT outer{0, 0, kWidth, kHeight};
  AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;
  return CreateWindowExA(0, windowClass.lpszClassName, "Bare first frame", kStyle,
                         (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                         width, height, nullptr, nullptr, windowClass.hInstance, nullptr);
}

IDirect3DDevice9* MakeDevice(IDirect3D9* direct3d, HWND window) {
  D3DDISPLAYMODE desktop{};
  direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop);
  D3DPRESENT_PARAMETERS parameters{};
  parameters.Windowed = TRUE;
  parameters.BackBufferWidth = kWidth;
  parameters.BackBufferHeight = kHeight;
  parameters.BackBufferFormat = desktop.Format;
  parameters.BackBufferCount = 1;
  parameters.SwapEffect = D3DSWAPEFFECT_FLIP;
  parameters.EnableAutoDepthStencil = TRUE;
  parameters.AutoDepthStencilFormat = D3DFMT_D16;
  parameters.hDeviceWindow = window;
  parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  IDirect3DDevice9* device = nullptr;
  for (DWORD behaviour : {D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_SOFTWARE_VERTEXPROCESSING})
    if (SUCCEEDED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, behaviour, &parameters, &device)))
      return device;
  return nullptr;
}

struct ColourVertex {
  float x, y, z, rhw;
  DWORD colour;
};

void DrawQuad(IDirect3DDevice9* device) {
  const DWORD top = D3DCOLOR_XRGB(31, 226, 255), bottom = D3DCOLOR_XRGB(74, 177, 191);
  const ColourVertex quad[4] = {{0, 0, 0, 1, top}, {kWidth, 0, 0, 1, top}, {0, kHeight, 0, 1, bottom},
                                {kWidth, kHeight, 0, 1, bottom}};
  device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColourVertex));
}

void TellViewer() {
  HWND viewer = FindWindowA(nullptr, "Loomview V2");
  if (!viewer) return;
  COPYDATASTRUCT copy{0, sizeof kFirstFrameLine, const_cast<char*>(kFirstFrameLine)};
  SendMessageA(viewer, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int) {
  HWND window = MakeWindow();
  if (!window) return 1;
  IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (!direct3d) return 1;
  IDirect3DDevice9* device = MakeDevice(direct3d, window);
  if (!device) {
    direct3d->Release();
    return 1;
  }
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(31, 226, 255), 1.0f, 0);
  device->BeginScene();
  if (arguments && std::strstr(arguments, "/quad")) DrawQuad(device);
  device->EndScene();
  const bool presented = SUCCEEDED(device->Present(nullptr, nullptr, nullptr, nullptr));
  if (presented) TellViewer();
  device->Release();
  direct3d->Release();
  DestroyWindow(window);
  return presented ? 0 : 1;
}
