// The recording renderer plug-in, loaded as the program loads a renderer: by file name,
// through its exports, and called only through the renderer interface.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/plugin_border/KRenderer.h"

namespace {

using GetInterfaceFunction = KRenderer* (*)();
using GetInterfaceTypeFunction = int (*)();

// An export of the plug-in as a function of type F; null when missing.
template <class F>
F Export(HMODULE module, const char* name) {
  // GetProcAddress returns a FARPROC, whose signature differs from F. The step through void (*)()
  // keeps GCC's function-cast warning quiet, and a null result stays null through both casts.
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// The folder keeps its trailing separator, so a file name can be appended directly: for
// C:\t\run.exe the last separator is at index 4 and the first 5 characters, C:\t\, are returned.
// With no separator, npos + 1 wraps to 0 and the result is empty.
std::string ProgramFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string full(path, length);
  return full.substr(0, full.find_last_of("\\/") + 1);
}

// A file that cannot be opened gives no lines, so a missing log shows up as a failed comparison. A
// final newline adds no empty line.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// A temporary program folder with copies of the plug-in under other names, and the
// plug-in's environment switches, all undone afterwards.
class TestRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
    // GetTempPathA ends its result with a backslash. The process id keeps test programs that run
    // at the same time in separate folders.
    folder = std::string(temp) + "vq_test_renderer_" + std::to_string(GetCurrentProcessId()) + "\\";
    // A folder left by an earlier run is accepted. GetLastError is read only after
    // CreateDirectoryA has failed.
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    logPath = folder + "calls.txt";
    DeleteFileA(logPath.c_str());
    SetEnvironmentVariableA("VQ_TEST_RENDERER_LOG", logPath.c_str());
    // A null value removes the variable, so one inherited from the shell cannot make Create fail.
    SetEnvironmentVariableA("VQ_TEST_RENDERER_FAIL_CREATE", nullptr);
  }

  void TearDown() override {
    // Unloading has to come first: Windows does not delete the file of a loaded DLL, and a plug-in
    // can still write log lines while it is unloaded.
    for (HMODULE module : modules) FreeLibrary(module);
    SetEnvironmentVariableA("VQ_TEST_RENDERER_LOG", nullptr);
    SetEnvironmentVariableA("VQ_TEST_RENDERER_FAIL_CREATE", nullptr);
    for (const std::string& copy : copies) DeleteFileA(copy.c_str());
    DeleteFileA(logPath.c_str());
    // Only an empty folder can be removed, so this follows the deletion of the copies and the log.
    RemoveDirectoryA(folder.c_str());
  }

  // Each successful load adds one entry, even when the same DLL is loaded again and gives the same
  // handle, so TearDown balances every LoadLibraryA with one FreeLibrary.
  HMODULE LoadModule(const std::string& path) {
    HMODULE module = LoadLibraryA(path.c_str());
    if (module) modules.push_back(module);
    return module;
  }

  // The renderer of the plug-in at path, or null with a test failure.
  KRenderer* Load(const std::string& path) {
    HMODULE module = LoadModule(path);
    // The ASSERT macros return without a value and cannot be used in this function, hence EXPECT
    // followed by an explicit return.
    EXPECT_NE(module, nullptr) << path;
    if (!module) return nullptr;
    auto getInterface = Export<GetInterfaceFunction>(module, "GetInterface");
    EXPECT_NE(getInterface, nullptr);
    return getInterface ? getInterface() : nullptr;
  }

  // The plug-in copied into the temporary folder under name.
  std::string CopyAs(const std::string& name) {
    const std::string target = folder + name;
    // FALSE lets the copy overwrite a file left by an earlier run.
    EXPECT_TRUE(CopyFileA((ProgramFolder() + "TestRenderer.dll").c_str(), target.c_str(), FALSE)) << target;
    copies.push_back(target);
    return target;
  }

  std::string folder;
  std::string logPath;
  std::vector<std::string> copies;
  std::vector<HMODULE> modules;
};

TEST_F(TestRendererTest, ExportsTheInterfaceAndAnswersThroughItsSlots) {
  // A bare name is found through the DLL search, which looks in the program's own folder.
  HMODULE module = LoadModule("TestRenderer.dll");
  ASSERT_NE(module, nullptr);
  auto getType = Export<GetInterfaceTypeFunction>(module, "GetInterfaceType");
  ASSERT_NE(getType, nullptr);
  EXPECT_EQ(getType(), 0);

  // This second load gives the same module with its reference count raised to 2.
  KRenderer* renderer = Load("TestRenderer.dll");
  ASSERT_NE(renderer, nullptr);
  EXPECT_FALSE(renderer->IsReady());
  EXPECT_FALSE(renderer->BeginScene());
  ASSERT_TRUE(renderer->Create(800, 600, 32, nullptr, false, nullptr));
  EXPECT_EQ(renderer->Width(), 800);
  EXPECT_EQ(renderer->Height(), 600);
  EXPECT_TRUE(renderer->IsReady());
  EXPECT_FALSE(renderer->IsFullscreen());
  EXPECT_TRUE(renderer->BeginScene());
  Viewport viewport;
  EXPECT_EQ(renderer->GetViewport(&viewport), &viewport);
  EXPECT_EQ(viewport.width, 800u);
  EXPECT_EQ(viewport.height, 600u);
  EXPECT_EQ(viewport.maxZ, 1.0f);

  // A texture's fields are read straight from the object made in the plug-in.
  KTexture* texture = renderer->CreateTexture(100, 30, Qor::Graphic::ImageFormat::A8R8G8B8, 1, false);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->format, Qor::Graphic::ImageFormat::A8R8G8B8);
  EXPECT_EQ(texture->requestedWidth, 100u);
  EXPECT_EQ(texture->textureHeight, 30u);
  renderer->DestroyTexture(texture);
  // A width of zero is refused with null.
  EXPECT_EQ(renderer->CreateTexture(0, 30, Qor::Graphic::ImageFormat::A8R8G8B8, 1, false), nullptr);

  const DisplayMode mode{1024, 768, Qor::Graphic::ImageFormat::X8R8G8B8, true};
  EXPECT_TRUE(renderer->SetMode(&mode));
  EXPECT_EQ(renderer->Width(), 1024);
  EXPECT_TRUE(renderer->IsFullscreen());
  EXPECT_TRUE(renderer->Release());
  EXPECT_FALSE(renderer->IsReady());
}

TEST_F(TestRendererTest, CreateFailsWhenEveryCopyIsToldTo) {
  SetEnvironmentVariableA("VQ_TEST_RENDERER_FAIL_CREATE", "1");
  KRenderer* renderer = Load("TestRenderer.dll");
  ASSERT_NE(renderer, nullptr);
  EXPECT_FALSE(renderer->Create(800, 600, 32, nullptr, false, nullptr));
  EXPECT_FALSE(renderer->IsReady());
  EXPECT_FALSE(renderer->BeginScene());
}

TEST_F(TestRendererTest, CopiesUnderOtherNamesFailByNameAndLogUnderTheirNames) {
  // The list is split at the semicolon, the space after it is ignored and case does not matter:
  // BRINDOR.DLL matches Brindor.dll. Vellor.dll is not listed, so its Create succeeds.
  SetEnvironmentVariableA("VQ_TEST_RENDERER_FAIL_CREATE", "Quartle.dll; BRINDOR.DLL");
  KRenderer* brindor = Load(CopyAs("Brindor.dll"));
  KRenderer* vellor = Load(CopyAs("Vellor.dll"));
  ASSERT_NE(brindor, nullptr);
  ASSERT_NE(vellor, nullptr);
  // Windows loads files of different paths as separate modules with their own static data, so each
  // copy has a renderer of its own.
  ASSERT_NE(brindor, vellor);

  EXPECT_FALSE(brindor->Create(640, 480, 16, nullptr, false, nullptr));
  EXPECT_TRUE(brindor->Release());
  vellor->SetEnvironment(nullptr);
  vellor->OnServiceInit();
  ASSERT_TRUE(vellor->Create(640, 480, 16, nullptr, true, nullptr));
  EXPECT_TRUE(vellor->IsFullscreen());
  EXPECT_TRUE(vellor->BeginScene());
  vellor->EndScene();
  EXPECT_EQ(vellor->Present(nullptr, nullptr), 0);
  vellor->UnloadAssets();
  EXPECT_TRUE(vellor->Release());

  const std::vector<std::string> expected = {
      "Brindor.dll Create",        "Brindor.dll Release",    "Vellor.dll SetEnvironment",
      "Vellor.dll OnServiceInit",  "Vellor.dll Create",      "Vellor.dll IsFullscreen",
      "Vellor.dll BeginScene",     "Vellor.dll EndScene",    "Vellor.dll Present",
      "Vellor.dll UnloadAssets",   "Vellor.dll Release",
  };
  // Both modules are still loaded here, so their lines must have reached the file by the time of
  // their Release. The failed Create is logged like a successful one.
  EXPECT_EQ(ReadLines(logPath), expected);

  // Calls after Release are written when the plug-in is unloaded.
  vellor->OnServiceExit();
  // Vellor.dll was loaded last and only once, so this call really unloads it. Its entry is then
  // dropped, or TearDown would free the handle a second time.
  FreeLibrary(modules.back());
  modules.pop_back();
  const std::vector<std::string> lines = ReadLines(logPath);
  // The 11 lines from before plus one make 12. The check is fatal because back() needs a line to
  // return.
  ASSERT_EQ(lines.size(), expected.size() + 1);
  EXPECT_EQ(lines.back(), "Vellor.dll OnServiceExit");
}

}  // namespace
