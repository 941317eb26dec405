// With the real renderer: a dialog holding one of each control draws into a window.
// Pixels are read back from the renderer's own screenshot: the caption bar, the
// dialog's face, a button's face, the check box's box and its mark.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gui/components/Label.h"
#include "gui/components/ProgressBar.h"
#include "gui/controls/Button.h"
#include "gui/controls/CheckBox.h"
#include "gui/controls/ComboBox.h"
#include "gui/controls/ControlSupport.h"
#include "gui/controls/Dialog.h"
#include "gui/controls/Edit.h"
#include "gui/controls/ListBox.h"
#include "gui/controls/ListControl.h"
#include "gui/controls/ScrollBar.h"
#include "gui/controls/Slider.h"
#include "gui/controls/TreeControl.h"
#include "gui/core/GUIComponent.h"
#include "tests/gui/support/VellorGuiRig.h"

namespace {

// Builds one dialog with its controls, draws it twice, with the check box set and then cleared,
// and compares single pixels with the colours below. Sample points are worked out from each
// control's screen and client rectangles, so they follow the edges and the caption bar. Moving or
// resizing a control can put another one under a sample point.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Each surface under test has its own colour, so a pixel tells which one was drawn there. The top
// byte is opaque alpha; screenshot pixels come without it, hence the mask: 0xFF90A070 is compared
// as 0x90A070.
constexpr std::uint32_t kClear = 0xFF2080C0;
constexpr std::uint32_t kCaption = 0xFF3040A0;
constexpr std::uint32_t kFace = 0xFF90A070;
constexpr std::uint32_t kButtonFace = 0xFFC06030;
constexpr std::uint32_t kBox = 0xFFF0F0E0;
constexpr std::uint32_t kMark = 0xFF000000;

// Size and place through the component, whatever the control names its own position.
template <class T>
T* Placed(T* control, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  // The base pointer matters: a slider's or progress bar's own SetPosition sets its value and
  // hides the one that takes a place.
  GUI::Component* c = control;
  c->SetSize(width, height);
  c->SetPosition(x, y);
  return control;
}

TEST(ControlsDialog, ADialogWithEveryControlDrawsThroughTheRenderer) {
  VellorGuiRig rig(kWidth, kHeight);
  ASSERT_NE(rig.Root(), nullptr) << "Vellor.dll could not be loaded or could not make its device";
  GUIComponentDisplayer& root = *rig.Root();
  {

    auto* dialog = new GUI::GUIDialog("Controls");
    root.Add(dialog);
    dialog->ModifyStyle(GUI::DialogCaptionBar, 0);
    dialog->SetSize(300, 220);
    dialog->SetPosition(10, 10);
    dialog->SetColour(GUI::ColourActiveCaption, kCaption);
    // Both ends of the gradient get the same colour, so the bar is flat and one pixel can be
    // compared exactly.
    dialog->SetColour(GUI::ColourGradientActiveCaption, kCaption);
    dialog->SetColour(GUI::ColourButtonFace, kFace);

    auto* button = Placed(new GUI::GUIButton(), 10, 10, 60, 24);
    button->SetCaption("OK");
    button->SetColour(GUI::ColourButtonFace, kButtonFace);
    dialog->Add(button);

    auto* check = Placed(new GUI::GUICheckBox(), 80, 10, 80, 20);
    check->SetColour(GUI::ColourButtonFace, kFace);
    check->SetColour(GUI::ColourWindow, kBox);
    check->SetColour(GUI::ColourWindowText, kMark);
    check->SetCheck(true);
    dialog->Add(check);

    auto* radio = Placed(new GUI::GUIRadioButton(), 170, 10, 80, 20);
    radio->SetCheck(true);
    dialog->Add(radio);

    auto* slider = Placed(new GUI::GUISlider(0, 0, 100, 16, GUI::SliderHorizontal), 10, 44, 100, 16);
    slider->SetRange(50, 10);
    // This is the slider's value, not its place, which Placed has already set.
    slider->SetPosition(20);
    dialog->Add(slider);

    auto* bar = Placed(new GUI::GUIScrollBar(), 260, 10, 16, 100);
    bar->SetRange(0, 40, 10);
    dialog->Add(bar);

    auto* edit = Placed(new GUI::GUIEdit(), 120, 40, 120, 22);
    dialog->Add(edit);

    auto* list = new GUI::GUIListBox();
    dialog->Add(list);
    Placed(list, 10, 70, 80, 50);
    list->AddItem("one", 1);
    list->AddItem("two", 2);

    auto* combo = new GUI::GUIComboBox();
    dialog->Add(combo);
    Placed(combo, 100, 70, 100, 22);
    combo->AddItem("first", 1);
    combo->AddItem("second", 2);

    auto* label = Placed(new GUI::GUILabel("Label"), 100, 100, 80, 16);
    dialog->Add(label);

    auto* progress = Placed(new GUI::GUIProgressBar(), 190, 100, 60, 12);
    progress->SetMaximum(100);
    progress->SetPosition(40u);
    dialog->Add(progress);

    auto* table = new GUI::GUIListControl();
    dialog->Add(table);
    Placed(table, 10, 126, 130, 60);
    table->AddColumn("Name", 60, 0);
    for (int i = 0; i < 8; ++i) table->AddRow("row" + std::to_string(i), i);

    auto* tree = new GUI::GUITreeCtrl();
    dialog->Add(tree);
    Placed(tree, 150, 126, 120, 60);
    GUI::TreeItem* parent = tree->AddItem("parent", 1);
    tree->InsertItem(parent, "child", 2);

    const Screenshot shot = rig.Draw(dialog, "gui-controls-dialog.tga", kClear);
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);

    Qor::Rect bar_;
    // The rectangle is relative to the dialog, so the dialog's screen position is added before
    // sampling.
    ASSERT_TRUE(dialog->GetCaptionRect(&bar_));
    Qor::Rect d;
    dialog->ScreenRect(&d);
    // Near the caption bar's left end, away from the centred caption.
    EXPECT_EQ(shot.At(d.left + bar_.left + 4, d.top + (bar_.top + bar_.bottom) / 2), kCaption & 0xFFFFFF)
        << "caption bar";
    // The dialog's face right of the tree, below the scroll bar.
    const std::int32_t cx = d.left + dialog->ClientRect().left;
    const std::int32_t cy = d.top + dialog->ClientRect().top;
    // In client coordinates the tree ends at x 270 and y 186, and the scroll bar at x 276 and y
    // 110. The point (285, 192) is therefore clear of both.
    EXPECT_EQ(shot.At(cx + 285, cy + 192), kFace & 0xFFFFFF) << "dialog face";
    // The dialog starts at y 10 and spans x 10 to 310, so this point lies just above it and shows
    // the clear colour.
    EXPECT_EQ(shot.At(160, 5), kClear & 0xFFFFFF) << "above the dialog";

    Qor::Rect b;
    button->ScreenRect(&b);
    // Eight pixels in is past the button's edge and still left of the short caption.
    EXPECT_EQ(shot.At(b.left + 8, (b.top + b.bottom) / 2), kButtonFace & 0xFFFFFF) << "button face";

    // The check box's box: 16 square, 2 in from the box's top left.
    Qor::Rect c;
    check->ScreenRect(&c);
    const Qor::Rect& cc = check->ClientRect();
    const std::int32_t boxX = c.left + cc.left + 2;
    const std::int32_t boxY = c.top + cc.top + 2;
    // On row 7 the two diagonals of a 16 wide box cross columns 7 and 8, so column 3 misses the
    // mark.
    EXPECT_EQ(shot.At(boxX + 3, boxY + 7), kBox & 0xFFFFFF) << "inside the box, off the mark";
    int marked = 0;
    // Walks both diagonals over ten rows, leaving out the rows next to the border. Column k and
    // column 15 - k never meet, so no pixel is counted twice.
    for (int k = 3; k < 13; ++k) {
      if (shot.At(boxX + k, boxY + k) == (kMark & 0xFFFFFF)) ++marked;
      if (shot.At(boxX + 15 - k, boxY + k) == (kMark & 0xFFFFFF)) ++marked;
    }
    // Half of the 20 samples is enough, which leaves room for lines that fall a pixel beside the
    // exact diagonal.
    EXPECT_GE(marked, 10) << "the mark across the box";
    // Unchecked, the box's middle is plain.
    check->SetCheck(false);
    // The first screenshot is fixed, so the cleared state needs a drawing of its own.
    const Screenshot plain = rig.Draw(dialog, "gui-controls-dialog-plain.tga", kClear);
    ASSERT_EQ(plain.width, kWidth);
    // Stricter than the count above: each of the ten pixels must be the box colour, so even a
    // small rest of the mark fails.
    for (int k = 3; k < 13; ++k)
      EXPECT_EQ(plain.At(boxX + k, boxY + k), kBox & 0xFFFFFF) << "unchecked box at " << k;
  }
}

}  // namespace
