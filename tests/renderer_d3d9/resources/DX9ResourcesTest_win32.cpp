// Textures and vertex buffers on a real Direct3D 9 device: sizes and format fall-backs,
// colour keys, kept images per level, loading through the image loader, restoring after
// a device reset, and vertex buffers split by the device's primitive limit.

#include <d3d9.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/graphic/ImageFormatManager.h"
#include "base/graphic/codecs/StandardCodecs.h"
#include "base/services/Environment.h"
#include "renderer_d3d9/resources/CDX9Texture.h"
#include "renderer_d3d9/resources/CDX9VertexBuffer.h"
#include "tests/renderer_d3d9/device/Direct3DProxy.h"
#include "tests/renderer_d3d9/support/TestWindow.h"

namespace {

using Qor::Graphic::ImageData;
using Qor::Graphic::ImageFormat;
namespace Textures = Vellor::Textures;

// Runs the texture and vertex buffer code against a real hardware device. The fixture builds a
// window, a device, an image loader and the TextureDevice that ties them together. Tests make
// textures through Create, Load or Keep, which leave ownership with textures_, and read the
// results back through Pixel, which locks a level. The reset tests need a fixed order: release the
// device textures, reset the device, then RestoreAll. The vertex buffer tests put a proxy with a
// chosen primitive limit between buffer and device, and the buffer is destroyed before that proxy
// is released.
constexpr std::uint32_t kKey = 0xFF00FF;  // magenta

// A device that reports the primitive limit a test asks for.
class LimitedDevice : public DeviceProxy {
 public:
  LimitedDevice(IDirect3DDevice9* device, DWORD limit) : DeviceProxy(device), limit_(limit) {}
  HRESULT STDMETHODCALLTYPE GetDeviceCaps(D3DCAPS9* caps) override {
    const HRESULT result = inner->GetDeviceCaps(caps);
    // Written after the inner call, which fills the whole structure and would otherwise overwrite
    // the limit. The other capabilities stay those of the real device.
    caps->MaxPrimitiveCount = limit_;
    return result;
  }

 private:
  DWORD limit_;
};

class DX9Resources : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body, but TearDown still runs, so the pointers it releases
  // start as null and are checked there.
  void SetUp() override {
    Qor::Graphic::RegisterStandardCodecs(images_);
    environment_.SetService("ImageLoader", &images_);
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d_, nullptr);
    // The parameters live in a member because ReleaseAndReset and the tests pass the same
    // structure to Reset again.
    params_.Windowed = TRUE;
    params_.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params_.BackBufferFormat = D3DFMT_X8R8G8B8;
    params_.BackBufferWidth = 64;
    params_.BackBufferHeight = 64;
    params_.hDeviceWindow = window_.handle;
    // D3DCREATE_FPU_PRESERVE keeps Direct3D 9 from switching the thread's floating-point unit to
    // single precision, which would affect calculations elsewhere in the test process.
    ASSERT_EQ(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_.handle,
                                 D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE, &params_, &device_),
              D3D_OK);
    access_.d3d = d3d_;
    access_.device = device_;
    access_.adapterFormat = D3DFMT_X8R8G8B8;
    access_.environment = &environment_;
  }
  // Textures go first because they can hold resources of the device, then the device, then the
  // Direct3D object that made it. The null checks cover a SetUp that stopped half way.
  void TearDown() override {
    textures_.clear();
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
    for (const std::string& file : files_) std::remove(file.c_str());
  }

  // The tests own the textures (no renderer lists them here).
  CDX9Texture* Keep(KTexture* texture) {
    // A null result is stored as well, and the cast passes null on so that tests can compare with
    // nullptr. ReleaseAndReset calls through every entry of the list, so a test that resets must
    // not have kept a failed creation.
    textures_.emplace_back(texture);
    return dynamic_cast<CDX9Texture*>(texture);
  }
  // The returned pointer is borrowed from textures_ and stays valid until TearDown clears the
  // list.
  CDX9Texture* Create(int width, int height, ImageFormat format, int levels = 1, bool renderTarget = false) {
    return Keep(Textures::Create(access_, width, height, format, levels, renderTarget));
  }
  // ImageFormat::None leaves the choice of format to the loading code, which takes the file's
  // format and the key into account; ColourKeyedLoadsChooseAnAlphaFormat checks the outcome.
  CDX9Texture* Load(const std::string& file, std::uint32_t key) {
    return Keep(Textures::Load(access_, file.c_str(), ImageFormat::None, key, 1));
  }
  std::vector<KTexture*> List() const {
    std::vector<KTexture*> list;
    for (const auto& texture : textures_) list.push_back(texture.get());
    return list;
  }

  // The device loses everything of the DEFAULT pool; Reset fails while any is alive.
  HRESULT ReleaseAndReset() {
    // Asks every texture, not just render targets, to give up its device texture, so the caller
    // must run RestoreAll before reading pixels again.
    for (KTexture* texture : List()) texture->ReleaseDeviceTexture();
    return device_->Reset(&params_);
  }

  // A w x h image in the format, filled with colour; pixel (0, 0) in the key colour.
  static ImageData Image(int w, int h, ImageFormat format, std::uint32_t rgb) {
    // A palette image is built directly, so that the key is certain to be entry 0 and the colour
    // entry 1 instead of depending on a conversion.
    if (format == ImageFormat::P8) return PaletteImage(w, h, rgb);
    ImageData source;
    source.CreateData(w, h, ImageFormat::X8R8G8B8);
    // The values are plain 0x00RRGGBB numbers, so the top byte is 0 in the source. Pixel (0, 0)
    // never holds the fill colour, which is why tests that check the fill read another pixel.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        reinterpret_cast<std::uint32_t*>(source.RowPointer(y))[x] = (x == 0 && y == 0) ? kKey : rgb;
    if (format != ImageFormat::X8R8G8B8) source.ConvertSelfTo(format);
    return source;
  }
  // The same in palette entries 0 (the key) and 1 (the colour).
  static ImageData PaletteImage(int w, int h, std::uint32_t rgb) {
    ImageData image;
    image.CreateData(w, h, ImageFormat::P8);
    // The shift by 16 needs no mask because the colours have just 24 bits: 0xFF00FF gives 255, 0,
    // 255, and 0x00FF00 gives 0, 255, 0.
    image.GetPalette().SetColor(0, kKey >> 16, (kKey >> 8) & 0xFF, kKey & 0xFF);
    image.GetPalette().SetColor(1, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image.RowPointer(y)[x] = (x == 0 && y == 0) ? 0 : 1;
    return image;
  }
  std::string WriteFile(const char* name, const ImageData& image) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + name;
    // SaveImage takes a pointer to a mutable image, so it gets a copy and the caller's const image
    // stays as it is.
    ImageData copy(image);
    EXPECT_TRUE(images_.SaveImage(path.c_str(), &copy)) << path;
    // Recorded even when saving failed, since the EXPECT above does not end the function; TearDown
    // then removes whatever was written.
    files_.push_back(path);
    return path;
  }

  // Pixel (x, y) of a level as a 32-bit value (16-bit formats zero-extended).
  static std::uint32_t Pixel(CDX9Texture* texture, int level, int x, int y) {
    D3DLOCKED_RECT locked;
    // The marker value is returned when there is no device texture or the level cannot be locked,
    // so the caller's comparison fails instead of the test crashing.
    if (!texture->texture || FAILED(texture->texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY)))
      return 0xDEADBEEF;
    // Pitch is the distance between rows in bytes and can exceed the width times the pixel size,
    // so the row is found in bytes before the cast to pixels.
    const auto* row = static_cast<const std::uint8_t*>(locked.pBits) + y * locked.Pitch;
    // Every format but the two 32-bit ones named here is read as 16 bits per pixel, so the helper
    // suits no other pixel size.
    const std::uint32_t value = texture->format == ImageFormat::A8R8G8B8 || texture->format == ImageFormat::X8R8G8B8
                                    ? reinterpret_cast<const std::uint32_t*>(row)[x]
                                    : reinterpret_cast<const std::uint16_t*>(row)[x];
    texture->texture->UnlockRect(level);
    return value;
  }

  TestWindow window_{64, 64};
  Qor::Graphic::ImageFormatManager images_;
  Qor::Service::Environment environment_;
  IDirect3D9* d3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  D3DPRESENT_PARAMETERS params_{};
  Vellor::TextureDevice access_;
  // Owns each texture the helpers made; List hands out raw pointers to the same objects.
  std::vector<std::unique_ptr<KTexture>> textures_;
  std::vector<std::string> files_;
};

TEST_F(DX9Resources, SizesAreRaisedToPowersOfTwo) {
  CDX9Texture* texture = Create(100, 30, ImageFormat::X8R8G8B8);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->requestedWidth, 100u);
  // Each side is raised on its own to the next power of two, 100 to 128 and 30 to 32, while
  // requestedWidth keeps the size asked for.
  EXPECT_EQ(texture->textureWidth, 128u);
  EXPECT_EQ(texture->textureHeight, 32u);
  EXPECT_EQ(texture->d3dFormat, static_cast<std::uint32_t>(D3DFMT_X8R8G8B8));
  // A zero or negative size, or a negative level count, gives no texture rather than one with a
  // corrected value.
  EXPECT_EQ(Create(0, 30, ImageFormat::X8R8G8B8), nullptr);
  EXPECT_EQ(Create(-4, 30, ImageFormat::X8R8G8B8), nullptr);
  EXPECT_EQ(Create(4, 4, ImageFormat::X8R8G8B8, -1), nullptr);
}

struct FallbackCase {
  ImageFormat asked;
  ImageFormat made;  // None: no texture
};

TEST_F(DX9Resources, UnsupportedFormatsFallBackOrFail) {
  // The device here has neither 24-bit nor palette textures.
  ASSERT_FALSE(Textures::IsFormatSupported(access_, ImageFormat::R8G8B8, false));
  // The table below holds only for a device without these formats, so the test stops here on one
  // that offers them.
  ASSERT_FALSE(Textures::IsFormatSupported(access_, ImageFormat::P8, false));
  // A 24-bit request can move to X8R8G8B8, which has the same eight bits per colour. The palette
  // formats get no substitute and give null, and the supported formats come back unchanged.
  const FallbackCase cases[] = {
      {ImageFormat::R8G8B8, ImageFormat::X8R8G8B8},
      {ImageFormat::P8, ImageFormat::None},
      {ImageFormat::A8R8G8B8, ImageFormat::A8R8G8B8},
      {ImageFormat::R5G6B5, ImageFormat::R5G6B5},
      {ImageFormat::P4, ImageFormat::None},
  };
  for (const FallbackCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.asked));
    CDX9Texture* texture = Create(16, 16, c.asked);
    if (c.made == ImageFormat::None) {
      EXPECT_EQ(texture, nullptr);
      continue;
    }
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->format, c.made);
    EXPECT_EQ(texture->d3dFormat, Vellor::D3DFormatOf(c.made));
  }
}

TEST_F(DX9Resources, TwentyFourBitImagesFillTheFallbackTexture) {
  const ImageData image = Image(4, 4, ImageFormat::R8G8B8, 0x102030);
  CDX9Texture* texture = Keep(Textures::CreateFromImage(access_, &image, 1));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->format, ImageFormat::X8R8G8B8);
  // The top byte of X8R8G8B8 carries no defined value, so it is masked off before comparing.
  EXPECT_EQ(Pixel(texture, 0, 3, 2) & 0xFFFFFF, 0x102030u);
}

TEST_F(DX9Resources, ColourKeyClearsAlphaOfTheKeyPixels) {
  CDX9Texture* texture = Create(4, 4, ImageFormat::A8R8G8B8);
  ASSERT_NE(texture, nullptr);
  const ImageData image = Image(4, 4, ImageFormat::X8R8G8B8, 0x405060);
  // The source has no alpha of its own: its pixels have 0 in the top byte. The copy must therefore
  // write alpha itself, 0 where the colour equals the key and 0xFF elsewhere, so 0x405060 becomes
  // 0xFF405060.
  ASSERT_TRUE(Textures::CopyData(texture, &image, kKey, 0));
  EXPECT_EQ(Pixel(texture, 0, 0, 0) >> 24, 0u);
  EXPECT_EQ(Pixel(texture, 0, 1, 0), 0xFF405060u);
}

TEST_F(DX9Resources, LevelsKeepTheirOwnImages) {
  // Two levels: level 0 is 64 by 64 and level 1 is 32 by 32, so 1 is the highest valid level
  // number.
  CDX9Texture* texture = Create(64, 64, ImageFormat::X8R8G8B8, 2);
  ASSERT_NE(texture, nullptr);
  const ImageData full = Image(64, 64, ImageFormat::X8R8G8B8, 0x111111);
  const ImageData half = Image(32, 32, ImageFormat::X8R8G8B8, 0x222222);
  EXPECT_FALSE(Textures::CopyData(texture, &full, 0, 1));  // level 1 is 32 by 32
  EXPECT_FALSE(Textures::CopyData(texture, &half, 0, 2));
  EXPECT_FALSE(Textures::CopyData(texture, &half, 0, -1));
  EXPECT_FALSE(Textures::CopyData(nullptr, &half, 0, 0));

  ImageData out;
  // Level 1 is filled before level 0 to show that the levels are independent: reading level 0 must
  // still fail at this point, and filling it later must not replace the image of level 1.
  ASSERT_TRUE(Textures::CopyData(texture, &half, 0, 1));
  EXPECT_FALSE(Textures::ImageDataFrom(texture, &out, 0));  // never filled
  ASSERT_TRUE(Textures::CopyData(texture, &full, 0, 0));
  ASSERT_TRUE(Textures::ImageDataFrom(texture, &out, 1));
  EXPECT_EQ(out.Width(), 32);
  ASSERT_TRUE(Textures::ImageDataFrom(texture, &out, 0));
  EXPECT_EQ(out.Width(), 64);
  EXPECT_FALSE(Textures::ImageDataFrom(texture, &out, -1));
}

struct KeyedLoadCase {
  const char* file;
  ImageFormat fileFormat;
  ImageFormat textureFormat;
};

TEST_F(DX9Resources, ColourKeyedLoadsChooseAnAlphaFormat) {
  // The 8-bit case expects A1R5G5B5, so the test makes sense only on a device that supports it.
  ASSERT_TRUE(Textures::IsFormatSupported(access_, ImageFormat::A1R5G5B5, false));
  const KeyedLoadCase cases[] = {
      {"vellor_key24.bmp", ImageFormat::R8G8B8, ImageFormat::A8R8G8B8},
      {"vellor_key8.bmp", ImageFormat::P8, ImageFormat::A1R5G5B5},
  };
  for (const KeyedLoadCase& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = WriteFile(c.file, Image(8, 8, c.fileFormat, 0x00FF00));
    CDX9Texture* texture = Load(path, kKey);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->format, c.textureFormat);
    EXPECT_EQ(texture->colourKey, kKey);
    EXPECT_STREQ(texture->FileName(), path.c_str());
    // The alpha part of the value Pixel returns: the top eight bits of a 32-bit pixel, or bit 15
    // of a 16-bit A1R5G5B5 pixel.
    const std::uint32_t alphaBit = c.textureFormat == ImageFormat::A8R8G8B8 ? 0xFF000000u : 0x8000u;
    // Pixel (0, 0) was written in the key colour and must be transparent; (5, 5) holds the fill
    // colour and must be fully opaque.
    EXPECT_EQ(Pixel(texture, 0, 0, 0) & alphaBit, 0u);
    EXPECT_EQ(Pixel(texture, 0, 5, 5) & alphaBit, alphaBit);
  }
  EXPECT_EQ(Load("no such file.bmp", 0), nullptr);
}

TEST_F(DX9Resources, ResetRestoresEveryTextureAndRenderTargetsStayInTheDefaultPool) {
  const std::string path = WriteFile("vellor_restore.bmp", Image(8, 8, ImageFormat::R8G8B8, 0x0000FF));
  // Three kinds of texture are restored together: one loaded from a file, one filled level by
  // level from images, and an empty render target.
  CDX9Texture* file = Load(path, 0);
  CDX9Texture* kept = Create(16, 16, ImageFormat::X8R8G8B8, 2);
  CDX9Texture* target = Create(32, 32, ImageFormat::X8R8G8B8, 1, true);
  ASSERT_TRUE(file && kept && target);
  const ImageData level0 = Image(16, 16, ImageFormat::X8R8G8B8, 0xAA0000);
  const ImageData level1 = Image(8, 8, ImageFormat::X8R8G8B8, 0x00BB00);
  ASSERT_TRUE(Textures::CopyData(kept, &level1, 0, 1));
  ASSERT_TRUE(Textures::CopyData(kept, &level0, 0, 0));

  // Several rounds show that a restored texture can itself be released and restored again, so the
  // data needed for it is not used up by the first restore.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(ReleaseAndReset(), D3D_OK);
    EXPECT_TRUE(target->NeedsRestore());
    Textures::RestoreAll(access_, List());
    EXPECT_EQ(Pixel(file, 0, 3, 3) & 0xFFFFFF, 0x0000FFu);
    // The two levels have different colours, so a restore that mixed them up or filled just one
    // would show here.
    EXPECT_EQ(Pixel(kept, 0, 5, 5) & 0xFFFFFF, 0xAA0000u);
    EXPECT_EQ(Pixel(kept, 1, 5, 5) & 0xFFFFFF, 0x00BB00u);
    // Fatal on purpose, because the next lines go through target->texture.
    ASSERT_FALSE(target->NeedsRestore());
    D3DSURFACE_DESC description;
    ASSERT_EQ(target->texture->GetLevelDesc(0, &description), D3D_OK);
    EXPECT_EQ(description.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(description.Usage, static_cast<DWORD>(D3DUSAGE_RENDERTARGET));
  }
  // The render target is alive in the DEFAULT pool: Reset must refuse.
  EXPECT_NE(device_->Reset(&params_), D3D_OK);
}

TEST_F(DX9Resources, MissingImageLoaderDoesNotStopTheRestore) {
  const std::string path = WriteFile("vellor_noloader.bmp", Image(8, 8, ImageFormat::R8G8B8, 0x00FF00));
  CDX9Texture* file = Load(path, 0);
  CDX9Texture* kept = Create(8, 8, ImageFormat::X8R8G8B8);
  ASSERT_TRUE(file && kept);
  const ImageData image = Image(8, 8, ImageFormat::X8R8G8B8, 0x123456);
  ASSERT_TRUE(Textures::CopyData(kept, &image, 0, 0));
  // Removed after the file was loaded, so the restore below has no loader to call and the pixels
  // of both textures must come from images kept in memory.
  environment_.RemoveService("ImageLoader");
  ASSERT_EQ(ReleaseAndReset(), D3D_OK);
  Textures::RestoreAll(access_, List());
  EXPECT_EQ(Pixel(kept, 0, 2, 2) & 0xFFFFFF, 0x123456u);
  EXPECT_EQ(Pixel(file, 0, 2, 2) & 0xFFFFFF, 0x00FF00u);  // from its kept image
}

struct SplitCase {
  DWORD limit;
  std::uint32_t triangles;
  std::size_t buffers;
};

TEST_F(DX9Resources, VertexBuffersSplitByThePrimitiveLimit) {
  // The buffer count is the number of triangles divided by the limit, rounded up: 7 with limit 3
  // gives 3 buffers (3 + 3 + 1), 7 with limit 7 fits exactly into 1, and no triangles give no
  // buffer at all.
  const SplitCase cases[] = {{5592405, 7, 1}, {3, 7, 3}, {7, 7, 1}, {1, 2, 2}, {3, 0, 0}};
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.limit << " " << c.triangles);
    device_->AddRef();
    auto* limited = new LimitedDevice(device_, c.limit);
    {
      // The inner block destroys the buffer before the proxy it was given is released.
      CDX9VertexBuffer buffer(nullptr, limited);
      ASSERT_TRUE(buffer.Create(c.triangles, VertexBits::MeshLayout));
      EXPECT_EQ(buffer.DeviceBufferCount(), c.buffers);
      // A count of 0 asks for everything from the first vertex on; with no triangles there is
      // nothing to draw and the result is false.
      EXPECT_EQ(buffer.Draw(0, 0), c.triangles > 0);
    }
    limited->Release();
  }
}

TEST_F(DX9Resources, PrimitiveLimitZeroRefusesTheBuffer) {
  device_->AddRef();
  auto* limited = new LimitedDevice(device_, 0);
  {
    CDX9VertexBuffer buffer(nullptr, limited);
    // With a limit of 0 no device buffer could hold even one triangle, so Create has to fail
    // before it divides the triangles up, and it leaves no buffers behind.
    EXPECT_FALSE(buffer.Create(2, VertexBits::MeshLayout));
    EXPECT_EQ(buffer.DeviceBufferCount(), 0u);
  }
  limited->Release();
}

// A 64 by 64 back buffer; each of 4 device buffers (limit 2) holds two triangles that
// cover one 16-pixel-wide column.
TEST_F(DX9Resources, SplitBufferDrawsEveryDeviceBufferAndStaysInside) {
  device_->AddRef();
  auto* limited = new LimitedDevice(device_, 2);
  const std::uint32_t colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  {
    CDX9VertexBuffer buffer(nullptr, limited);
    // XYZRHW vertices are already in screen pixels, so no transform has to be set up for the
    // drawing.
    ASSERT_TRUE(buffer.CreateEmpty(D3DFVF_XYZRHW | D3DFVF_DIFFUSE));
    for (int column = 0; column < 4; ++column) {
      // Direct3D 9 puts pixel centres at whole coordinates, so edges shifted by half a pixel fall
      // between pixels. Column 1 runs from 15.5 to 31.5 and covers exactly the pixels 16 to 31.
      const float x0 = 16.0f * column - 0.5f, x1 = x0 + 16.0f, y0 = -0.5f, y1 = 63.5f;
      const float corners[6][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x0, y1}, {x1, y0}, {x1, y1}};
      for (const auto& corner : corners) {
        const float position[3] = {corner[0], corner[1], 0.5f};
        buffer.AppendVertexRhw(position, 1.0f, colours[column], nullptr);
      }
    }
    // Four columns of 6 vertices make 24 vertices or 8 triangles, and at 2 triangles per buffer
    // that is 4 buffers, one for each column.
    ASSERT_EQ(buffer.DeviceBufferCount(), 4u);
    // From vertex 6 (triangle 2), 4 triangles: columns 1 and 2; from vertex 18 with a count
    // past the end: column 3.
    struct Draw {
      std::uint32_t first, count;
      std::uint32_t expected[4];
    };
    // The first number is a vertex and the second a triangle count. Vertex 18 is the start of
    // triangle 6, so of the 100 triangles asked for only 2 exist and the rest is cut off.
    const Draw draws[] = {{0, 0, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}},
                          {6, 4, {0, 0x00FF00, 0x0000FF, 0}},
                          {18, 100, {0, 0, 0, 0xFFFFFF}}};
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    // Without culling the result does not depend on the winding of the triangles.
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    for (const Draw& draw : draws) {
      SCOPED_TRACE(draw.first);
      // Cleared to black, so a column that was not drawn reads as 0 in the expected values.
      ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
      ASSERT_EQ(device_->BeginScene(), D3D_OK);
      EXPECT_TRUE(buffer.Draw(draw.first, draw.count));
      device_->EndScene();
      IDirect3DSurface9* back = nullptr;
      IDirect3DSurface9* copy = nullptr;
      ASSERT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
      ASSERT_EQ(device_->CreateOffscreenPlainSurface(64, 64, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr), D3D_OK);
      // The back buffer was not created lockable, so its pixels are copied to a system memory
      // surface, which must have the same size and format.
      ASSERT_EQ(device_->GetRenderTargetData(back, copy), D3D_OK);
      D3DLOCKED_RECT locked;
      ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(locked.pBits) +
                                                               32 * locked.Pitch);
      // Samples the middle of each column, x = 8, 24, 40 and 56, on row 32, well away from the
      // edges.
      for (int column = 0; column < 4; ++column) EXPECT_EQ(row[16 * column + 8] & 0xFFFFFF, draw.expected[column]) << column;
      copy->UnlockRect();
      copy->Release();
      // GetBackBuffer added a reference; one left over would make the Reset at the end of the test
      // fail.
      back->Release();
    }
    EXPECT_FALSE(buffer.Draw(24, 1));  // past the end
    // Vertices 22 and 23 are the last two, one short of a triangle.
    EXPECT_FALSE(buffer.Draw(22, 0));  // no whole triangle left
  }
  limited->Release();
  // Every DEFAULT-pool buffer is gone.
  EXPECT_EQ(device_->Reset(&params_), D3D_OK);
}

}  // namespace
