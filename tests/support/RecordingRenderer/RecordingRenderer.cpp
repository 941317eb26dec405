/*
 * Each operation defined here first notes its name in the pending list, then changes or reports
 * the little state that later calls can observe: size, full-screen flag, viewport, transforms and
 * owned textures. Create asks the environment whether this copy of the plug-in must fail, matching
 * the list against the file name found at load. Release and the destructor both free the textures
 * and flush the pending names to the log.
 */
#include "tests/support/RecordingRenderer/RecordingRenderer.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace TestSupport {
namespace {

// An unset variable and one of 4096 characters or more both come back empty, because the API then
// returns 0 or the size it would need.
std::string EnvironmentValue(const char* name) {
  char buffer[4096];
  const DWORD length = GetEnvironmentVariableA(name, buffer, sizeof buffer);
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

std::string Lowered(std::string text) {
  // The lambda takes unsigned char because tolower is undefined for the negative values a plain
  // char may hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

// The file name this copy of the plug-in was loaded by.
std::string OwnFileName() {
  HMODULE module = nullptr;
  // The function's own address picks out the module that contains it, not the host program. The
  // reference count is left alone, so this lookup cannot keep the plug-in loaded.
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&OwnFileName), &module);
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  const std::string full(path, length < MAX_PATH ? length : 0);
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
  // string.
  return full.substr(full.find_last_of("\\/") + 1);
}

}  // namespace

RecordingRenderer::RecordingRenderer(std::string moduleName) : moduleName_(std::move(moduleName)) {
  for (Qor::matrix4& transform : transforms_) transform.setIdentity();
}

RecordingRenderer::~RecordingRenderer() {
  DeleteTextures();
  // Writes what was called after the last Release; with nothing pending the file is not touched.
  WriteLog();
}

bool RecordingRenderer::SendServiceMessage(const char* target, const char* message) {
  Record("SendServiceMessage");
  return ServiceImpl::SendServiceMessage(target, message);
}

void RecordingRenderer::SetEnvironment(Qor::IEnvironment* env) {
  Record("SetEnvironment");
  ServiceImpl::SetEnvironment(env);
}

// The renderer owns the texture from here on and deletes it later. CreateTexture already calls
// this, so adding its result again would put the pointer in the list twice.
void RecordingRenderer::AddTexture(KTexture* texture) {
  Record("AddTexture");
  if (texture) textures_.push_back(texture);
}

void RecordingRenderer::DestroyTexture(KTexture* texture) {
  Record("DestroyTexture");
  const auto found = std::find(textures_.begin(), textures_.end(), texture);
  // A pointer not in the list, null included, is left alone, so a texture already deleted by
  // DestroyAllTextures is not deleted again.
  if (found == textures_.end()) return;
  textures_.erase(found);
  delete texture;
}

void RecordingRenderer::DestroyAllTextures() {
  Record("DestroyAllTextures");
  DeleteTextures();
}

// Does not record itself, so Release leaves no DestroyAllTextures line in the log.
void RecordingRenderer::DeleteTextures() {
  for (KTexture* texture : textures_) delete texture;
  textures_.clear();
}

bool RecordingRenderer::CreateShouldFail(bool fullscreen) const {
  return ListsThisCopy("VQ_TEST_RENDERER_FAIL_CREATE") ||
         (fullscreen && ListsThisCopy("VQ_TEST_RENDERER_FAIL_FULLSCREEN"));
}

// For "Brindor.dll; Other.dll" the first item ends at 11, the second runs from 12 to the end at
// 22, and trimming its blank lets it match other.dll.
bool RecordingRenderer::ListsThisCopy(const char* variable) const {
  const std::string value = Lowered(EnvironmentValue(variable));
  // The whole value must be "1"; in "1;a.dll" the 1 is compared as a file name.
  if (value == "1") return true;
  const std::string own = Lowered(moduleName_);
  std::size_t start = 0;
  while (start <= value.size()) {
    // The last item has no separator, so npos is cut down to the size; start then passes the size
    // and the loop ends.
    const std::size_t end = std::min(value.find_first_of(",;", start), value.size());
    if (Trimmed(value.substr(start, end - start)) == own) return true;
    start = end + 1;
  }
  return false;
}

bool RecordingRenderer::Create(int width, int height, int, void*, bool fullscreen,
                               Qor::IEnvironment* env) {
  Record("Create");
  environment = env;
  // A failed Create has already been recorded and has taken the environment, but size, viewport
  // and ready state stay as they were.
  if (CreateShouldFail(fullscreen)) return false;
  width_ = width;
  height_ = height;
  fullscreen_ = fullscreen;
  viewport_ = Viewport();
  viewport_.width = static_cast<std::uint32_t>(width);
  viewport_.height = static_cast<std::uint32_t>(height);
  ready_ = true;
  return true;
}

bool RecordingRenderer::Release() {
  Record("Release");
  DeleteTextures();
  ready_ = false;
  WriteLog();
  return true;
}

void RecordingRenderer::WriteLog() {
  const std::string path = EnvironmentValue("VQ_TEST_RENDERER_LOG");
  // Without a log path, or when the open below fails, the names stay pending for the next write.
  if (path.empty() || pending_.empty()) return;
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (!file) return;
  // A run without a frame limit records millions of calls: they go out in one write.
  std::string text;
  for (const char* operation : pending_) text.append(moduleName_).append(" ").append(operation).append("\n");
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  pending_.clear();
}

bool RecordingRenderer::SaveScreenshot(const char* fileName) {
  Record("SaveScreenshot");
  // Opening with "wb" empties an existing file of that name.
  std::FILE* file = fileName ? std::fopen(fileName, "wb") : nullptr;
  if (file) std::fclose(file);
  return file != nullptr;
}

void RecordingRenderer::SetTransform(TransformType type, const Qor::matrix4* matrix) {
  Record("SetTransform");
  const int index = static_cast<int>(type);
  // The range check guards the array; a bad type or null matrix is recorded and otherwise ignored.
  if (matrix && index >= 0 && index < TransformTypeCount) transforms_[index] = *matrix;
}

// Returns out even when the type is out of range, in which case the matrix keeps its old contents.
Qor::matrix4* RecordingRenderer::GetTransform(Qor::matrix4* out, TransformType type) {
  Record("GetTransform");
  const int index = static_cast<int>(type);
  if (out && index >= 0 && index < TransformTypeCount) *out = transforms_[index];
  return out;
}

bool RecordingRenderer::ToggleFullscreen() {
  Record("ToggleFullscreen");
  fullscreen_ = !fullscreen_;
  return true;
}

// Changes size and full-screen flag but not the viewport, which keeps its size until SetViewport
// or Create.
bool RecordingRenderer::SetMode(const DisplayMode* mode) {
  Record("SetMode");
  if (!mode) return false;
  width_ = mode->width;
  height_ = mode->height;
  fullscreen_ = mode->fullscreen;
  return true;
}

void RecordingRenderer::SetVSync(bool on) {
  Record("SetVSync");
  vsync_ = on;
}

bool RecordingRenderer::SetViewport(const Viewport* viewport) {
  Record("SetViewport");
  if (!viewport) return false;
  viewport_ = *viewport;
  return true;
}

Viewport* RecordingRenderer::GetViewport(Viewport* out) {
  Record("GetViewport");
  if (out) *out = viewport_;
  return out;
}

Viewport* RecordingRenderer::GetSecondViewport(Viewport* out) {
  Record("GetSecondViewport");
  if (out) *out = Viewport();
  return out;
}

KTexture* RecordingRenderer::CreateTexture(int width, int height, Qor::Graphic::ImageFormat format, int, bool) {
  Record("CreateTexture");
  // Refused before the casts below, which would turn -1 into a huge unsigned size.
  if (width <= 0 || height <= 0) return nullptr;
  auto* texture = new RecordingTexture;
  texture->format = format;
  texture->requestedWidth = texture->textureWidth = static_cast<std::uint32_t>(width);
  texture->requestedHeight = texture->textureHeight = static_cast<std::uint32_t>(height);
  // Goes through the public operation, so the log shows CreateTexture followed by AddTexture.
  AddTexture(texture);
  return texture;
}

KTexture* RecordingRenderer::CreateTextureFromImage(const Qor::Graphic::ImageData* image, int mipLevels,
                                                    std::int32_t) {
  Record("CreateTextureFromImage");
  return image ? CreateTexture(image->Width(), image->Height(), image->Format(), mipLevels, false) : nullptr;
}

// Screen coordinates are used unchanged: (10, 20) with z 0 gives near (10, 20, 0) and far (10, 20,
// 1).
void RecordingRenderer::ScreenToRay(int x, int y, float nearOut[3], float farOut[3], float z) {
  Record("ScreenToRay");
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  nearOut[0] = farOut[0] = fx;
  nearOut[1] = farOut[1] = fy;
  nearOut[2] = z;
  farOut[2] = 1.0f;
}

float* RecordingRenderer::PixelOffset(float out[2]) {
  Record("PixelOffset");
  out[0] = out[1] = 0.0f;
  return out;
}

}  // namespace TestSupport

namespace {

// The one renderer of this copy of the plug-in, made on first use and destroyed when the
// plug-in is unloaded.
TestSupport::RecordingRenderer& Instance() {
  static TestSupport::RecordingRenderer renderer(TestSupport::OwnFileName());
  return renderer;
}

}  // namespace

extern "C" __declspec(dllexport) KRenderer* GetInterface() { return &Instance(); }
extern "C" __declspec(dllexport) int GetInterfaceType() { return 0; }
