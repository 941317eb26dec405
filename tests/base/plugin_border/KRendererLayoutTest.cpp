// The renderer interface is shared with plug-ins built apart from the program: the order
// of every virtual operation must not move. The records' sizes and offsets are checked at
// compile time next to the headers; what is left here needs running.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/plugin_border/KRenderer.h"

namespace {

TEST(RendererRecords, InitialValues) {
  // A const object without an initialiser compiles only if the type sets its own initial values,
  // so this line checks that too.
  const Viewport viewport;
  EXPECT_EQ(viewport.width, 0u);
  EXPECT_EQ(viewport.minZ, 0.0f);
  EXPECT_EQ(viewport.maxZ, 1.0f);
  EXPECT_EQ(Light().type, LightUnused);
  EXPECT_EQ(DisplayMode().format, Qor::Graphic::ImageFormat::None);
}

// Overrides both device operations with fixed answers, so that the file name handling of KTexture
// can be tested without a graphics device.
class PlainTexture : public KTexture {
 public:
  bool ReleaseDeviceTexture() override { return true; }
  bool NeedsRestore() override { return false; }
};

TEST(KTextureLayout, KeepsItsOwnCopyOfTheFileName) {
  PlainTexture texture;
  EXPECT_STREQ(texture.FileName(), "");
  char name[] = "images/a.png";
  texture.SetFileName(name);
  // Changing the caller's buffer after the call would show through if the texture had kept only
  // the pointer.
  name[0] = 'X';
  EXPECT_STREQ(texture.FileName(), "images/a.png");
  // The length leaves out the terminator: "images/" is 7 characters and "a.png" is 5.
  EXPECT_EQ(texture.fileNameLength, 12u);
  texture.SetFileName("b.tga");
  EXPECT_STREQ(texture.FileName(), "b.tga");
  EXPECT_EQ(texture.fileNameLength, 5u);
  texture.SetFileName(nullptr);
  // Reads the member itself, not FileName(), to see that null resets the pointer as well as the
  // length.
  EXPECT_EQ(texture.fileName, nullptr);
  EXPECT_EQ(texture.fileNameLength, 0u);
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))

// Index of a virtual operation in the table, read from the member pointer (ptr holds
// 1 + the byte offset in the table for a virtual function). -1 for a non-virtual one.
template <class MemberPointer>
std::ptrdiff_t TableIndex(MemberPointer member) {
  // With GCC's C++ ABI a member function pointer is two words, the function part and an adjustment
  // of the object pointer. Any other size would make the copy below wrong.
  static_assert(sizeof(member) == 2 * sizeof(std::ptrdiff_t), "two-word member pointer");
  std::ptrdiff_t words[2];
  // Copied as bytes because reading a member pointer through a pointer to an integer type would
  // break the aliasing rules.
  std::memcpy(words, &member, sizeof words);
  // On x86 the lowest bit marks a virtual function. ARM keeps this mark in the second word, so the
  // test holds only for the processors named in the condition above.
  if ((words[0] & 1) == 0) return -1;
  // With 8-byte pointers a word of 17 means byte offset 16, which is entry 2.
  return (words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

// One operation to check: tableIndex is where the compiler put it and slot is where plug-ins
// expect it. Slot numbers count the destructor as a single slot.
struct Slot {
  const char* name;
  std::ptrdiff_t tableIndex;
  int slot;
};

// The destructor comes first and takes two entries of the table (complete and deleting),
// so every later operation sits one entry after its slot number.
void ExpectSlots(const Slot* slots, std::size_t count, int destructorSlot) {
  for (std::size_t i = 0; i < count; ++i) {
    // Only slots behind the destructor move. With the destructor in slot 0, slot 1 is found at
    // entry 2, while an operation in front of the destructor keeps its number. A non-virtual
    // operation comes in as -1 and can match no slot.
    const int entries = slots[i].slot > destructorSlot ? 1 : 0;
    // The loop goes on after a mismatch, so an operation inserted in the middle is reported
    // together with those it pushed back.
    EXPECT_EQ(slots[i].tableIndex, slots[i].slot + entries) << slots[i].name;
  }
}

// Takes the label and the member pointer from one name, so they cannot drift apart. It works for
// names without overloads; for an overloaded one the plain address is ambiguous.
#define RENDERER_SLOT(operation, number) {#operation, TableIndex(&KRenderer::operation), number}

TEST(KRendererLayout, EveryOperationSitsInItsSlot) {
  using CreateEmptyBuffer = KVertexBuffer* (KRenderer::*)(VertexType);
  using CreateSizedBuffer = KVertexBuffer* (KRenderer::*)(int, VertexType);
  // The numbers are a fixed contract: existing lines keep theirs, and a new operation belongs at
  // the end with the next number. CreateVertexBuffer has two overloads, in slots 58 and 59, and is
  // written out with casts that pick one by its parameter list.
  const Slot slots[] = {
      RENDERER_SLOT(OnServiceMessage, 1),
      RENDERER_SLOT(OnServiceAdded, 2),
      RENDERER_SLOT(OnServiceRemoved, 3),
      RENDERER_SLOT(OnServiceInit, 4),
      RENDERER_SLOT(OnServiceExit, 5),
      RENDERER_SLOT(SendServiceMessage, 6),
      RENDERER_SLOT(SetEnvironment, 7),
      RENDERER_SLOT(AddTexture, 8),
      RENDERER_SLOT(AddVertexBuffer, 9),
      RENDERER_SLOT(AddFont, 10),
      RENDERER_SLOT(ReleaseAllTextures, 11),
      RENDERER_SLOT(DestroyTexture, 12),
      RENDERER_SLOT(DestroyAllTextures, 13),
      RENDERER_SLOT(RestoreAllTextures, 14),
      RENDERER_SLOT(RestoreDeviceStates, 15),
      RENDERER_SLOT(DestroyAllVertexBuffers, 16),
      RENDERER_SLOT(ReleaseAllVertexBuffers, 17),
      RENDERER_SLOT(RestoreAllVertexBuffers, 18),
      RENDERER_SLOT(RestoreAllFonts, 19),
      RENDERER_SLOT(DestroyFont, 20),
      RENDERER_SLOT(DestroyAllFonts, 21),
      RENDERER_SLOT(Create, 22),
      RENDERER_SLOT(Release, 23),
      RENDERER_SLOT(UnloadAssets, 24),
      RENDERER_SLOT(OnWindowChanged, 25),
      RENDERER_SLOT(IsReady, 26),
      RENDERER_SLOT(SetTransform, 27),
      RENDERER_SLOT(BeginScene, 28),
      RENDERER_SLOT(EndScene, 29),
      RENDERER_SLOT(Present, 30),
      RENDERER_SLOT(ToggleFullscreen, 31),
      RENDERER_SLOT(SetMode, 32),
      RENDERER_SLOT(IsFullscreen, 33),
      RENDERER_SLOT(IsVSync, 34),
      RENDERER_SLOT(SetVSync, 35),
      RENDERER_SLOT(AdjustWindowForMode, 36),
      RENDERER_SLOT(SetState, 37),
      RENDERER_SLOT(SetViewport, 38),
      RENDERER_SLOT(SetSecondViewport, 39),
      RENDERER_SLOT(GetViewport, 40),
      RENDERER_SLOT(GetSecondViewport, 41),
      RENDERER_SLOT(GetTransform, 42),
      RENDERER_SLOT(Width, 43),
      RENDERER_SLOT(Height, 44),
      RENDERER_SLOT(Format, 45),
      RENDERER_SLOT(Clear, 46),
      RENDERER_SLOT(IsTextureFormatSupported, 47),
      RENDERER_SLOT(CreateTextureFromImage, 48),
      RENDERER_SLOT(CreateTexture, 49),
      RENDERER_SLOT(LoadTexture, 50),
      RENDERER_SLOT(SetTexture, 51),
      RENDERER_SLOT(CopyDataToTexture, 52),
      RENDERER_SLOT(ImageDataFromTexture, 53),
      RENDERER_SLOT(SetLight, 54),
      RENDERER_SLOT(SetMaterial, 55),
      RENDERER_SLOT(CreateVertexBufferFromMesh, 56),
      RENDERER_SLOT(CopyVertexBuffer, 57),
      {"CreateVertexBuffer(type)", TableIndex(static_cast<CreateEmptyBuffer>(&KRenderer::CreateVertexBuffer)), 58},
      {"CreateVertexBuffer(count, type)", TableIndex(static_cast<CreateSizedBuffer>(&KRenderer::CreateVertexBuffer)),
       59},
      RENDERER_SLOT(DestroyVertexBuffer, 60),
      RENDERER_SLOT(RenderVertexBuffer, 61),
      RENDERER_SLOT(RenderMesh, 62),
      RENDERER_SLOT(LoadFontSquare, 63),
      RENDERER_SLOT(LoadFont, 64),
      RENDERER_SLOT(CreateDefaultFont, 65),
      RENDERER_SLOT(RenderTextScaled, 66),
      RENDERER_SLOT(RenderText, 67),
      RENDERER_SLOT(RenderText3d, 68),
      RENDERER_SLOT(ProjectToScreen, 69),
      RENDERER_SLOT(Project, 70),
      RENDERER_SLOT(Unproject, 71),
      RENDERER_SLOT(ScreenToRay, 72),
      RENDERER_SLOT(RenderLine2d, 73),
      RENDERER_SLOT(RenderLine3d, 74),
      RENDERER_SLOT(RenderRect2d, 75),
      RENDERER_SLOT(RenderRect3d, 76),
      RENDERER_SLOT(RenderQuadOutline3d, 77),
      RENDERER_SLOT(RenderTexturedTriangle3d, 78),
      RENDERER_SLOT(RenderTriangle3d, 79),
      RENDERER_SLOT(RenderTexturedTriangle2d, 80),
      RENDERER_SLOT(RenderTriangle2d, 81),
      RENDERER_SLOT(RenderQuad2d, 82),
      RENDERER_SLOT(RenderTexturedQuad2d, 83),
      RENDERER_SLOT(RenderQuad2dCorners, 84),
      RENDERER_SLOT(RenderQuad2dFloat, 85),
      RENDERER_SLOT(RenderTexturedQuad3d, 86),
      RENDERER_SLOT(RenderQuad3dSized, 87),
      RENDERER_SLOT(RenderColouredQuad3dSized, 88),
      RENDERER_SLOT(RenderQuad3dTexRect, 89),
      RENDERER_SLOT(RenderColouredQuad3d, 90),
      RENDERER_SLOT(RenderTextureSection3d, 91),
      RENDERER_SLOT(RenderTextureSection2d, 92),
      RENDERER_SLOT(RenderTextureSectionColour2d, 93),
      RENDERER_SLOT(RenderBoxOutline3d, 94),
      RENDERER_SLOT(RenderBoundingBox, 95),
      RENDERER_SLOT(RenderBox3d, 96),
      RENDERER_SLOT(SetBlendPreset, 97),
      RENDERER_SLOT(SaveScreenshot, 98),
      RENDERER_SLOT(ReservedOperation, 99),
      RENDERER_SLOT(ModeCount, 100),
      RENDERER_SLOT(GetModes, 101),
      RENDERER_SLOT(PixelOffset, 102),
  };
  // Stops the build when a line is lost or added without changing the count. It counts the lines
  // of this table, so a virtual operation added to KRenderer needs its own line here to be
  // checked.
  static_assert(sizeof(slots) / sizeof(slots[0]) == 102, "slots 1 to 102");
  // The destructor is slot 0, so each of the 102 operations is expected one entry later;
  // PixelOffset, slot 102, sits at entry 103.
  ExpectSlots(slots, sizeof(slots) / sizeof(slots[0]), 0);
}

#undef RENDERER_SLOT

TEST(KRendererLayout, TextureAndFontOperationsSitInTheirSlots) {
  const Slot texture[] = {
      {"ReleaseDeviceTexture", TableIndex(&KTexture::ReleaseDeviceTexture), 0},
      {"NeedsRestore", TableIndex(&KTexture::NeedsRestore), 1},
  };
  // Here the destructor's slot is 2, behind both operations, so no shift applies and they must sit
  // at entries 0 and 1.
  ExpectSlots(texture, 2, 2);
  const Slot font[] = {
      {"TextWidth", TableIndex(&Interface::IFont::TextWidth), 0},
      {"TextHeight", TableIndex(&Interface::IFont::TextHeight), 1},
      {"LetterSpacing", TableIndex(&Interface::IFont::LetterSpacing), 2},
  };
  // As with the texture, the destructor follows the listed operations, now in slot 3, and the
  // three keep entries 0 to 2.
  ExpectSlots(font, 3, 3);
}

#endif

}  // namespace
