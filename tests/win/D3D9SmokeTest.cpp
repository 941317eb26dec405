// Proves that a window and a Direct3D 9 device work in the test environment:
// clear the back buffer to a colour and read it back.
#include <d3d9.h>
#include <windows.h>

#include <gtest/gtest.h>

namespace {

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeWindow(int width, int height) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = PlainWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"D3D9SmokeTestWindow";
  // The result is not checked here: if the class cannot be used, CreateWindowW returns null and
  // the caller's assertion stops the test.
  RegisterClassW(&windowClass);
  return CreateWindowW(windowClass.lpszClassName, L"smoke", WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr,
                       nullptr, windowClass.hInstance, nullptr);
}

TEST(D3D9Smoke, ClearAndReadBackBuffer) {
  const UINT width = 64, height = 48;
  // These are outer sizes, frame and title included; the back buffer gets its exact 64 by 48 from
  // the parameters below.
  HWND window = MakeWindow(width + 16, height + 40);
  ASSERT_NE(window, nullptr);

  IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);

  D3DPRESENT_PARAMETERS params{};
  params.Windowed = TRUE;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.BackBufferFormat = D3DFMT_X8R8G8B8;
  params.BackBufferWidth = width;
  params.BackBufferHeight = height;
  params.hDeviceWindow = window;
  IDirect3DDevice9* device = nullptr;
  HRESULT hr = d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                 D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device);
  ASSERT_EQ(hr, D3D_OK);

  // No rectangles means the whole target is cleared; the depth and stencil values are ignored
  // because only the target flag is given.
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0x20, 0x80, 0xC0), 1.0f, 0), D3D_OK);

  IDirect3DSurface9* backBuffer = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  IDirect3DSurface9* copy = nullptr;
  // GetRenderTargetData needs a system-memory surface of the same size and format as its source,
  // and that copy can then be locked.
  ASSERT_EQ(device->CreateOffscreenPlainSurface(width, height, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr),
            D3D_OK);
  ASSERT_EQ(device->GetRenderTargetData(backBuffer, copy), D3D_OK);

  D3DLOCKED_RECT locked;
  ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // Pitch is in bytes and may exceed width * 4. With a pitch of 256, row 24 starts 24 * 64 = 1536
  // DWORDs in.
  const DWORD* row = static_cast<const DWORD*>(locked.pBits) + (height / 2) * (locked.Pitch / 4);
  // The mask drops the unused top byte, whose value is not defined in the X8R8G8B8 format.
  EXPECT_EQ(row[width / 2] & 0x00FFFFFF, 0x2080C0u);
  copy->UnlockRect();

  // Surfaces go before their device, the device before the Direct3D object, and the window last.
  copy->Release();
  backBuffer->Release();
  device->Release();
  d3d->Release();
  DestroyWindow(window);
}

}  // namespace
