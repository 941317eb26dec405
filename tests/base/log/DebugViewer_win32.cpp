// Log lines as a real viewer window receives them.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log/DebugLog.h"
#include "base/log/DebugService.h"

namespace {

// One message as it arrived. The bytes include the newline and zero byte, and cbData is the size
// the sender stated.
struct Received {
  std::string bytes;
  DWORD cbData;
};

// Static because the window procedure is a free callback that has no access to the fixture.
std::vector<Received>& received() {
  static std::vector<Received> messages;
  return messages;
}

LRESULT CALLBACK ViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // The data of WM_COPYDATA is valid only while the message is being handled, so it is copied.
    // Taking cbData as the length keeps the zero byte.
    received().push_back({std::string(static_cast<const char*>(copy->lpData), copy->cbData), copy->cbData});
    // TRUE tells the sender that the message was processed.
    return TRUE;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// A top-level window with the viewer's title, alive while a test runs.
class DebugViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    received().clear();
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ViewerProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "VQTestViewer";
    // The class stays registered after the first test, so later calls fail. That does no harm: the
    // result is ignored and the existing class serves the next window.
    RegisterClassA(&windowClass);
    // Created without WS_VISIBLE, so no window shows up during the run.
    window_ = CreateWindowExA(0, "VQTestViewer", "Loomview V2", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                              windowClass.hInstance, nullptr);
    // A failure here skips the test body but not TearDown, which therefore checks the handle
    // before destroying it.
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    if (window_) DestroyWindow(window_);
    Qor::DebugLogSettings() = Qor::DebugLogSettingsRecord();
  }
  // The zero byte is added as a one-character string, since appending the literal "\0" would add
  // nothing.
  static std::string Sent(const std::string& text) { return text + '\n' + std::string(1, '\0'); }

  HWND window_ = nullptr;
};

TEST_F(DebugViewer, ReceivesEachLevelWithItsTerminator) {
  EXPECT_TRUE(Qor::DebugLogError("x"));
  EXPECT_TRUE(Qor::DebugLogWarning("w%d", 2));
  EXPECT_TRUE(Qor::DebugLogF("plain"));
  // No message loop runs in these tests, so each line must reach the window procedure before its
  // log call returns.
  ASSERT_EQ(received().size(), 3u);
  EXPECT_EQ(received()[0].bytes, Sent("[Error]x"));
  EXPECT_EQ(received()[0].cbData, 10u);
  EXPECT_EQ(received()[1].bytes, Sent("[Warning]w2"));
  EXPECT_EQ(received()[1].cbData, 13u);
  EXPECT_EQ(received()[2].bytes, Sent("plain"));
}

TEST_F(DebugViewer, LongLinesArriveCutAndPrefixed) {
  Qor::DebugLogSettings().prefix = "VQ ";
  std::string huge(6000, 'm');
  EXPECT_TRUE(Qor::DebugLogError("%s", huge.c_str()));
  ASSERT_EQ(received().size(), 1u);
  EXPECT_EQ(received()[0].bytes, Sent("VQ [Error]" + std::string(4998, 'm')));
  // Prefix, level tag, cut text and then newline with zero byte: 5010 in all. The prefix does not
  // shorten the text.
  EXPECT_EQ(received()[0].cbData, 3u + 7u + 4998u + 2u);
}

TEST_F(DebugViewer, ChannelTextKeepsItsPercentSigns) {
  Qor::DebugService logger;
  logger.SetOutput("Net", true);
  logger.Log("Net", "%d");
  ASSERT_EQ(received().size(), 1u);
  EXPECT_EQ(received()[0].bytes, Sent("%d"));
}

TEST_F(DebugViewer, WithoutTheWindowLinesAreDropped) {
  DestroyWindow(window_);
  // Cleared so that TearDown does not destroy the window a second time.
  window_ = nullptr;
  EXPECT_FALSE(Qor::DebugLogError("x"));
  EXPECT_FALSE(Qor::DebugLogWarning("x"));
  EXPECT_FALSE(Qor::DebugLogF("x"));
  EXPECT_FALSE(Qor::SendToDebugViewer("x"));
  EXPECT_TRUE(received().empty());
}

}  // namespace
