/*
 * Holds raw pointers to textures, vertex buffers and fonts, plus copies of the states, transforms,
 * material and lights last set, so a reset device can be filled again. The release calls drop only
 * the device side and keep the lists for a later restore; the destroy calls also delete the
 * objects. Restoring states replays the kept copies through the same virtual setters that a device
 * class implements. Fonts are built on this object and listed once loaded, and text calls are
 * forwarded to them. Blend presets are likewise reduced to plain SetState calls.
 */
#include "renderer_d3d9/drawing/KBasicRenderer.h"

#include <algorithm>
#include <tuple>

#include "renderer_d3d9/fonts/KBasicFont.h"
#include "renderer_d3d9/resources/KVertexBuffer.h"

namespace {

// Only compares addresses, so item may be null or unknown. A false result tells the caller that
// the pointer is not in the list and must not be released or deleted. One match is erased per
// call, so a pointer should be added once.
template <class T>
bool Unlist(std::vector<T*>& list, T* item) {
  const auto found = std::find(list.begin(), list.end(), item);
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

// Deletes every item after handing it to release, then empties the list.
template <class T, class Release>
void DestroyEach(std::vector<T*>& list, Release release) {
  // The list is emptied before the first release, so code reached from release or a destructor
  // sees no half-destroyed entries and cannot upset this loop.
  std::vector<T*> items;
  items.swap(list);
  for (T* item : items) {
    release(item);
    delete item;
  }
}

// Guards the index into transforms: negative values and TransformTypeCount itself are refused.
bool IsTransformType(TransformType type) {
  const int index = static_cast<int>(type);
  return index >= 0 && index < TransformTypeCount;
}

}  // namespace

KBasicRenderer::KBasicRenderer() = default;

// The device class destroys the resources; only the lists go here.
KBasicRenderer::~KBasicRenderer() = default;

// Nulls are kept out here because the release and restore loops dereference entries without a
// check.
void KBasicRenderer::AddTexture(KTexture* texture) {
  if (texture) textures.push_back(texture);
}

void KBasicRenderer::AddVertexBuffer(KVertexBuffer* buffer) {
  if (buffer) vertexBuffers.push_back(buffer);
}

void KBasicRenderer::AddFont(KFont* font) {
  if (!font) return;
  // The list holds the concrete type since reloading and destroying need its own methods. A
  // refused font stays with the caller.
  auto* basic = dynamic_cast<KBasicFont*>(font);
  if (!basic) {
    Qor::DebugLogError("KBasicRenderer::AddFont - not a font of a renderer, not listed");
    return;
  }
  fonts.push_back(basic);
}

void KBasicRenderer::ReleaseAllTextures() {
  for (KTexture* texture : textures) texture->ReleaseDeviceTexture();
}

void KBasicRenderer::DestroyTexture(KTexture* texture) {
  // The membership test comes before any use of the pointer, so null or an unlisted texture is
  // left untouched.
  if (!Unlist(textures, texture)) return;
  texture->ReleaseDeviceTexture();
  delete texture;
}

void KBasicRenderer::DestroyAllTextures() {
  DestroyEach(textures, [](KTexture* texture) { texture->ReleaseDeviceTexture(); });
}

void KBasicRenderer::RestoreDeviceStates() {
  // SetState belongs to the device class and may write stateCache, so the loop walks a detached
  // copy. The emptied cache also means no old entry can make a value look already sent.
  StateCache cached;
  cached.swap(stateCache);
  // The key is (type, stage) but the stage goes last: key (7, 1) with value 3 becomes SetState(7,
  // 3, 1).
  for (const auto& [key, value] : cached) SetState(static_cast<RenderStateType>(key.first), value, key.second);
  for (int i = 0; i < TransformTypeCount; ++i) {
    // SetTransform writes the same array element, so it gets the address of a copy rather than of
    // its own target. The material and lights are copied likewise.
    const Qor::matrix4 kept = transforms[i];
    SetTransform(static_cast<TransformType>(i), &kept);
  }
  const Material keptMaterial = material;
  SetMaterial(&keptMaterial);
  for (int i = 0; i < kLightCount; ++i) {
    if (lights[i].type == LightUnused) continue;
    const Light kept = lights[i];
    SetLight(i, &kept);
  }
}

void KBasicRenderer::DestroyAllVertexBuffers() {
  DestroyEach(vertexBuffers, [](KVertexBuffer* buffer) { buffer->ReleaseDeviceBuffers(); });
}

// The buffers stay listed, which is what lets RestoreAllVertexBuffers find them again.
void KBasicRenderer::ReleaseAllVertexBuffers() {
  for (KVertexBuffer* buffer : vertexBuffers) buffer->ReleaseDeviceBuffers();
}

void KBasicRenderer::RestoreAllVertexBuffers() {
  for (KVertexBuffer* buffer : vertexBuffers) buffer->Restore();
}

void KBasicRenderer::RestoreAllFonts() {
  // A reload may add page textures; the font list itself does not change.
  for (KBasicFont* font : fonts) font->Reload();
}

// A font's page textures go with it.
void KBasicRenderer::DestroyFont(KFont* font) {
  // The cast reads the object's type before the list is searched, so the font must still be alive
  // even if it is not listed. Null fails the cast and does nothing.
  auto* basic = dynamic_cast<KBasicFont*>(font);
  if (!basic || !Unlist(fonts, basic)) return;
  basic->ReleaseLetters();
  basic->DestroyPages();
  delete basic;
}

void KBasicRenderer::DestroyAllFonts() {
  DestroyEach(fonts, [](KBasicFont* font) {
    font->ReleaseLetters();
    font->DestroyPages();
  });
}

void KBasicRenderer::SetTransform(TransformType type, const Qor::matrix4* matrix) {
  // On a null matrix or a bad type the previous matrix stays in place.
  if (!matrix || !IsTransformType(type)) return;
  transforms[static_cast<int>(type)] = *matrix;
}

Viewport* KBasicRenderer::GetViewport(Viewport* out) {
  if (out) *out = viewport;
  return out;
}

Viewport* KBasicRenderer::GetSecondViewport(Viewport* out) {
  if (out) *out = secondViewport;
  return out;
}

Qor::matrix4* KBasicRenderer::GetTransform(Qor::matrix4* out, TransformType type) {
  // A bad type leaves out as it was, and the return value does not show it.
  if (out && IsTransformType(type)) *out = transforms[static_cast<int>(type)];
  return out;
}

KVertexBuffer* KBasicRenderer::CopyVertexBuffer(KVertexBuffer* source) {
  if (!source) return nullptr;
  // Creation goes through the virtual call, so the device class decides the concrete buffer. Null
  // comes back if it fails; this method does not list the copy itself.
  KVertexBuffer* copy = CreateVertexBuffer(static_cast<int>(source->TriangleCount()), source->Type());
  if (copy) copy->FillFrom(source);
  return copy;
}

// Takes over the font: after a failed load it is deleted before it ever reaches the list, so
// callers must use only the returned pointer.
KFont* KBasicRenderer::KeepLoadedFont(KBasicFont* font, bool loaded) {
  if (!loaded) {
    delete font;
    return nullptr;
  }
  AddFont(font);
  return font;
}

KFont* KBasicRenderer::LoadFontSquare(const char* file, int flags, std::uint32_t colourKey) {
  auto* font = new KBasicFont(this, environment);
  return KeepLoadedFont(font, font->LoadFontSquare(file, flags, colourKey));
}

KFont* KBasicRenderer::LoadFont(const char* file, std::uint32_t colourKey) {
  auto* font = new KBasicFont(this, environment);
  return KeepLoadedFont(font, font->Load(file, 0, colourKey));
}

KFont* KBasicRenderer::CreateDefaultFont() {
  using Qor::Graphic::ImageFormat;
  KTexture* texture = CreateTexture(256, 256, ImageFormat::A1R5G5B5, 1, false);
  if (!texture) return nullptr;
  Qor::Graphic::ImageData image;
  // The image is converted to the texture's own format before copying. The short circuit skips
  // conversion when nothing was drawn.
  if (!DrawDefaultFontImage(image) || !image.ConvertSelfTo(ImageFormat::A1R5G5B5, 0, true, 0xff000000u)) {
    Qor::DebugLogError("KBasicRenderer::CreateDefaultFont - the GUI font could not be drawn");
    // The texture already exists at this point and has to go. DestroyTexture acts only on listed
    // textures, so this relies on CreateTexture having listed it.
    DestroyTexture(texture);
    return nullptr;
  }
  auto* font = new KBasicFont(this, nullptr);
  font->SetColourKey(0);
  CopyDataToTexture(texture, &image, 0, 0);
  font->AdoptPage(texture);
  // The letters are built from the same converted image that filled the texture, so both describe
  // the same pixels.
  font->BuildSquareLetters(Vellor::kFontPrefer1555 | Vellor::kFontFullSquare, texture, &image);
  AddFont(font);
  return font;
}

void KBasicRenderer::RenderTextScaled(KFont* font, int x, int y, const char* text, float scaleX, float scaleY,
                                      Colour colour1, Colour colour2, Colour colour3, Colour colour4, float z) {
  auto* basic = dynamic_cast<KBasicFont*>(font);
  if (!basic || !text) return;
  basic->DrawTextScaled(x, y, text, scaleX, scaleY, colour1, colour2, colour3, colour4, z);
}

void KBasicRenderer::RenderText(KFont* font, int x, int y, const char* text, Colour colour, float z) {
  auto* basic = dynamic_cast<KBasicFont*>(font);
  if (!basic || !text) return;
  basic->DrawText(x, y, text, colour, z);
}

void KBasicRenderer::RenderText3d(KFont* font, const float position[3], const char* text, const float scale[3],
                                  Colour colour) {
  auto* basic = dynamic_cast<KBasicFont*>(font);
  if (!basic || !text || !position || !scale) return;
  basic->DrawText3d(position, text, scale, colour);
}

// States a preset does not name keep their earlier values; AlphaBlend, for instance, leaves the
// alpha reference alone because its test is off.
void KBasicRenderer::SetBlendPreset(BlendPreset preset) {
  using T = RenderStateType;
  struct Step {
    T type;
    int value;
    int stage;
  };
  auto run = [this](std::initializer_list<Step> steps) {
    for (const Step& step : steps) SetState(step.type, step.value, step.stage);
  };
  // Texture times vertex colour, for colour and alpha: alphas of 0.5 and 0.5 give 0.25. Disabling
  // stage 1 ends the texture stage chain there.
  auto standardStages = [&run] {
    run({{T::ColourOp, OpModulate, 0}, {T::ColourArg1, ArgTexture, 0}, {T::ColourArg2, ArgDiffuse, 0},
         {T::AlphaOp, OpModulate, 0}, {T::AlphaArg1, ArgTexture, 0}, {T::AlphaArg2, ArgDiffuse, 0},
         {T::ColourOp, OpDisable, 1}, {T::AlphaOp, OpDisable, 1}});
  };
  // With reference 8, a pixel of alpha 7 is dropped and one of alpha 8 is drawn.
  auto alphaTestReference = [&run] { run({{T::AlphaFunc, CompareGreaterEqual, 0}, {T::AlphaRef, 8, 0}}); };
  auto blending = [&run](int test, int source, int dest) {
    run({{T::AlphaTest, test, 0}, {T::AlphaBlend, StateOn, 0}, {T::SourceBlend, source, 0}, {T::DestBlend, dest, 0}});
  };
  switch (preset) {
    case BlendPreset::Opaque:
      run({{T::AlphaTest, StateOff, 0}, {T::AlphaBlend, StateOff, 0}, {T::ColourOp, OpModulate, 0},
           {T::ColourArg1, ArgTexture, 0}, {T::ColourArg2, ArgDiffuse, 0}, {T::AlphaOp, OpSelectArg1, 0},
           {T::AlphaArg1, ArgTexture, 0}, {T::ColourOp, OpDisable, 1}, {T::AlphaOp, OpDisable, 1}});
      break;
    case BlendPreset::VertexColour:
      run({{T::AlphaTest, StateOff, 0}, {T::AlphaBlend, StateOff, 0}, {T::ColourOp, OpSelectArg1, 0},
           {T::ColourArg1, ArgDiffuse, 0}, {T::AlphaOp, OpSelectArg1, 0}, {T::AlphaArg1, ArgDiffuse, 0},
           {T::ColourOp, OpDisable, 1}, {T::AlphaOp, OpDisable, 1}});
      // Both operations read only the diffuse colour, so no texture stays bound.
      SetTexture(0, nullptr);
      break;
    case BlendPreset::AlphaTested:
      run({{T::AlphaTest, StateOn, 0}, {T::AlphaBlend, StateOff, 0}, {T::ColourOp, OpModulate, 0},
           {T::ColourArg1, ArgTexture, 0}, {T::ColourArg2, ArgDiffuse, 0}, {T::AlphaOp, OpModulate, 0},
           {T::AlphaArg1, ArgTexture, 0}, {T::AlphaArg2, ArgDiffuse, 0}, {T::ColourOp, OpDisable, 1},
           {T::AlphaOp, OpDisable, 1}});
      alphaTestReference();
      break;
    case BlendPreset::AlphaBlend:
      // A source alpha of 0.25 gives a quarter of the new colour plus three quarters of the old.
      blending(StateOff, BlendSourceAlpha, BlendInvSourceAlpha);
      standardStages();
      break;
    case BlendPreset::Additive:
      // Adds the full source colour whatever its alpha; AdditiveSourceAlpha scales it by alpha
      // first.
      blending(StateOff, BlendOne, BlendOne);
      standardStages();
      break;
    case BlendPreset::AlphaBlendTested:
      blending(StateOn, BlendSourceAlpha, BlendInvSourceAlpha);
      alphaTestReference();
      standardStages();
      break;
    case BlendPreset::AdditiveSourceAlpha:
      blending(StateOff, BlendSourceAlpha, BlendOne);
      standardStages();
      break;
    case BlendPreset::VertexColourAlphaTest:
      // Colour comes from the vertices alone; the texture contributes only its alpha, which acts
      // as a cut-out shape.
      run({{T::AlphaTest, StateOn, 0}, {T::AlphaBlend, StateOff, 0}, {T::ColourOp, OpSelectArg1, 0},
           {T::ColourArg1, ArgDiffuse, 0}, {T::AlphaOp, OpModulate, 0}, {T::AlphaArg1, ArgTexture, 0},
           {T::AlphaArg2, ArgDiffuse, 0}, {T::ColourOp, OpDisable, 1}, {T::AlphaOp, OpDisable, 1}});
      alphaTestReference();
      break;
  }
}

int KBasicRenderer::ModeCount() { return static_cast<int>(modes.size()); }

// False means the buffer was null or too small, though entries that fitted are already written: 40
// bytes for three modes copies two, then stops with 8 left. An empty list returns true even for a
// null buffer.
bool KBasicRenderer::GetModes(DisplayMode* buffer, int bytes) {
  static_assert(sizeof(DisplayMode) == kModeEntryBytes, "display modes cross the interface as 16-byte entries");
  int room = bytes;
  for (const DisplayMode& mode : modes) {
    if (!buffer || room < kModeEntryBytes) return false;
    *buffer++ = mode;
    room -= kModeEntryBytes;
  }
  return true;
}

float* KBasicRenderer::PixelOffset(float out[2]) {
  if (out) {
    out[0] = pixelOffset[0];
    out[1] = pixelOffset[1];
  }
  return out;
}

void KBasicRenderer::SortModes() {
  // Modes that agree in these three values count as equal, whatever else they hold.
  auto key = [](const DisplayMode& mode) {
    return std::make_tuple(mode.width, mode.height, static_cast<std::uint32_t>(mode.format));
  };
  // The sort must be stable, or the last listed of equal modes would not be the last one met
  // below.
  std::stable_sort(modes.begin(), modes.end(),
                   [&key](const DisplayMode& a, const DisplayMode& b) { return key(a) < key(b); });
  // Of equal modes the one listed last stays.
  std::vector<DisplayMode> sorted;
  // Equal modes are now neighbours, so comparing with the last kept entry finds every duplicate.
  for (const DisplayMode& mode : modes) {
    if (!sorted.empty() && key(sorted.back()) == key(mode))
      sorted.back() = mode;
    else
      sorted.push_back(mode);
  }
  modes.swap(sorted);
}

void KBasicRenderer::LogCategory(const char* category, const char* format, ...) {
  // Checked first, so without a logger no formatting is done.
  if (!categoryLogger) return;
  char message[5000];
  va_list args;
  va_start(args, format);
  Qor::FormatV(message, sizeof message, format, args);
  va_end(args);
  categoryLogger->Log(category, message);
}
