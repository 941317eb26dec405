// Log lines as the viewer receives them, captured through the host's viewer sink.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/io/WinUtil.h"
#include "base/log/DebugLog.h"
#include "base/log/DebugService.h"
#include "base/os/OS.h"
#include "base/text/StringUtil.h"
#include "base/text/Utf.h"

namespace {

// Receives every message sent to the viewer while a test runs, bytes and size as sent.
class ViewerLines : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list is static and outlives each test, so lines of the previous test must be dropped
    // here.
    received().clear();
    Qor::OS::SetViewerSink(&Receive);
  }
  void TearDown() override {
    Qor::OS::SetViewerSink(nullptr);
    // The settings are global. Putting back a default record keeps a prefix or level mask set by
    // one test out of the next.
    Qor::DebugLogSettings() = Qor::DebugLogSettingsRecord();
  }
  // The sink is a plain function without an object, so the lines it stores have to live in static
  // storage rather than in the fixture.
  static std::vector<std::string>& received() {
    static std::vector<std::string> lines;
    return lines;
  }
  static bool Receive(const char* data, std::size_t bytes) {
    // Built from pointer and size, so the zero byte at the end of a message is kept and can be
    // compared.
    received().emplace_back(data, bytes);
    return true;
  }
};

TEST_F(ViewerLines, EachLevelSendsItsPrefixAndATerminatedLine) {
  EXPECT_TRUE(Qor::DebugLogError("x"));
  EXPECT_TRUE(Qor::DebugLogWarning("w%d", 2));
  EXPECT_TRUE(Qor::DebugLogF("plain %s", "text"));
  // The explicit lengths are needed because a string made from a bare literal would stop at the
  // \0. For the first line that is 7 for "[Error]", 1 for the text, then newline and zero byte:
  // 10.
  EXPECT_EQ(received(), (std::vector<std::string>{std::string("[Error]x\n\0", 10),
                                                  std::string("[Warning]w2\n\0", 13),
                                                  std::string("plain text\n\0", 12)}));
}

TEST_F(ViewerLines, PrefixAndLevelMaskApply) {
  Qor::DebugLogSettings().prefix = "VQ: ";
  // This function applies the prefix but adds no newline: 4 + 3 characters and the zero byte make
  // 8.
  EXPECT_TRUE(Qor::SendToDebugViewer("raw"));
  Qor::DebugLogSettings().levelMask = Qor::LogLevelError;
  EXPECT_FALSE(Qor::DebugLogWarning("off"));
  EXPECT_FALSE(Qor::DebugLogF("off"));
  EXPECT_TRUE(Qor::DebugLogError("on"));
  // The prefix stands before the level tag, and the two masked calls leave no trace between the
  // lines.
  EXPECT_EQ(received(), (std::vector<std::string>{std::string("VQ: raw\0", 8), std::string("VQ: [Error]on\n\0", 15)}));
}

TEST_F(ViewerLines, LongMessagesArriveCut) {
  // Longer than both limits: the error text is cut to 4998 characters and the plain text to 24999.
  // The level tag, newline and zero byte come on top, so the line still ends properly after a cut.
  std::string huge(30000, 'm');
  EXPECT_TRUE(Qor::DebugLogError("%s", huge.c_str()));
  EXPECT_TRUE(Qor::DebugLogF("%s", huge.c_str()));
  ASSERT_EQ(received().size(), 2u);
  EXPECT_EQ(received()[0], "[Error]" + std::string(4998, 'm') + '\n' + '\0');
  EXPECT_EQ(received()[1], std::string(24999, 'm') + '\n' + '\0');
}

// A report that every frame would repeat reaches the viewer once per distinct line, at
// its level, until the record is forgotten; the plain functions always send.
TEST_F(ViewerLines, OnceOnlyLinesAreSentOncePerTextUntilForgotten) {
  // The record of sent lines outlasts a test and is not reset by the fixture, so it is emptied
  // here first.
  Qor::ForgetRepeatedLines();
  for (int frame = 0; frame < 3; ++frame) {
    // The finished text decides, not the format: City and Ground share a format string, yet both
    // arrive. The first frame sends five lines and the next two frames only the plain one, seven
    // in all.
    Qor::DebugLogFOnce("Section (%s) not found", "City");
    Qor::DebugLogFOnce("Section (%s) not found", "Ground");
    Qor::DebugLogErrorOnce("Font %s cannot be decoded", "GUI");
    Qor::DebugLogWarningOnce("Sound %s not found", "Boom");
    Qor::DebugLogF("every frame");
  }
  EXPECT_EQ(received(), (std::vector<std::string>{
                            std::string("Section (City) not found\n\0", 26),
                            std::string("Section (Ground) not found\n\0", 28),
                            std::string("[Error]Font GUI cannot be decoded\n\0", 35),
                            std::string("[Warning]Sound Boom not found\n\0", 31),
                            std::string("every frame\n\0", 13),
                            std::string("every frame\n\0", 13),
                            std::string("every frame\n\0", 13),
                        }));
  // Empties only the captured list. The log still remembers the lines, which the DebugLogFOnce
  // call below relies on to be refused.
  received().clear();
  // The same text at another level is another line.
  EXPECT_TRUE(Qor::DebugLogErrorOnce("Section (City) not found"));
  EXPECT_FALSE(Qor::DebugLogFOnce("Section (City) not found"));
  Qor::ForgetRepeatedLines();
  EXPECT_TRUE(Qor::DebugLogFOnce("Section (City) not found"));
  // One line from the error level and one sent again after the record was forgotten; the refused
  // call in between added none.
  EXPECT_EQ(received().size(), 2u);
  // A line switched off by the level mask is not recorded as sent.
  Qor::ForgetRepeatedLines();
  Qor::DebugLogSettings().levelMask = 0;
  EXPECT_FALSE(Qor::DebugLogFOnce("masked"));
  Qor::DebugLogSettings().levelMask = 8;
  EXPECT_TRUE(Qor::DebugLogFOnce("masked"));
}

TEST(DebugLogWithoutViewer, EveryFunctionReportsFalse) {
  // This test runs without the fixture, so it removes the sink itself.
  Qor::OS::SetViewerSink(nullptr);
  EXPECT_FALSE(Qor::SendToDebugViewer("x"));
  EXPECT_FALSE(Qor::DebugLogF("x"));
  EXPECT_FALSE(Qor::DebugLogError("x"));
  EXPECT_FALSE(Qor::DebugLogWarning("x"));
}

TEST_F(ViewerLines, ChannelTextIsSentAsIs) {
  Qor::DebugService logger;
  logger.SetOutput("Net", true);
  // Log sends its text without formatting, so "%d" arrives literally, while LogF expands its
  // format. The channel "net" differs from "Net" by case alone and stays silent.
  logger.Log("Net", "100% %d done");
  logger.LogF("Net", "%d%%", 5);
  logger.Log("net", "other channel");
  logger.SetOutput("Net", false);
  logger.Log("Net", "switched off");
  logger.LogF("Net", "switched off");
  EXPECT_EQ(received(), (std::vector<std::string>{std::string("100% %d done\n\0", 14), std::string("5%\n\0", 4)}));
}

TEST_F(ViewerLines, SubStrCheckedNamesWhatIsOutOfRange) {
  // An offset equal to the length is already out of range, even with a count of 0. The call on "a"
  // further down meets the same limit at offset 1.
  Qor::SubStrChecked("abc", 3, 0);
  Qor::SubStrChecked("abc", 0, 1000000);
  Qor::SubStrChecked("abc", 2, 5);
  Qor::SubStrChecked("abc", 0, 3);
  Qor::SubStrFromSecond("a");
  // The texts are single-byte encoded, with \xE4 and \xFC for the umlauts. The literal is split
  // after \xFC because the letters b and e that follow are hex digits and would be read as part of
  // the escape.
  EXPECT_EQ(received(), (std::vector<std::string>{
                            std::string("SubStr Offset zu gross!\n\0", 25),
                            std::string("L\xE4nge zu gross\n\0", 16),
                            std::string("L\xE4nge \xFC" "ber den Originalstring raus!\n\0", 37),
                            std::string("L\xE4nge \xFC" "ber den Originalstring raus!\n\0", 37),
                            std::string("SubStr Offset zu gross!\n\0", 25),
                        }));
}

TEST_F(ViewerLines, CreateSubDirNamesTheFolderItCannotCreate) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / "vq_debuglog_subdir";
  fs::remove_all(root);
  fs::create_directories(root);
  // A plain file where a parent folder is needed makes the creation fail on any system.
  std::ofstream((root / "file").string()) << "x";
  std::string blocked = (root / "file" / "sub").string();
  EXPECT_FALSE(Qor::Win::Util::CreateSubDir(blocked, "\\/"));
  // Cleaned up before the ASSERT below, which would leave the test early and the folder behind.
  fs::remove_all(root);
  ASSERT_EQ(received().size(), 1u);
  std::string shown = Qor::Utf16ToUtf8(Qor::Win::Util::ToLongPath(blocked));
  // rfind with position 0 matches only at the start of the line. What comes after the opening
  // bracket is left uncompared.
  EXPECT_EQ(received()[0].rfind("[Error]Win::Util::CreateSubDir  Failed to create directory " + shown + " (", 0), 0u)
      << received()[0];
}

}  // namespace
