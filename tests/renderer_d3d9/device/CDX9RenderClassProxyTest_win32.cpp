// The device class around a delegating proxy of the real Direct3D 9: mode choice tables,
// the reference fall-back, loss and failed resets in a window, the state cache's device
// calls and split vertex buffers, none of which the platform produces on demand.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "renderer_d3d9/device/CDX9RenderClass.h"
#include "tests/renderer_d3d9/device/Direct3DProxy.h"
#include "tests/renderer_d3d9/support/TestWindow.h"

namespace {

using Qor::Graphic::ImageFormat;

// What the proxies answer and what they saw; owned by the test, outlives the renderer.
struct Script {
  // Direct3D: a mode table replaces the platform's modes (and makes its formats usable).
  std::map<D3DFORMAT, std::vector<std::pair<UINT, UINT>>> modeTable;
  // Refuses hardware devices alone, so a later attempt with another device type still reaches the
  // platform. The flag below it refuses whatever type is asked for.
  bool failHal = false;
  bool failAll = false;
  // Makes CheckDeviceType refuse windowed use. The test comes before the mode table is consulted,
  // so it wins even for a format that the table lists.
  bool noWindowed = false;
  // These bits are removed from the reported DevCaps first and devCapsSet is added afterwards, so
  // a bit present in both ends up set.
  DWORD devCapsCleared = 0;
  DWORD devCapsSet = 0;
  std::vector<D3DDEVTYPE> createdTypes;
  std::vector<DWORD> behaviours;
  // Copies taken on entry to CreateDevice, before Direct3D gets the structure and may change it.
  // Refused attempts are recorded too.
  std::vector<D3DPRESENT_PARAMETERS> createParameters;
  // Device.
  HRESULT cooperativeLevel = D3D_OK;
  bool failReset = false;
  // Refuses a reset whose parameters are not windowed, while windowed resets still go to the real
  // device. That lets a test fail a switch and watch the way back.
  bool failFullScreenReset = false;
  std::vector<D3DPRESENT_PARAMETERS> resetParameters;
  // The default is the enumeration's size-forcing value and not a real render state, so nothing is
  // refused until a test names a state.
  D3DRENDERSTATETYPE refusedState = D3DRS_FORCE_DWORD;
  // Signed so that -1 can mean "leave the device's own limit", while 0 remains a limit a test can
  // ask for.
  long maxPrimitiveCount = -1;
  std::vector<std::string> calls;
  std::vector<std::pair<DWORD, DWORD>> renderStates;
  // Device vertex buffers in the order made, and the draws from them.
  std::vector<IDirect3DVertexBuffer9*> vertexBuffers;
  // The buffer most recently given to SetStreamSource, whatever the stream number. It is compared
  // by address and holds no reference.
  IDirect3DVertexBuffer9* stream = nullptr;
  struct Draw {
    int buffer;  // index into vertexBuffers
    UINT start;  // vertex
    UINT triangles;
    // Lets EXPECT_EQ compare whole vectors of draws, which checks their order as well as their
    // contents.
    bool operator==(const Draw& o) const {
      return buffer == o.buffer && start == o.start && triangles == o.triangles;
    }
  };
  std::vector<Draw> draws;

  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
  // Index of the first call of this name after the last "Reset"; -1 when none.
  int FirstAfterReset(const std::string& call) const {
    // The search runs backwards, and base() of the reverse iterator is the element just after the
    // last "Reset". With calls {CreateTexture, Reset, SetRenderState}, the search starts at index
    // 2, so SetRenderState gives 2 and CreateTexture gives -1. Without a "Reset" the whole list is
    // searched. The result is an index into the whole list, so two results can be compared for
    // order.
    const auto reset = std::find(calls.rbegin(), calls.rend(), "Reset");
    const auto from = reset == calls.rend() ? calls.begin() : reset.base();
    const auto found = std::find(from, calls.end(), call);
    return found == calls.end() ? -1 : static_cast<int>(found - calls.begin());
  }
};

// Forwards to the real device after noting the call in the shared Script, and answers from the
// Script where a test wants a failure. It keeps a reference to the Script, so one assigned in
// place during the device's life takes effect at once.
class TestDevice : public DeviceProxy {
 public:
  TestDevice(IDirect3DDevice9* real, Script& s) : DeviceProxy(real), script(s) {}

  HRESULT STDMETHODCALLTYPE TestCooperativeLevel() override { return script.cooperativeLevel; }
  HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* parameters) override {
    // Noted before the refusal below, so Count("Reset") counts attempts and not successes.
    script.calls.push_back("Reset");
    script.resetParameters.push_back(*parameters);
    // A scripted refusal returns without touching the real device, which therefore keeps working
    // with its former settings.
    if (script.failReset || (script.failFullScreenReset && !parameters->Windowed)) return D3DERR_INVALIDCALL;
    const HRESULT result = inner->Reset(parameters);
    // A good reset ends the scripted loss. Without this, a test that sets D3DERR_DEVICENOTRESET
    // once would see the device ask for another reset on the next frame.
    if (SUCCEEDED(result)) script.cooperativeLevel = D3D_OK;
    return result;
  }
  HRESULT STDMETHODCALLTYPE GetDeviceCaps(D3DCAPS9* caps) override {
    const HRESULT result = inner->GetDeviceCaps(caps);
    if (script.maxPrimitiveCount >= 0) caps->MaxPrimitiveCount = static_cast<DWORD>(script.maxPrimitiveCount);
    return result;
  }
  HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override {
    script.calls.push_back("SetRenderState");
    script.renderStates.emplace_back(state, value);
    // A refused state is still in the records above, which is how a test can count repeated
    // attempts, but the real device does not see it.
    return state == script.refusedState ? D3DERR_INVALIDCALL : inner->SetRenderState(state, value);
  }
  HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                               IDirect3DVertexBuffer9** buffer, HANDLE* shared) override {
    script.calls.push_back("CreateVertexBuffer");
    const HRESULT result = inner->CreateVertexBuffer(length, usage, fvf, pool, buffer, shared);
    // Only successful creations get an index, and no reference is taken. The position in this list
    // is the buffer number that the expected draws use.
    if (SUCCEEDED(result)) script.vertexBuffers.push_back(*buffer);
    return result;
  }
  HRESULT STDMETHODCALLTYPE SetStreamSource(UINT number, IDirect3DVertexBuffer9* buffer, UINT offset,
                                            UINT stride) override {
    // Remembered because DrawPrimitive is not told which buffer it draws from.
    script.stream = buffer;
    return inner->SetStreamSource(number, buffer, offset, stride);
  }
  HRESULT STDMETHODCALLTYPE CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                          D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* shared) override {
    script.calls.push_back("CreateTexture");
    return inner->CreateTexture(width, height, levels, usage, format, pool, texture, shared);
  }
  HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) override {
    const auto& made = script.vertexBuffers;
    // The position of the current stream in creation order. A stream that was not made through
    // this proxy gives the size of the list, an index that matches no buffer.
    const int buffer = static_cast<int>(std::find(made.begin(), made.end(), script.stream) - made.begin());
    script.draws.push_back(Script::Draw{buffer, start, count});
    return inner->DrawPrimitive(type, start, count);
  }

 private:
  Script& script;
};

// Hands out TestDevice objects and can replace the platform's display modes. With an empty mode
// table the mode queries pass straight through. With a filled one, a listed format counts as
// usable in the checks below, and formats outside the table are still put to the platform there.
class TestDirect3D : public Direct3DProxy {
 public:
  TestDirect3D(IDirect3D9* real, Script& s) : Direct3DProxy(real), script(s) {}

  UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
    if (script.modeTable.empty()) return inner->GetAdapterModeCount(adapter, format);
    const auto found = script.modeTable.find(format);
    // Once a table is set, a format missing from it has no modes at all, and the platform's own
    // modes for it stay hidden.
    return found == script.modeTable.end() ? 0 : static_cast<UINT>(found->second.size());
  }
  HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index,
                                             D3DDISPLAYMODE* mode) override {
    if (script.modeTable.empty()) return inner->EnumAdapterModes(adapter, format, index, mode);
    // Both at() calls throw when out of range, so a caller has to stay below the count that
    // GetAdapterModeCount gave for the same format.
    const auto& sizes = script.modeTable.at(format);
    *mode = D3DDISPLAYMODE{sizes.at(index).first, sizes.at(index).second, 60, format};
    return D3D_OK;
  }
  HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT back,
                                            WINBOOL inWindow) override {
    if (inWindow && script.noWindowed) return D3DERR_NOTAVAILABLE;
    // The table is searched for the back buffer format here, but for the display format in the two
    // checks that follow.
    if (script.modeTable.count(back)) return D3D_OK;
    return inner->CheckDeviceType(adapter, type, display, back, inWindow);
  }
  HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, DWORD usage,
                                              D3DRESOURCETYPE resource, D3DFORMAT format) override {
    if (script.modeTable.count(display)) return D3D_OK;
    return inner->CheckDeviceFormat(adapter, type, display, usage, resource, format);
  }
  HRESULT STDMETHODCALLTYPE CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT display,
                                                   D3DFORMAT target, D3DFORMAT depth) override {
    if (script.modeTable.count(display)) return D3D_OK;
    return inner->CheckDepthStencilMatch(adapter, type, display, target, depth);
  }
  HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
    const HRESULT result = inner->GetDeviceCaps(adapter, type, caps);
    // Clearing comes before setting, so a test can force a known combination whatever the machine
    // running it supports.
    caps->DevCaps = (caps->DevCaps & ~script.devCapsCleared) | script.devCapsSet;
    return result;
  }
  HRESULT STDMETHODCALLTYPE CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD behaviour,
                                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override {
    // The three records are made before any refusal, so tests can read what was asked for even
    // when no device results. The same index in all three belongs to the same attempt.
    script.createdTypes.push_back(type);
    script.behaviours.push_back(behaviour);
    script.createParameters.push_back(*parameters);
    if (script.failAll || (script.failHal && type == D3DDEVTYPE_HAL)) return D3DERR_NOTAVAILABLE;
    // The real device goes into a local first, because the caller must receive the proxy. With the
    // real pointer in its hands, its later calls would bypass the Script.
    IDirect3DDevice9* real = nullptr;
    const HRESULT result = inner->CreateDevice(adapter, type, focus, behaviour, parameters, &real);
    *device = SUCCEEDED(result) ? new TestDevice(real, script) : nullptr;
    return result;
  }

 private:
  Script& script;
};

// One platform object for all tests (making one takes seconds under wine); each proxy
// holds a reference of its own.
IDirect3D9* SharedDirect3D() {
  // The static keeps the first reference for the life of the process, so the object survives when
  // the last proxy lets go of it. The AddRef below gives the caller a reference it may release.
  static IDirect3D9* const shared = Direct3DCreate9(D3D_SDK_VERSION);
  shared->AddRef();
  return shared;
}

// Gives each test a fresh Script, window and renderer. The factory is only installed here; a test
// sets up its Script first and then calls Create, since much of what the Script decides is asked
// for during creation.
class ProxiedRenderer : public ::testing::Test {
 protected:
  ProxiedRenderer() {
    // The proxy gets a reference to the fixture's own Script, not a copy, so changes made by a
    // test after creation still reach it.
    renderer.SetDirect3DFactory([this] { return new TestDirect3D(SharedDirect3D(), script); });
  }
  ~ProxiedRenderer() override { renderer.Release(); }

  // The same size as the test window, which is why later checks expect 160 by 120 for windowed
  // settings.
  bool CreateWindowed() { return renderer.Create(160, 120, 32, window.handle, false, nullptr); }

  // The order of these members matters. They are destroyed in reverse, so the renderer goes first
  // and the Script last, after the proxies that refer to it.
  Script script;
  TestWindow window{160, 120};
  CDX9RenderClass renderer;
};

// Mode choice.

TEST_F(ProxiedRenderer, FullScreenModeChoiceFollowsTheRequestedDepth) {
  using Table = std::map<D3DFORMAT, std::vector<std::pair<UINT, UINT>>>;
  // Both formats and sizes are offered equally, so the choice between table entries in a case
  // depends on the format alone.
  const std::vector<std::pair<UINT, UINT>> sizes = {{640, 480}, {800, 600}};
  struct Case {
    const char* what;
    Table table;
    int depth;
    D3DFORMAT expected;
  } cases[] = {
      {"32 bits take X8R8G8B8 before X1R5G5B5",
       {{D3DFMT_X1R5G5B5, sizes}, {D3DFMT_X8R8G8B8, sizes}, {D3DFMT_R5G6B5, sizes}}, 32, D3DFMT_X8R8G8B8},
      {"16 bits take a 16-bit format", {{D3DFMT_R5G6B5, sizes}, {D3DFMT_X8R8G8B8, sizes}}, 16, D3DFMT_R5G6B5},
      {"16 bits without R5G6B5", {{D3DFMT_X1R5G5B5, sizes}, {D3DFMT_X8R8G8B8, sizes}}, 16, D3DFMT_X1R5G5B5},
      {"32 bits with only 16-bit modes", {{D3DFMT_X1R5G5B5, sizes}}, 32, D3DFMT_X1R5G5B5},
      {"24 bits take X8R8G8B8 before X1R5G5B5", {{D3DFMT_X1R5G5B5, sizes}, {D3DFMT_X8R8G8B8, sizes}}, 24,
       D3DFMT_X8R8G8B8},
      {"24 bits with only 16-bit modes", {{D3DFMT_X1R5G5B5, sizes}}, 24, D3DFMT_X1R5G5B5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Assigned in place, so references held by proxies remain valid while the records and switches
    // go back to their defaults.
    script = Script{};
    script.modeTable = c.table;
    script.failAll = true;  // the choice is seen in the first attempt
    EXPECT_FALSE(renderer.Create(800, 600, c.depth, window.handle, true, nullptr));
    ASSERT_FALSE(script.createParameters.empty());
    const D3DPRESENT_PARAMETERS& first = script.createParameters[0];
    // The first attempt must be the hardware one. Later entries may hold fall-back attempts with
    // other settings, which is why index 0 is read here.
    EXPECT_EQ(script.createdTypes[0], D3DDEVTYPE_HAL);
    EXPECT_FALSE(first.Windowed);
    EXPECT_EQ(first.BackBufferWidth, 800u);
    EXPECT_EQ(first.BackBufferHeight, 600u);
    EXPECT_EQ(first.BackBufferFormat, c.expected);
    // The choice must also be readable from the renderer, in its own format type, even though
    // creating the device failed.
    EXPECT_EQ(renderer.ChosenMode().format, Vellor::ImageFormatOfD3D(c.expected));
  }
  // The failed full-screen attempts gave the window its styles back.
  EXPECT_EQ(window.Style() & WS_CAPTION, static_cast<LONG>(WS_CAPTION));
}

TEST_F(ProxiedRenderer, FullScreenAtAnUnlistedSizeFailsBeforeAnyDevice) {
  // The only listed size is 640 by 480, so the request for 800 by 600 has no match. The empty
  // createdTypes below shows that the renderer gave up without calling CreateDevice.
  script.modeTable = {{D3DFMT_X8R8G8B8, {{640, 480}}}};
  EXPECT_FALSE(renderer.Create(800, 600, 32, window.handle, true, nullptr));
  EXPECT_TRUE(script.createdTypes.empty());
  EXPECT_EQ(renderer.Device(), nullptr);
}

TEST_F(ProxiedRenderer, AWindowWithoutADesktopCompatibleDeviceGoesFullScreen) {
  script.noWindowed = true;
  // Lists exactly the size that CreateWindowed asks for, so full screen is possible once windowed
  // use has been refused.
  script.modeTable = {{D3DFMT_X8R8G8B8, {{160, 120}}}};
  // Keeps the test from really switching the display. The attempt is recorded before it is
  // refused, which is enough to read the Windowed flag.
  script.failAll = true;
  EXPECT_FALSE(CreateWindowed());
  ASSERT_FALSE(script.createParameters.empty());
  EXPECT_FALSE(script.createParameters[0].Windowed);
  EXPECT_TRUE(renderer.IsFullscreen());
}

TEST_F(ProxiedRenderer, ASecondCreateStartsFromEmptyLists) {
  ASSERT_TRUE(CreateWindowed());
  // Taken from the first creation and compared after the second. Lists that were added to instead
  // of rebuilt would come out longer.
  const std::size_t adapters = renderer.Adapters().size();
  const int modes = renderer.ModeCount();
  ASSERT_TRUE(renderer.Release());
  ASSERT_TRUE(CreateWindowed());
  EXPECT_EQ(renderer.Adapters().size(), adapters);
  EXPECT_EQ(renderer.ModeCount(), modes);
}

// A pure device is expected only together with hardware transform and lighting. Both capability
// bits are forced in each case, so the result does not depend on the graphics card.
TEST_F(ProxiedRenderer, BehaviourFlagsFollowTheCapsAndKeepTheFpuPrecision) {
  struct Case {
    DWORD cleared, set, expected;
  } cases[] = {
      {D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
      {D3DDEVCAPS_PUREDEVICE, D3DDEVCAPS_HWTRANSFORMANDLIGHT, D3DCREATE_HARDWARE_VERTEXPROCESSING},
      {0, D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE,
       D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE},
  };
  for (const Case& c : cases) {
    script = Script{};
    script.devCapsCleared = c.cleared;
    script.devCapsSet = c.set;
    script.failAll = true;
    EXPECT_FALSE(CreateWindowed());
    ASSERT_FALSE(script.behaviours.empty());
    // Direct3D 9 otherwise switches the calling thread's floating-point unit to single precision,
    // which would affect double arithmetic elsewhere in the program.
    EXPECT_EQ(script.behaviours[0], c.expected | D3DCREATE_FPU_PRESERVE);
  }
}

// Device creation.

TEST_F(ProxiedRenderer, AFailedHardwareDeviceFallsBackToTheReferenceDevice) {
  script.failHal = true;
  ASSERT_TRUE(CreateWindowed());
  // Exactly two attempts in this order: hardware is refused by the Script, and the reference
  // device then comes from the platform.
  const std::vector<D3DDEVTYPE> expected = {D3DDEVTYPE_HAL, D3DDEVTYPE_REF};
  EXPECT_EQ(script.createdTypes, expected);
  ASSERT_NE(renderer.DeviceInUse(), nullptr);
  EXPECT_EQ(renderer.DeviceInUse()->type, D3DDEVTYPE_REF);
  EXPECT_TRUE(renderer.IsReady());
  // Shows that the fall-back device can be drawn with, and was not merely recorded as the one in
  // use.
  EXPECT_TRUE(renderer.BeginScene());
  renderer.EndScene();
}

TEST_F(ProxiedRenderer, AFullScreenRequestFallingBackToAWindowKeepsTheWindowsStyles) {
  const LONG before = window.Style();
  script.failHal = true;
  // No mode table is set here, so the size must be one the platform itself lists. The current
  // screen size is used for that.
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  ASSERT_TRUE(renderer.Create(w, h, 32, window.handle, true, nullptr));
  // The first attempt is full screen on hardware and the second is the fall-back. The window's
  // styles must be the same afterwards as before the first attempt.
  ASSERT_EQ(script.createdTypes.size(), 2u);
  EXPECT_FALSE(script.createParameters[0].Windowed);
  EXPECT_EQ(window.Style(), before);
}

TEST_F(ProxiedRenderer, FailedCreationReleasesDirect3DAndCanBeRepeated) {
  script.failAll = true;
  EXPECT_FALSE(CreateWindowed());
  EXPECT_EQ(renderer.Device(), nullptr);
  EXPECT_FALSE(renderer.IsReady());
  EXPECT_FALSE(renderer.BeginScene());
  // The same renderer is created again without a call to Release, so the failed attempt must have
  // left nothing that stands in the way.
  script.failAll = false;
  EXPECT_TRUE(CreateWindowed());
  EXPECT_TRUE(renderer.IsReady());
}

// Loss and reset.

TEST_F(ProxiedRenderer, ALostDeviceSkipsFramesUntilItCanBeReset) {
  ASSERT_TRUE(CreateWindowed());
  // D3DERR_DEVICELOST means that a reset is not possible yet. BeginScene must refuse the frame
  // without trying one, however often it is called.
  script.cooperativeLevel = D3DERR_DEVICELOST;
  EXPECT_FALSE(renderer.BeginScene());
  EXPECT_FALSE(renderer.BeginScene());
  EXPECT_EQ(script.Count("Reset"), 0);
  // D3DERR_DEVICENOTRESET means that the device may now be reset. The same BeginScene call that
  // does so must also open the scene.
  script.cooperativeLevel = D3DERR_DEVICENOTRESET;
  EXPECT_TRUE(renderer.BeginScene());
  renderer.EndScene();
  EXPECT_EQ(script.Count("Reset"), 1);
  // The proxy set the level back to D3D_OK after the good reset, so this frame must start without
  // a second one.
  EXPECT_TRUE(renderer.BeginScene());
  renderer.EndScene();
  EXPECT_EQ(script.Count("Reset"), 1);
}

TEST_F(ProxiedRenderer, TheResetRestoresStatesThenVertexBuffersThenTextures) {
  ASSERT_TRUE(CreateWindowed());
  // One state, one vertex buffer and one texture are made first, so that each of the three
  // restoring steps has something to do and leaves a call to find.
  ASSERT_TRUE(renderer.SetState(RenderStateType::AlphaBlend, StateOn, 0));
  ASSERT_NE(renderer.CreateVertexBuffer(4, VertexBits::MeshLayout), nullptr);
  ASSERT_NE(renderer.CreateTexture(16, 16, ImageFormat::A8R8G8B8, 1, false), nullptr);
  script.cooperativeLevel = D3DERR_DEVICENOTRESET;
  ASSERT_TRUE(renderer.BeginScene());
  renderer.EndScene();
  const int states = script.FirstAfterReset("SetRenderState");
  const int buffers = script.FirstAfterReset("CreateVertexBuffer");
  const int textures = script.FirstAfterReset("CreateTexture");
  // This check makes the two below meaningful. With states at 0 or more, a missing later call,
  // reported as -1, fails its comparison instead of passing as "earlier".
  ASSERT_GE(states, 0);
  EXPECT_LT(states, buffers);
  EXPECT_LT(buffers, textures);
  // The cached state went to the device again.
  EXPECT_NE(std::find(script.renderStates.begin(), script.renderStates.end(),
                      std::make_pair(DWORD{D3DRS_ALPHABLENDENABLE}, DWORD{TRUE})),
            script.renderStates.end());
}

TEST_F(ProxiedRenderer, AFailedResetLeavesTheRendererNotReadyUntilTheNextGoodOne) {
  ASSERT_TRUE(CreateWindowed());
  // The cooperative level stays D3D_OK throughout, so the refusal of BeginScene below has to come
  // from the renderer's own record of the failed reset.
  script.failReset = true;
  EXPECT_FALSE(renderer.OnWindowChanged());
  EXPECT_FALSE(renderer.IsReady());
  EXPECT_FALSE(renderer.BeginScene());
  script.failReset = false;
  // The size is changed before the good reset, so that reset must both recover the renderer and
  // take up the new client size.
  window.Resize(200, 100);
  EXPECT_TRUE(renderer.OnWindowChanged());
  EXPECT_TRUE(renderer.IsReady());
  EXPECT_EQ(renderer.Width(), 200);
  EXPECT_EQ(renderer.Height(), 100);
  EXPECT_TRUE(renderer.BeginScene());
  renderer.EndScene();
}

TEST_F(ProxiedRenderer, VSyncAndModeChangesResetOnlyWhenSomethingChanges) {
  ASSERT_TRUE(CreateWindowed());
  // A windowed device made without asking for vertical sync already has it off, so this is no
  // change and costs no reset.
  renderer.SetVSync(false);
  EXPECT_EQ(script.Count("Reset"), 0);
  renderer.SetVSync(true);
  EXPECT_EQ(script.Count("Reset"), 1);
  EXPECT_TRUE(renderer.IsVSync());
  // No such size is listed, so SetMode must return false without resetting. The count stays at the
  // 1 from the vertical sync change.
  DisplayMode unlisted{123, 45, ImageFormat::X8R8G8B8, false};
  EXPECT_FALSE(renderer.SetMode(&unlisted));
  EXPECT_EQ(script.Count("Reset"), 1);
  ASSERT_GT(renderer.ModeCount(), 0);
  // A copy, so clearing the full-screen flag leaves the renderer's list alone. The mode is then
  // applied in the window and brings the second reset.
  DisplayMode listed = renderer.Modes().front();
  listed.fullscreen = false;
  EXPECT_TRUE(renderer.SetMode(&listed));
  EXPECT_EQ(script.Count("Reset"), 2);
}

TEST_F(ProxiedRenderer, RepeatedResetsKeepTheResourcesAndLeakNothing) {
  ASSERT_TRUE(CreateWindowed());
  ASSERT_NE(renderer.CreateTexture(64, 64, ImageFormat::A8R8G8B8, 1, true), nullptr);  // a render target
  ASSERT_NE(renderer.CreateTexture(32, 32, ImageFormat::A8R8G8B8, 1, false), nullptr);
  ASSERT_NE(renderer.CreateVertexBuffer(8, VertexBits::MeshLayout), nullptr);
  ASSERT_NE(renderer.CreateDefaultFont(), nullptr);
  // Counted after the font is made, so textures that belong to it are included. A resource
  // restored twice, or dropped, would change the count in the loop.
  const std::size_t textures = renderer.Textures().size();
  // Grows, shrinks and grows again: 200 by 100, 120 by 60, then 180 by 90. Each size differs from
  // the one before, which gives the three resets counted at the end.
  for (int size : {200, 120, 180}) {
    window.Resize(size, size / 2);
    // The device refuses a reset while a default-pool resource is still alive.
    ASSERT_TRUE(renderer.OnWindowChanged());
    EXPECT_EQ(renderer.Textures().size(), textures);
    EXPECT_EQ(renderer.Fonts().size(), 1u);
    EXPECT_EQ(renderer.VertexBuffers().size(), 1u);
  }
  EXPECT_EQ(script.Count("Reset"), 3);
  EXPECT_TRUE(renderer.BeginScene());
  renderer.EndScene();
}

// Display switches that fail.

TEST_F(ProxiedRenderer, AFailedDisplaySwitchLeavesAWorkingWindowAndTheVSyncChoice) {
  // The styles the window must have again after each failed switch.
  const LONG style = window.Style();
  struct Case {
    const char* what;
    bool chosenMode;  // the table lists 640 by 480, which the renderer chooses for full screen
    bool viaSetMode;
    int resets;       // the full-screen attempt and the windowed one after it, or none
  } cases[] = {
      {"toggle without a chosen full-screen mode", false, false, 0},
      {"toggle whose full-screen reset fails", true, false, 2},
      {"listed full-screen mode whose reset fails", true, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script = Script{};
    using Sizes = std::vector<std::pair<UINT, UINT>>;
    // Without 640 by 480 in the table the renderer has no chosen mode, shown by a width of 0
    // below, and a toggle has nowhere to go. It must fail with no reset at all.
    script.modeTable = {{D3DFMT_X8R8G8B8, c.chosenMode ? Sizes{{640, 480}, {800, 600}} : Sizes{{800, 600}}}};
    script.failFullScreenReset = true;
    ASSERT_TRUE(CreateWindowed());
    ASSERT_EQ(renderer.ChosenMode().width, c.chosenMode ? 640 : 0);
    // This changes the setting after creation and so resets the device. The reset is windowed and
    // passes failFullScreenReset, and its record is cleared below so that the count starts at
    // zero.
    renderer.SetVSync(true);
    const DisplayMode chosen = renderer.ChosenMode();
    script.resetParameters.clear();
    for (int attempt = 0; attempt < 2; ++attempt) {  // the second attempt meets no stale size
      SCOPED_TRACE(attempt);
      if (c.viaSetMode) {
        DisplayMode mode{800, 600, ImageFormat::X8R8G8B8, true};
        EXPECT_FALSE(renderer.SetMode(&mode));
      } else {
        EXPECT_FALSE(renderer.ToggleFullscreen());
      }
      // The records add up over both attempts. For a case with 2 resets the size is 2 after the
      // first attempt and 4 after the second.
      ASSERT_EQ(script.resetParameters.size(), static_cast<std::size_t>(c.resets * (attempt + 1)));
      if (c.resets > 0) {
        // The last two entries belong to the current attempt: the full-screen try at size minus 2,
        // then the return to the window. In the second attempt these are indexes 2 and 3.
        const D3DPRESENT_PARAMETERS& tried = script.resetParameters[script.resetParameters.size() - 2];
        EXPECT_FALSE(tried.Windowed);
        // SetMode tries the size it was given, while a toggle uses the mode chosen at creation.
        EXPECT_EQ(tried.BackBufferWidth, c.viaSetMode ? 800u : 640u);
        const D3DPRESENT_PARAMETERS& back = script.resetParameters.back();
        EXPECT_TRUE(back.Windowed);
        // The return must use the window's size and not that of the mode just tried, and must
        // carry the vertical sync choice with it.
        EXPECT_EQ(back.BackBufferWidth, 160u);
        EXPECT_EQ(back.BackBufferHeight, 120u);
        EXPECT_EQ(back.PresentationInterval, static_cast<UINT>(D3DPRESENT_INTERVAL_ONE));
      }
      EXPECT_FALSE(renderer.IsFullscreen());
      EXPECT_TRUE(renderer.IsVSync());
      // A failed SetMode must not replace the chosen mode, or a later toggle would try 800 by 600
      // instead of 640 by 480.
      EXPECT_EQ(renderer.ChosenMode().width, chosen.width);
      EXPECT_EQ(window.Style(), style);
      EXPECT_TRUE(renderer.IsReady());
      // A frame in the window.
      ASSERT_TRUE(renderer.BeginScene());
      // The colour does not fit a signed int as written, hence the cast from unsigned. The frame
      // shows that the device really draws after the failed switch, beyond reporting that it is
      // ready.
      renderer.SetState(RenderStateType::ClearColour, static_cast<int>(0xFF00FF00u), 0);
      renderer.Clear(true, true);
      renderer.EndScene();
      EXPECT_EQ(renderer.Present(nullptr, nullptr), D3D_OK);
      EXPECT_EQ(renderer.Width(), 160);
    }
    // A window resize still resets the device.
    window.Resize(200, 100);
    EXPECT_TRUE(renderer.OnWindowChanged());
    EXPECT_EQ(renderer.Width(), 200);
    // Puts back the size that CreateWindowed and the checks above assume, before the next case
    // begins.
    window.Resize(160, 120);
    renderer.Release();
  }
}

// The order of the game's start: the vertical sync is asked for before there is a device.
// The device is made with the matching presentation interval and is not reset for it,
// nor when the same choice comes again, nor for the first frame.
TEST_F(ProxiedRenderer, VSyncAskedForBeforeCreateMakesTheDeviceWithItWithoutAReset) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  struct Case {
    const char* what;
    bool vsync;
    bool fullscreen;
    UINT interval;
  } cases[] = {
      {"a window with vertical sync", true, false, D3DPRESENT_INTERVAL_DEFAULT},
      {"a window without", false, false, D3DPRESENT_INTERVAL_IMMEDIATE},
      {"full screen with vertical sync", true, true, D3DPRESENT_INTERVAL_DEFAULT},
      {"full screen without", false, true, D3DPRESENT_INTERVAL_IMMEDIATE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script = Script{};
    // The previous case has released its device, so this sets only the renderer's choice. It is
    // set in each case, because the choice belongs to the renderer and is not cleared with the
    // Script.
    renderer.SetVSync(c.vsync);
    ASSERT_TRUE(c.fullscreen ? renderer.Create(w, h, 32, window.handle, true, nullptr) : CreateWindowed());
    // One attempt only. A fall-back would add an entry and mean that index 0 was not the device in
    // use.
    ASSERT_EQ(script.createParameters.size(), 1u);
    EXPECT_EQ(script.createParameters[0].PresentationInterval, c.interval);
    EXPECT_EQ(renderer.IsVSync(), c.vsync);
    renderer.SetVSync(c.vsync);
    ASSERT_TRUE(renderer.BeginScene());
    renderer.EndScene();
    EXPECT_EQ(renderer.Present(nullptr, nullptr), D3D_OK);
    // Covers the whole sequence: creation, the repeated request, the first frame and its
    // presentation.
    EXPECT_EQ(script.Count("Reset"), 0);
    renderer.Release();
  }
}

TEST_F(ProxiedRenderer, VSyncAskedForAtStartUpSurvivesResetsAndDisplaySwitches) {
  renderer.SetVSync(true);  // before there is a device, as the game asks for it
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  ASSERT_TRUE(renderer.Create(w, h, 32, window.handle, true, nullptr));
  ASSERT_TRUE(renderer.IsFullscreen());
  EXPECT_TRUE(renderer.ToggleFullscreen());  // to the window
  EXPECT_FALSE(renderer.IsFullscreen());
  window.Resize(200, 150);
  EXPECT_TRUE(renderer.OnWindowChanged());
  EXPECT_TRUE(renderer.ToggleFullscreen());  // back to full screen
  EXPECT_TRUE(renderer.IsFullscreen());
  script.cooperativeLevel = D3DERR_DEVICENOTRESET;  // a lost device
  ASSERT_TRUE(renderer.BeginScene());
  renderer.EndScene();
  EXPECT_TRUE(renderer.IsVSync());
  ASSERT_EQ(script.createParameters.size(), 1u);
  // The four are the toggle to the window, the resize, the toggle back and the recovery from the
  // loss.
  ASSERT_EQ(script.resetParameters.size(), 4u);
  std::vector<D3DPRESENT_PARAMETERS> all = script.createParameters;
  all.insert(all.end(), script.resetParameters.begin(), script.resetParameters.end());
  // Index 0 is the creation and 1 to 4 are the resets in order. Full screen applies at 0, 3 and 4,
  // and the window at 1 and 2.
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Tested as "not immediate" because synchronised settings may differ: creation is expected to
    // use the default interval, and a reset after a later change uses D3DPRESENT_INTERVAL_ONE.
    EXPECT_NE(all[i].PresentationInterval, static_cast<UINT>(D3DPRESENT_INTERVAL_IMMEDIATE)) << "device setting " << i;
    EXPECT_EQ(all[i].Windowed != FALSE, i == 1 || i == 2) << "device setting " << i;
  }
}

// The state cache.

TEST_F(ProxiedRenderer, TheStateCacheKeepsRepeatsAndRefusalsAwayFromTheDevice) {
  ASSERT_TRUE(CreateWindowed());
  // Creation may set states of its own, so the records are emptied and the counts below start from
  // zero.
  script.renderStates.clear();
  EXPECT_TRUE(renderer.SetState(RenderStateType::DepthTest, StateOn, 0));
  EXPECT_TRUE(renderer.SetState(RenderStateType::DepthTest, StateOn, 0));
  EXPECT_EQ(script.renderStates.size(), 1u);
  // A value the type does not take: refused without a device call, and not kept.
  EXPECT_FALSE(renderer.SetState(RenderStateType::DepthTest, BlendOne, 0));
  EXPECT_FALSE(renderer.SetState(RenderStateType::DepthTest, BlendOne, 0));
  EXPECT_EQ(script.renderStates.size(), 1u);
  // The key is the type's number with the third argument of SetState, so {0, 0} is DepthTest. The
  // refused value must not have replaced StateOn here.
  EXPECT_EQ(renderer.CachedStates().at({0, 0}), StateOn);
  // A value the device refuses is asked for again next time.
  script.refusedState = D3DRS_FOGENABLE;
  EXPECT_FALSE(renderer.SetState(RenderStateType::Fog, StateOn, 0));
  EXPECT_FALSE(renderer.SetState(RenderStateType::Fog, StateOn, 0));
  // One call from DepthTest plus two from the refused Fog requests. Had the refusal been cached,
  // the second request would have stopped short of the device and the count would be 2.
  EXPECT_EQ(script.renderStates.size(), 3u);
  EXPECT_EQ(renderer.CachedStates().count({static_cast<int>(RenderStateType::Fog), 0}), 0u);
  // Only the low four bits of the colour write mask.
  EXPECT_TRUE(renderer.SetState(RenderStateType::ColourWriteMask, 0x1F, 0));
  // 0x1F has five bits set, and keeping the low four gives 0xF.
  EXPECT_EQ(script.renderStates.back(), std::make_pair(DWORD{D3DRS_COLORWRITEENABLE}, DWORD{0xF}));
  // The clear colour is the renderer's own.
  EXPECT_TRUE(renderer.SetState(RenderStateType::ClearColour, 0x12345678, 0));
  // Three calls before, plus one for the colour write mask. The clear colour adds none, since it
  // is kept for use by Clear.
  EXPECT_EQ(script.renderStates.size(), 4u);
}

TEST_F(ProxiedRenderer, StateCodesBecomeTheirDeviceValues) {
  ASSERT_TRUE(CreateWindowed());
  struct Case {
    RenderStateType type;
    int value;
    D3DRENDERSTATETYPE state;
    DWORD expected;
  } cases[] = {
      {RenderStateType::DepthWrite, StateOff, D3DRS_ZWRITEENABLE, FALSE},
      {RenderStateType::SourceBlend, BlendSourceAlpha, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
      {RenderStateType::DestBlend, BlendInvSourceAlpha, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
      {RenderStateType::Cull, CullClockwise, D3DRS_CULLMODE, D3DCULL_CW},
      {RenderStateType::AlphaRef, 8, D3DRS_ALPHAREF, 8},
      {RenderStateType::AlphaFunc, CompareGreaterEqual, D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
      {RenderStateType::FillMode, FillWireframe, D3DRS_FILLMODE, D3DFILL_WIREFRAME},
      {RenderStateType::ShadeMode, ShadeFlat, D3DRS_SHADEMODE, D3DSHADE_FLAT},
      {RenderStateType::DiffuseSource, ColourSource1, D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
      {RenderStateType::FogTableMode, FogLinear, D3DRS_FOGTABLEMODE, D3DFOG_LINEAR},
  };
  // The check reads the last recorded call, and a value that is already cached makes no call. A
  // new case therefore needs a value that differs from what the device was given before.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_TRUE(renderer.SetState(c.type, c.value, 0));
    ASSERT_FALSE(script.renderStates.empty());
    EXPECT_EQ(script.renderStates.back(), std::make_pair(DWORD(c.state), c.expected));
  }
  // Values of the wrong family are refused.
  EXPECT_FALSE(renderer.SetState(RenderStateType::SourceBlend, BlendInvSourceAlpha, 0));
  EXPECT_FALSE(renderer.SetState(RenderStateType::DestBlend, BlendSourceAlpha, 0));
  EXPECT_FALSE(renderer.SetState(RenderStateType::MinFilter, AddressClamp, 0));
  // The number of types is used as a type, to check the upper bound. The next line checks that a
  // negative third argument is refused.
  EXPECT_FALSE(renderer.SetState(static_cast<RenderStateType>(RenderStateTypeCount), StateOn, 0));
  EXPECT_FALSE(renderer.SetState(RenderStateType::ColourOp, OpModulate, -1));
}

TEST_F(ProxiedRenderer, RangesOfLightsAndTransformsAreChecked) {
  ASSERT_TRUE(CreateWindowed());
  Light light;
  light.type = LightDirectional;
  light.diffuse = 0xFFFFFFFF;
  // A directional light needs a direction that is not zero, so one component is set to make this
  // light a valid one.
  light.direction[2] = 1.0f;
  // Index 7 is the last one accepted, so 8 and -1 test just outside both ends of the range.
  EXPECT_TRUE(renderer.SetLight(7, &light));
  EXPECT_FALSE(renderer.SetLight(8, &light));
  EXPECT_FALSE(renderer.SetLight(-1, &light));
  EXPECT_FALSE(renderer.SetLight(0, nullptr));
  // A default light has had no type set. SetLight must refuse it even at a valid index.
  Light unused;
  EXPECT_FALSE(renderer.SetLight(0, &unused));
  Qor::matrix4 scale;
  scale.setIdentity();
  // A value that no identity matrix has in this place, so a write that got through to the world
  // transform would show when it is read back.
  scale.m[0] = 2.0f;
  // The calls are not checked through a result, so their effect is read back below. The world
  // transform must still hold 1 in its first element.
  renderer.SetTransform(static_cast<TransformType>(-1), &scale);
  renderer.SetTransform(static_cast<TransformType>(5), &scale);
  renderer.SetTransform(TransformType::View, nullptr);
  Qor::matrix4 kept;
  renderer.GetTransform(&kept, TransformType::World);
  EXPECT_EQ(kept.m[0], 1.0f);
}

// Vertex buffers.

TEST_F(ProxiedRenderer, ASplitVertexBufferDrawsFromEveryDeviceBuffer) {
  script.maxPrimitiveCount = 4;
  ASSERT_TRUE(CreateWindowed());
  KVertexBuffer* buffer = renderer.CreateVertexBuffer(10, VertexBits::MeshLayout);
  ASSERT_NE(buffer, nullptr);
  // Ten triangles with at most four per buffer make buffers of 4, 4 and 2.
  EXPECT_EQ(script.Count("CreateVertexBuffer"), 3);
  ASSERT_TRUE(renderer.BeginScene());
  script.draws.clear();
  // A count of 0 asks for all triangles from the start vertex on, here all 10.
  EXPECT_TRUE(renderer.RenderVertexBuffer(buffer, 0, 0));
  UINT triangles = 0;
  for (const auto& draw : script.draws) {
    EXPECT_LE(draw.triangles, 4u);
    triangles += draw.triangles;
  }
  EXPECT_EQ(script.draws.size(), 3u);
  EXPECT_EQ(triangles, 10u);
  // A start in the middle (vertex 15, triangle 5) draws what is asked, inside the buffer.
  script.draws.clear();
  // Buffers of four triangles hold 12 vertices, so vertex 15 is vertex 3 of the second one, and
  // the three triangles fit there.
  renderer.RenderVertexBuffer(buffer, 15, 3);
  triangles = 0;
  for (const auto& draw : script.draws) triangles += draw.triangles;
  EXPECT_EQ(triangles, 3u);
  EXPECT_FALSE(renderer.RenderVertexBuffer(buffer, -1, 0));
  EXPECT_FALSE(renderer.RenderVertexBuffer(nullptr, 0, 0));
  renderer.EndScene();
  // The pointer must not be used after this. The renderer's list has to be empty again, with all
  // three device buffers belonging to the one entry.
  renderer.DestroyVertexBuffer(buffer);
  EXPECT_TRUE(renderer.VertexBuffers().empty());
}

TEST_F(ProxiedRenderer, AVertexBufferIsDrawnFromItsStartVertex) {
  using Draw = Script::Draw;
  // The buffer has 10 triangles, or 30 vertices. A start at 4 leaves 26 vertices and so 8
  // triangles, a start at 27 leaves one however many are asked for, and a start at 28 leaves two
  // vertices, so nothing is drawn and the call returns false.
  struct Case {
    const char* what;
    long maxPrimitiveCount;  // -1: the device's own (one device buffer)
    int first;
    int count;
    bool drawn;
    std::vector<Draw> expected;
  } cases[] = {
      {"one buffer, all", -1, 0, 0, true, {{0, 0, 10}}},
      {"one buffer, vertex 9", -1, 9, 1, true, {{0, 9, 1}}},
      {"one buffer, vertex 3", -1, 3, 1, true, {{0, 3, 1}}},
      {"one buffer, a start off a triangle", -1, 4, 0, true, {{0, 4, 8}}},
      {"one buffer, cut at the end", -1, 27, 5, true, {{0, 27, 1}}},
      {"one buffer, no whole triangle left", -1, 28, 0, false, {}},
      {"split, all", 4, 0, 0, true, {{0, 0, 4}, {1, 0, 4}, {2, 0, 2}}},
      {"split, inside the second buffer", 4, 15, 3, true, {{1, 3, 3}}},
      {"split, across two buffers", 4, 9, 3, true, {{0, 9, 1}, {1, 0, 2}}},
      {"split, the last triangle", 4, 27, 0, true, {{2, 3, 1}}},
      // Off a multiple of 3 the triangles that would straddle two buffers are left out.
      {"split, a start off a triangle", 4, 5, 0, true, {{0, 5, 2}, {1, 2, 3}, {2, 2, 1}}},
      {"split, beyond the end", 4, 30, 1, false, {}},
  };
  // In the split case starting at vertex 5, the first buffer has 7 vertices left and draws 2
  // triangles. The triangle from vertex 11 would cross into the next buffer and is skipped, so
  // drawing goes on at vertex 14, local 2, with 3 triangles. The one from 23 is skipped likewise,
  // and vertex 26, local 2 of the third buffer, gives the last.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Also empties the list of buffers, so the buffer numbers start at 0 again for the device made
    // in this case.
    script = Script{};
    script.maxPrimitiveCount = c.maxPrimitiveCount;
    ASSERT_TRUE(CreateWindowed());
    KVertexBuffer* buffer = renderer.CreateVertexBuffer(10, VertexBits::MeshLayout);
    ASSERT_NE(buffer, nullptr);
    ASSERT_TRUE(renderer.BeginScene());
    EXPECT_EQ(renderer.RenderVertexBuffer(buffer, c.first, c.count), c.drawn);
    renderer.EndScene();
    EXPECT_EQ(script.draws, c.expected);
    renderer.Release();
  }
}

TEST_F(ProxiedRenderer, APrimitiveLimitOfZeroEndsAtOnce) {
  // A limit of zero would give pieces of zero triangles, and a loop that moves on by the piece
  // size would not advance.
  script.maxPrimitiveCount = 0;
  ASSERT_TRUE(CreateWindowed());
  // Finishing is the check: neither making nor drawing the buffer may loop for ever.
  KVertexBuffer* buffer = renderer.CreateVertexBuffer(3, VertexBits::MeshLayout);
  // Creation may fail under this limit, so a null buffer is accepted and skips the drawing.
  if (buffer && renderer.BeginScene()) {
    renderer.RenderVertexBuffer(buffer, 0, 0);
    renderer.EndScene();
  }
  // Three triangles need at most one device buffer each, so more than three would mean that the
  // splitting ran on past the data.
  EXPECT_LE(script.Count("CreateVertexBuffer"), 3);
}

}  // namespace
