// The system clipboard round trip: a text put is the text got, also through the edit
// field's cut and paste keys.

#include <gtest/gtest.h>

#include "gui/controls/Clipboard.h"
#include "gui/controls/Edit.h"
#include "tests/gui/RootFixture.h"

namespace {

TEST(ClipboardTest, TextGoesThroughTheSystemClipboard) {
  ASSERT_TRUE(GUI::PutClipboardText("round trip \xE4"));
  std::string text;
  ASSERT_TRUE(GUI::GetClipboardText(&text));
  EXPECT_EQ(text, "round trip \xE4");
}

class EditClipboardTest : public GUITest::RootTest {};

TEST_F(EditClipboardTest, CutAndPasteUseTheSystemClipboard) {
  auto* edit = new GUI::GUIEdit(0, 0, 200, 0, 0, 0);
  root->Add(edit);
  edit->SetCaption("hello");
  edit->SetSelection(GUI::TextPoint{-1, -1}, GUI::TextPoint{-1, -1});
  GUI::ComponentEvent key;
  key.type = GUI::EventKeyDown;
  key.param = 0x1;  // Ctrl
  key.key = 45;     // X
  edit->HandleEvent(&key);
  EXPECT_EQ(edit->Text(), "");
  std::string text;
  ASSERT_TRUE(GUI::GetClipboardText(&text));
  EXPECT_EQ(text, "hello");
  key.key = 47;  // V
  edit->HandleEvent(&key);
  edit->HandleEvent(&key);
  EXPECT_EQ(edit->Text(), "hellohello");
}

}  // namespace
