/*
 * Checks how Korvo::Settings reads, writes and rejects its file. The helpers build a file from
 * little-endian fields, wrapped in a chunk of a 16-bit id, a 32-bit length and the payload. Load
 * and Save pass such bytes through memory streams, so the format tests need no disk, while the
 * SettingsFile fixture saves and loads in a temporary folder. Payload fields carry no tags: their
 * order alone tells them apart, so the Put calls must keep it.
 */
#include "engine/app/Settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/io/ByteBuffer.h"
#include "base/io/MemoryStream.h"
#include "tests/support/LogCapture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The low byte goes first, so the id 0xF100 is stored as 00 F1.
void Put16(Bytes& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Low byte first as well: 1024, which is 0x400, becomes 00 04 00 00.
void Put32(Bytes& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length stands in front and no terminator follows, so an empty text is four zero bytes.
void PutText(Bytes& bytes, const std::string& text) {
  Put32(bytes, static_cast<std::uint32_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
}

// A chunk of the given id around the payload; the length field is the payload's unless given.
Bytes Chunk(const Bytes& payload, std::uint16_t id = 0xF100, std::int64_t length = -1) {
  Bytes bytes;
  Put16(bytes, id);
  // A negative length asks for the payload's own size. The parameter has 64 bits so that a false
  // length such as 0xFFFFFFF0 stays positive and is written as given.
  Put32(bytes, static_cast<std::uint32_t>(length < 0 ? static_cast<std::int64_t>(payload.size()) : length));
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

// Two bindings (given out of order), volumes 30 and 40, four names, 1024x768 format 6,
// full screen, flag set.
Bytes FullPayload() {
  Bytes p;
  Put32(p, 2);
  Put32(p, 2), Put32(p, 57);
  Put32(p, 0), Put32(p, 30);
  Put32(p, 30), Put32(p, 40);
  PutText(p, "KInput.dll"), PutText(p, "Sound.dll"), PutText(p, ""), PutText(p, "Vellor.dll");
  Put32(p, 1024), Put32(p, 768), Put32(p, 6), Put32(p, 1), Put32(p, 1);
  return p;
}

bool Load(Korvo::Settings& settings, const Bytes& bytes) {
  Qor::MemoryStream stream;
  stream.OpenMemory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 1);
  return settings.LoadSettings(&stream, "test.cfg");
}

// The bytes are copied out because the buffer ends with this function. A failed save is recorded
// as a test failure but does not stop the caller.
Bytes Save(const Korvo::Settings& settings) {
  Qor::ByteBuffer buffer;
  Qor::MemoryStream stream;
  stream.OpenBuffer(buffer, 2);
  EXPECT_TRUE(settings.SaveSettings(&stream));
  return Bytes(buffer.Data(), buffer.Data() + buffer.Size());
}

void ExpectDefaults(const Korvo::Settings& s) {
  EXPECT_TRUE(s.bindings.empty());
  EXPECT_EQ(s.effectVolume, 100);
  EXPECT_EQ(s.musicVolume, 80);
  EXPECT_EQ(s.inputPlugin, "");
  EXPECT_EQ(s.rendererPlugin, "");
  EXPECT_EQ(s.displayMode.width, 0);
  EXPECT_FALSE(s.displayMode.fullscreen);
  EXPECT_FALSE(s.flag);
}

TEST(Settings, ReadsEveryFieldAndWritesTheSameBytesBack) {
  Korvo::Settings settings;
  const Bytes file = Chunk(FullPayload());
  ASSERT_TRUE(Load(settings, file));
  EXPECT_EQ(settings.bindings, (std::map<int, int>{{0, 30}, {2, 57}}));
  EXPECT_EQ(settings.GetBinding(2), 57);
  // Action 1 has no binding in the file and reads as 0.
  EXPECT_EQ(settings.GetBinding(1), 0);
  EXPECT_EQ(settings.effectVolume, 30);
  EXPECT_EQ(settings.musicVolume, 40);
  EXPECT_EQ(settings.inputPlugin, "KInput.dll");
  EXPECT_EQ(settings.soundPlugin, "Sound.dll");
  EXPECT_EQ(settings.musicPlugin, "");
  EXPECT_EQ(settings.rendererPlugin, "Vellor.dll");
  EXPECT_EQ(settings.displayMode.width, 1024);
  EXPECT_EQ(settings.displayMode.height, 768);
  EXPECT_EQ(settings.displayMode.format, Qor::Graphic::ImageFormat::X8R8G8B8);
  EXPECT_TRUE(settings.displayMode.fullscreen);
  EXPECT_TRUE(settings.flag);

  // Written in ascending action order, so the saved file differs from the input only there.
  Korvo::Settings again;
  ASSERT_TRUE(Load(again, Save(settings)));
  EXPECT_EQ(Save(again), Save(settings));
  EXPECT_EQ(again.bindings, settings.bindings);
  EXPECT_EQ(again.rendererPlugin, "Vellor.dll");
}

TEST(Settings, WithoutBindingsTheEffectVolumeFollowsAtOffsetTen) {
  Korvo::Settings settings;
  settings.effectVolume = 55;
  const Bytes bytes = Save(settings);
  // Guards the indexing below: the effect volume takes bytes 10 to 13, after 6 header bytes and
  // the 4 of the binding count.
  ASSERT_GE(bytes.size(), 14u);
  EXPECT_EQ(bytes[0], 0x00);
  EXPECT_EQ(bytes[1], 0xF1);
  EXPECT_EQ(bytes[6], 0);
  EXPECT_EQ(bytes[10], 55);
  // Header 6, binding count 4, two volumes 8, the lengths of four empty names 16 and the last five
  // values 20, together 54 bytes.
  EXPECT_EQ(bytes.size(), 6u + 4 + 8 + 16 + 20);
}

TEST(Settings, OnlyTheValueOneSwitchesFullScreenAndTheFlagOn) {
  Bytes p;
  Put32(p, 0), Put32(p, 100), Put32(p, 80);
  for (int i = 0; i < 4; ++i) PutText(p, "");
  // Full screen is 2 and the flag 0x101. The low byte of 0x101 is 1, so a reader that looked at
  // one byte would wrongly switch the flag on.
  Put32(p, 640), Put32(p, 480), Put32(p, 4), Put32(p, 2), Put32(p, 0x101);
  Korvo::Settings settings;
  ASSERT_TRUE(Load(settings, Chunk(p)));
  EXPECT_FALSE(settings.displayMode.fullscreen);
  EXPECT_FALSE(settings.flag);
}

// The chunk length matches the short payload, which sets this apart from the truncated file below:
// the load succeeds, and missing values become 0 instead of keeping defaults such as the music
// volume of 80.
TEST(Settings, AShortPayloadReadsTheMissingValuesAsZero) {
  Bytes p;
  Put32(p, 1), Put32(p, 0), Put32(p, 45);
  Put32(p, 70);  // effect volume; the rest is missing
  // One byte of four counts as missing altogether, so the music volume is 0 and not 9.
  p.push_back(9);  // a cut music volume
  Korvo::Settings settings;
  ASSERT_TRUE(Load(settings, Chunk(p)));
  EXPECT_EQ(settings.GetBinding(0), 45);
  EXPECT_EQ(settings.effectVolume, 70);
  EXPECT_EQ(settings.musicVolume, 0);
  EXPECT_EQ(settings.inputPlugin, "");
  EXPECT_EQ(settings.displayMode.height, 0);
}

struct BadFile {
  const char* what;
  Bytes bytes;
};

class SettingsBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(SettingsBadFile, GivesTheDefaultsAndALogLineNamingTheFile) {
  Korvo::Settings settings;
  // Values unlike the defaults go in first, so the test shows that a failed load resets the object
  // and does not just leave it alone.
  settings.bindings[7] = 8;
  settings.musicVolume = 3;
  LogCapture log;
  EXPECT_FALSE(Load(settings, GetParam().bytes));
  ExpectDefaults(settings);
  EXPECT_TRUE(log.Mentions({"test.cfg"}));
}

// Claims 4294967295 bindings but holds one pair. Such a count is refused, where a payload that
// merely ends early is accepted.
Bytes HugeCount() {
  Bytes p;
  Put32(p, 0xFFFFFFFFu);
  Put32(p, 1), Put32(p, 2);
  return Chunk(p);
}

// The count and volumes are well formed, so reading gets as far as the first name, which claims
// 2147483632 characters and has two.
Bytes HugeName() {
  Bytes p;
  Put32(p, 0), Put32(p, 100), Put32(p, 80);
  Put32(p, 0x7FFFFFF0u);
  p.insert(p.end(), {'a', 'b'});
  return Chunk(p);
}

// The header still promises 93 payload bytes, but 88 follow it.
Bytes Truncated() {
  Bytes file = Chunk(FullPayload());
  file.resize(file.size() - 5);
  return file;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsBadFile,
    ::testing::Values(BadFile{"empty", {}}, BadFile{"cut header", {0x00, 0xF1, 0x10}},
                      BadFile{"wrong id", Chunk(FullPayload(), 0xF101)}, BadFile{"truncated", Truncated()},
                      BadFile{"length beyond the file", Chunk(FullPayload(), 0xF100, 0xFFFFFFF0)},
                      BadFile{"huge binding count", HugeCount()}, BadFile{"huge name length", HugeName()}),
    [](const ::testing::TestParamInfo<BadFile>& info) {
      std::string name = info.param.what;
      // GoogleTest accepts no spaces in parameter names, so "cut header" becomes "cut_header".
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's, so tests of this fixture that run at the same time
    // do not share files.
    folder = std::filesystem::temp_directory_path() /
             ("korvo-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Removes what a run that ended before TearDown may have left.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    path = (folder / "korvo.cfg").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder;
  std::string path;
};

TEST_F(SettingsFile, SavedFileLoadsBack) {
  Korvo::Settings settings;
  settings.bindings = {{0, 2}, {1, 3}, {2, 4}};
  settings.rendererPlugin = "Vellor.dll";
  ASSERT_TRUE(settings.SaveFile(path));
  // A successful save leaves no temporary file beside the real one.
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  Korvo::Settings loaded;
  ASSERT_TRUE(loaded.LoadFile(path));
  EXPECT_EQ(loaded.bindings, settings.bindings);
  EXPECT_EQ(loaded.rendererPlugin, "Vellor.dll");
}

TEST_F(SettingsFile, AFailedWriteKeepsTheEarlierFile) {
  Korvo::Settings good;
  good.musicVolume = 12;
  ASSERT_TRUE(good.SaveFile(path));
  // The temporary name is taken by a folder, so the new file cannot be written.
  std::filesystem::create_directories(path + ".tmp");
  // The volumes 12 and 99 tell the two saves apart when the file is read back.
  Korvo::Settings other;
  other.musicVolume = 99;
  LogCapture log;
  EXPECT_FALSE(other.SaveFile(path));
  EXPECT_TRUE(log.Mentions({"korvo.cfg"}));
  Korvo::Settings loaded;
  ASSERT_TRUE(loaded.LoadFile(path));
  EXPECT_EQ(loaded.musicVolume, 12);
}

TEST_F(SettingsFile, AMissingFileGivesTheDefaults) {
  Korvo::Settings settings;
  // Differs from the default of 100, so the check below proves a reset even when there is no file
  // to read.
  settings.effectVolume = 1;
  EXPECT_FALSE(settings.LoadFile(path));
  ExpectDefaults(settings);
}

}  // namespace
