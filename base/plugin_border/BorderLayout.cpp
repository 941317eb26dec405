// The records shared with plug-ins, checked where every build compiles them, the 32-bit
// program included: sizes and field offsets must stay as they are, since the program and
// a plug-in each read them with their own copy of these headers. Pointers make the
// 32- and 64-bit values differ; everything else is the same for both.
#include <cstddef>

#include "base/plugin_border/InputEvent.h"
#include "base/plugin_border/KInput.h"
#include "base/plugin_border/KRenderer.h"

namespace {

static_assert(sizeof(void*) == 4 || sizeof(void*) == 8, "32- or 64-bit build");
constexpr bool kWide = sizeof(void*) == 8;
// The value for the 32-bit build, or for the 64-bit one.
constexpr std::size_t ByWidth(std::size_t narrow, std::size_t wide) { return kWide ? wide : narrow; }

static_assert(sizeof(bool) == 1, "bool results and flags are one byte");
static_assert(sizeof(TransformType) == 4 && sizeof(RenderStateType) == 4 && sizeof(RenderStateValue) == 4 &&
                  sizeof(BlendPreset) == 4 && sizeof(LightType) == 4 && sizeof(VertexType) == 4 &&
                  sizeof(Qor::Graphic::ImageFormat) == 4,
              "codes are 32-bit");
static_assert(VertexBits::MeshLayout == 338, "mesh vertex layout");

static_assert(sizeof(DisplayMode) == 16, "GetModes copies 16-byte entries");
static_assert(offsetof(DisplayMode, width) == 0 && offsetof(DisplayMode, height) == 4 &&
                  offsetof(DisplayMode, format) == 8 && offsetof(DisplayMode, fullscreen) == 12,
              "DisplayMode layout");

static_assert(sizeof(Viewport) == 24, "Viewport size");
static_assert(offsetof(Viewport, x) == 0 && offsetof(Viewport, y) == 4 && offsetof(Viewport, width) == 8 &&
                  offsetof(Viewport, height) == 12 && offsetof(Viewport, minZ) == 16 && offsetof(Viewport, maxZ) == 20,
              "Viewport layout");

static_assert(sizeof(Light) == 68, "Light size");
static_assert(offsetof(Light, type) == 0 && offsetof(Light, diffuse) == 4 && offsetof(Light, specular) == 8 &&
                  offsetof(Light, ambient) == 12 && offsetof(Light, position) == 16 &&
                  offsetof(Light, direction) == 28 && offsetof(Light, range) == 40 && offsetof(Light, falloff) == 44 &&
                  offsetof(Light, attenuation0) == 48 && offsetof(Light, attenuation1) == 52 &&
                  offsetof(Light, attenuation2) == 56 && offsetof(Light, theta) == 60 && offsetof(Light, phi) == 64,
              "Light layout");

static_assert(sizeof(Material) == 20, "Material size");
static_assert(offsetof(Material, diffuse) == 0 && offsetof(Material, ambient) == 4 &&
                  offsetof(Material, specular) == 8 && offsetof(Material, emissive) == 12 &&
                  offsetof(Material, power) == 16,
              "Material layout");

static_assert(sizeof(Qor::matrix4) == 64 && offsetof(Qor::matrix4, m) == 0, "matrix4 is 16 floats");
static_assert(sizeof(Qor::Rect) == 16 && offsetof(Qor::Rect, left) == 0 && offsetof(Qor::Rect, top) == 4 &&
                  offsetof(Qor::Rect, right) == 8 && offsetof(Qor::Rect, bottom) == 12,
              "Rect layout");

using Korvo::SectionData;
static_assert(sizeof(SectionData) == ByWidth(40, 48), "SectionData size");
static_assert(offsetof(SectionData, texture) == 0 && offsetof(SectionData, width) == ByWidth(4, 8) &&
                  offsetof(SectionData, height) == ByWidth(8, 12) && offsetof(SectionData, x) == ByWidth(12, 16) &&
                  offsetof(SectionData, y) == ByWidth(16, 20) && offsetof(SectionData, left) == ByWidth(20, 24) &&
                  offsetof(SectionData, right) == ByWidth(24, 28) && offsetof(SectionData, top) == ByWidth(28, 32) &&
                  offsetof(SectionData, bottom) == ByWidth(32, 36) && offsetof(SectionData, flags) == ByWidth(36, 40),
              "SectionData layout");

static_assert(sizeof(Korvo::tInputEvent) == 16 && offsetof(Korvo::tInputEvent, type) == 0 &&
                  offsetof(Korvo::tInputEvent, key) == 4 && offsetof(Korvo::tInputEvent, x) == 6 &&
                  offsetof(Korvo::tInputEvent, value) == 8 && offsetof(Korvo::tInputEvent, time) == 12,
              "tInputEvent layout");
static_assert(sizeof(Korvo::InputPoint) == 8 && offsetof(Korvo::InputPoint, x) == 0 &&
                  offsetof(Korvo::InputPoint, y) == 4,
              "InputPoint layout");

// The program reads a texture's fields straight from the renderer's object: after the
// table pointer, in declaration order. offsetof on a class with virtual operations is a
// g++ extension; it tells the layout that the plug-ins, built by the same g++, share.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(KTexture) == ByWidth(36, 48), "KTexture size");
static_assert(offsetof(KTexture, format) == ByWidth(4, 8) && offsetof(KTexture, fileName) == ByWidth(8, 16) &&
                  offsetof(KTexture, fileNameLength) == ByWidth(12, 24) &&
                  offsetof(KTexture, requestedWidth) == ByWidth(16, 28) &&
                  offsetof(KTexture, requestedHeight) == ByWidth(20, 32) &&
                  offsetof(KTexture, textureWidth) == ByWidth(24, 36) &&
                  offsetof(KTexture, textureHeight) == ByWidth(28, 40) &&
                  offsetof(KTexture, colourKey) == ByWidth(32, 44),
              "KTexture fields");
#pragma GCC diagnostic pop

}  // namespace
