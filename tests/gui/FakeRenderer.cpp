/*
 * Turns each recorded renderer call into one line of text, so GUI tests can compare drawing as
 * strings. Calls append to one list in the order they arrive, while render states go to a list of
 * their own. Draws filters that list down to what is visible.
 */
#include "tests/gui/FakeRenderer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace GUITest {

namespace {

// Declared apart from its definition to carry the attribute, which lets the compiler check
// arguments against the format string.
std::string Describe(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Describe(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  // Lines longer than 255 characters are cut, which a long text argument can cause.
  std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  return buffer;
}

}  // namespace

std::vector<std::string> FakeRenderer::Draws() const {
  std::vector<std::string> draws;
  // Searching backwards from position 0 tests for a prefix only. "Texture" does not match "Text"
  // or "TextScaled" lines, so drawn text stays in.
  for (const std::string& call : calls)
    if (call.rfind("Blend", 0) != 0 && call.rfind("Texture", 0) != 0 && call.rfind("Viewport", 0) != 0)
      draws.push_back(call);
  return draws;
}

bool FakeRenderer::SetViewport(const Viewport* v) {
  // Kept so that GetViewport returns what was last set; v must not be null.
  viewport = *v;
  calls.push_back(Describe("Viewport %u,%u,%u,%u", v->x, v->y, v->width, v->height));
  return true;
}

Viewport* FakeRenderer::GetViewport(Viewport* out) {
  *out = viewport;
  return out;
}

void FakeRenderer::SetBlendPreset(BlendPreset preset) {
  calls.push_back(Describe("Blend %d", static_cast<int>(preset)));
}

bool FakeRenderer::SetState(RenderStateType type, int value, int) {
  states.push_back(Describe("%d,%d", static_cast<int>(type), value));
  return true;
}

void FakeRenderer::SetTexture(int stage, KTexture* texture) {
  // Records only whether a texture was given, so lines do not depend on addresses.
  calls.push_back(Describe("Texture %d %s", stage, texture ? "set" : "null"));
}

void FakeRenderer::RenderQuad2d(int x, int y, int w, int h, Colour c1, Colour c2, Colour c3, Colour c4, float) {
  std::string call = Describe("Quad %d,%d,%d,%d %08X", x, y, w, h, c1);
  // The other three colours appear only if at least one is nonzero. One colour followed by zeros
  // gives the short form, while four equal nonzero colours give the long one.
  if (c2 || c3 || c4) call += Describe(" %08X,%08X,%08X", c2, c3, c4);
  calls.push_back(call);
}

void FakeRenderer::RenderRect2d(const int position[2], const int size[2], Colour colour, float) {
  calls.push_back(Describe("Rect %d,%d,%d,%d %08X", position[0], position[1], size[0], size[1], colour));
}

void FakeRenderer::RenderLine2d(const int p1[2], const int p2[2], Colour c1, Colour, float) {
  calls.push_back(Describe("Line %d,%d-%d,%d %08X", p1[0], p1[1], p2[0], p2[1], c1));
}

void FakeRenderer::RenderTextureSectionColour2d(int x, int y, const Korvo::SectionData* section, Colour colour, int w,
                                                int h, int flags, float) {
  // The section's own size comes first, then the requested size and flags; section must not be
  // null.
  calls.push_back(Describe("Section %d,%d %dx%d draw %d,%d,%d %08X", x, y, section->width, section->height, w, h,
                         flags, colour));
}

void FakeRenderer::RenderText(KFont*, int x, int y, const char* text, Colour colour, float) {
  calls.push_back(Describe("Text %d,%d '%s' %08X", x, y, text, colour));
}

void FakeRenderer::RenderTextScaled(KFont*, int x, int y, const char* text, float scaleX, float scaleY, Colour c1,
                                    Colour, Colour, Colour, float) {
  // %g drops trailing zeros, so a scale of 1.0 reads "1" and 1.5 reads "1.5".
  calls.push_back(Describe("TextScaled %d,%d '%s' %g,%g %08X", x, y, text, scaleX, scaleY, c1));
}

int FakeFont::TextWidth(const char* text) {
  // Width counts bytes: five letters of width 8 give 40, and null gives 0.
  return text ? letterWidth_ * static_cast<int>(std::strlen(text)) : 0;
}

}  // namespace GUITest
