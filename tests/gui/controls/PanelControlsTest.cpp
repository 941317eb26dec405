// Dialogs, hot tips and pull-ins: moving and clamping, arming and showing after the
// delay, detaching, fitting to text, sliding in and out.

#include <gtest/gtest.h>

#include <memory>

#include "base/data/XMLElement.h"
#include "gui/controls/Button.h"
#include "gui/controls/Dialog.h"
#include "gui/controls/Hottip.h"
#include "gui/controls/PullIn.h"
#include "tests/gui/controls/ControlTestSupport.h"

namespace {

// --- dialogs ---

class DialogTest : public GUITest::ControlTest {
 protected:
  // Passing ~0u as the second argument clears the old style bits, so the dialog has exactly the
  // given style and no defaults. The root owns the dialog after Add.
  GUI::GUIDialog* AddDialog(std::uint32_t style) {
    auto* dialog = new GUI::GUIDialog("Title");
    dialog->SetSize(200, 150);
    dialog->SetPosition(100, 100);
    dialog->ModifyStyle(style, ~0u);
    root->Add(dialog);
    return dialog;
  }
  // Grabs the caption bar at (dx, dy) from the dialog's corner and drags by (mx, my).
  void Drag(GUI::GUIDialog* dialog, std::int32_t mx, std::int32_t my) {
    // The grip at (50, 10) lies inside the caption bar, which covers x 2 to 198 and y 2 to 22 of
    // the dialog.
    const std::int32_t x = dialog->X() + 50;
    const std::int32_t y = dialog->Y() + 10;
    // The mouse arrives without a button, then presses on the same spot, so the drag distance is
    // exactly (mx, my). The last call has no button and ends the drag; without it the next case
    // would start with the button held.
    MouseAt(x, y);
    MouseAt(x, y, GUI::kLeftButton);
    MouseAt(x + mx, y + my, GUI::kLeftButton);
    MouseAt(x + mx, y + my);
  }
};

TEST_F(DialogTest, CaptionBarMovesTheClientAreaAndMakesItMovable) {
  GUI::GUIDialog* dialog = AddDialog(GUI::DialogCaptionBar);
  EXPECT_TRUE(dialog->HasFlag(GUI::FlagMovable));
  EXPECT_TRUE(dialog->HasFlag(GUI::FlagNoFocusOnClick));
  EXPECT_EQ(22, dialog->ClientRect().top);  // raised frame 2 + caption 20
  Qor::Rect bar;
  EXPECT_TRUE(dialog->GetCaptionRect(&bar));
  EXPECT_EQ((Qor::Rect{2, 2, 198, 22}), bar);
  // With the first argument 0 nothing is added and the caption bit is removed. The frame stays, so
  // the client area moves up from 22 to 2, not to 0.
  dialog->ModifyStyle(0, GUI::DialogCaptionBar);
  EXPECT_FALSE(dialog->HasFlag(GUI::FlagMovable));
  EXPECT_FALSE(dialog->GetCaptionRect(&bar));
  EXPECT_EQ(2, dialog->ClientRect().top);
}

TEST_F(DialogTest, DraggingByTheCaptionAndClamping) {
  struct Case {
    const char* name;
    std::uint32_t style;
    std::int32_t mx;
    std::int32_t my;
    Qor::Point at;
  };
  // Dialogs start at (100, 100), so an unclamped drag by (-300, -300) ends at (-200, -200). Kept
  // whole inside the 800 x 600 root, the limits are 800 - 200 = 600 and 600 - 150 = 450. With just
  // the caption kept inside, y may go down to 600 - 22 = 578, frame and bar still showing.
  const Case cases[] = {
      {"free", GUI::DialogCaptionBar, 30, 40, {130, 140}},
      {"free past the edge", GUI::DialogCaptionBar, -300, -300, {-200, -200}},
      {"whole inside, left top", GUI::DialogCaptionBar | GUI::DialogKeepInside, -300, -300, {0, 0}},
      {"whole inside, right bottom", GUI::DialogCaptionBar | GUI::DialogKeepInside, 900, 900, {600, 450}},
      {"caption inside, bottom", GUI::DialogCaptionBar | GUI::DialogKeepCaptionInside, 900, 900, {600, 578}},
  };
  for (const Case& c : cases) {
    GUI::GUIDialog* dialog = AddDialog(c.style);
    Drag(dialog, c.mx, c.my);
    EXPECT_EQ(c.at, (Qor::Point{dialog->X(), dialog->Y()})) << c.name;
    // Each dialog is gone before the next one is put on the same spot, so the next drag cannot
    // grab an old one.
    root->Delete(dialog);
    root->FlushDeleted();
  }
}

TEST_F(DialogTest, DrawsTheBarAsAGradientWithTheCaption) {
  GUITest::FakeFont font{10, 16};
  GUI::GUIDialog* dialog = AddDialog(GUI::DialogCaptionBar);
  dialog->SetFont(&font);
  // Three different colours let the expected strings tell which one was used where.
  dialog->SetColour(GUI::ColourActiveCaption, 0xFF000002);
  dialog->SetColour(GUI::ColourGradientActiveCaption, 0xFF000026);
  dialog->SetColour(GUI::ColourCaptionText, 0xFF000009);
  renderer.Clear();
  dialog->DisplayOnPage(root.get(), 0, 0);
  const std::vector<std::string> draws = renderer.Draws();
  // An assertion that stops the test here keeps draws[0] and draws[1] from being read out of
  // range.
  ASSERT_GE(draws.size(), 2u);
  // The bar is 200 - 2 * 2 = 196 wide. It starts at 2,2 although the dialog lies at (100, 100),
  // because the page offsets passed above are 0, 0.
  EXPECT_EQ("Quad 2,2,196,20 FF000002 FF000026,FF000002,FF000026", draws[0]);
  EXPECT_EQ("Text 75,4 'Title' FF000009", draws[1]);  // (196 - 50) / 2 + 2, (20 - 16) / 2 + 2
}

// --- hot tips ---

class HottipTest : public GUITest::ControlTest {
 protected:
  // The button with id 77 is in the panel before the tip that names this id is added, so the tip
  // has its target from the start. The panel takes over both pointers, and the fixture deletes
  // neither.
  void SetUp() override {
    ControlTest::SetUp();
    panel = AddSkinned(0, 0, 800, 600);
    target = new GUI::GUIButton(300, 300, 100, 20, 77);
    panel->Add(target);
    tip = new GUI::GUIHottip("Tip");
    tip->SetFont(&font);
    tip->SetTextAlignment(15);
    tip->SetAttachTo(77);
    panel->Add(tip);
  }
  // The delay runs on the seconds handed to Update and not on a real clock, so tests step time
  // exactly.
  void Tick(float seconds) { root->Update(seconds); }

  GUITest::FakeFont font{10, 16};
  GUITest::Skinned* panel = nullptr;
  GUI::GUIButton* target = nullptr;
  GUI::GUIHottip* tip = nullptr;
};

TEST_F(HottipTest, ShowsAfterTheDelayAboveItsTargetAndHidesWhenTheMouseLeaves) {
  ASSERT_EQ(target, tip->Target());
  EXPECT_FALSE(tip->IsVisible());
  EXPECT_EQ(34, tip->Width());  // 3 letters + 4
  EXPECT_EQ(20, tip->Height());
  MouseAt(310, 310);
  EXPECT_TRUE(tip->IsArmed());
  // After 0.3 s the tip must still be hidden and after 0.55 s in total it must show, which
  // brackets the delay without fixing its exact value.
  Tick(0.3f);
  EXPECT_FALSE(tip->IsVisible());
  Tick(0.25f);
  EXPECT_TRUE(tip->IsVisible());
  // On showing, the tip has moved from the panel to the root. Code that looks for it among the
  // panel's children will not find it then.
  EXPECT_EQ(static_cast<GUI::ComponentContainer*>(root.get()), tip->GetParent());
  EXPECT_EQ(333, tip->X());  // 300 + (100 - 34) / 2
  EXPECT_EQ(278, tip->Y());  // 300 - 20 - 2
  MouseAt(600, 100);
  EXPECT_FALSE(tip->IsVisible());
  EXPECT_FALSE(tip->IsArmed());
  // Hiding disarms the tip but keeps the attachment, so a later hover can arm it again.
  EXPECT_EQ(target, tip->Target());
}

TEST_F(HottipTest, KeptInsideTheRoot) {
  struct Case {
    Qor::Point target;
    Qor::Point tip;
  };
  // Each case starts from the usual place, x + 33 and y - 22. The first would give (-27, -22) and
  // is pushed to the margin of 10; the second would give x 813 and is held at 756; the third would
  // give y 568 and is held at 560, as the bottom margin is 20.
  const Case cases[] = {
      {{-60, 0}, {10, 10}},
      {{780, 300}, {756, 278}},  // 800 - 34 - 10
      {{300, 590}, {333, 560}},  // 600 - 20 - 20
  };
  for (const Case& c : cases) {
    target->SetPosition(c.target.x, c.target.y);
    // Calling Reposition directly checks the placing without hover or delay.
    tip->Reposition();
    EXPECT_EQ(c.tip, (Qor::Point{tip->X(), tip->Y()})) << c.target.x << "," << c.target.y;
  }
}

TEST_F(HottipTest, HiddenOrDisabledTargetHidesTheTip) {
  MouseAt(310, 310);
  Tick(0.6f);
  ASSERT_TRUE(tip->IsVisible());
  target->SetEnabled(false);
  // The result is checked after an update, so the tip may notice the disabled target there and not
  // in SetEnabled itself.
  Tick(0.01f);
  EXPECT_FALSE(tip->IsVisible());
  EXPECT_FALSE(tip->IsArmed());
}

TEST_F(HottipTest, DeletedTargetIsForgotten) {
  MouseAt(310, 310);
  panel->Delete(target);
  // The tip lets go of its target at Delete, before FlushDeleted runs, so no pointer to the button
  // is left when it is freed.
  EXPECT_EQ(nullptr, tip->Target());
  EXPECT_FALSE(tip->IsArmed());
  root->FlushDeleted();
  Tick(1.0f);
  EXPECT_FALSE(tip->IsVisible());
}

// A tip that goes first leaves its target's listeners: the target's outputs reach
// nothing that is gone.
TEST_F(HottipTest, DeletedOrDestroyedTipDetachesFromItsTarget) {
  // Counts are compared with a starting value because the button may have other listeners.
  const std::size_t before = target->Listeners().size();
  panel->Delete(tip);
  // The hover comes between Delete and FlushDeleted, when a tip still attached would be reached by
  // the button's outputs.
  MouseAt(310, 310);
  EXPECT_EQ(before - 1, target->Listeners().size());
  root->FlushDeleted();
  auto* second = new GUI::GUIHottip("Again");
  second->SetAttachTo(77);
  panel->Add(second);
  ASSERT_EQ(target, second->Target());
  // Remove detaches the tip without destroying it: the same object is added again below and finds
  // its target anew.
  panel->Remove(second);
  EXPECT_EQ(nullptr, second->Target());
  panel->Add(second);
  const std::size_t attached = target->Listeners().size();
  // Here the destructor alone has to take the tip off the button's listeners, with no Delete or
  // Remove before it.
  delete second;
  EXPECT_EQ(attached - 1, target->Listeners().size());
  // Leaving and entering the button makes it send its outputs again; a stale listener would be
  // called after its memory was freed.
  MouseAt(600, 100);
  MouseAt(310, 310);
}

TEST_F(HottipTest, UnknownTargetNeverShows) {
  auto* lost = new GUI::GUIHottip("Lost");
  lost->SetAttachTo(12345);
  panel->Add(lost);
  EXPECT_EQ(nullptr, lost->Target());
  MouseAt(310, 310);
  Tick(1.0f);
  EXPECT_FALSE(lost->IsVisible());
}

TEST_F(HottipTest, SeveralLinesFitTheWidestLine) {
  tip->SetTextAlignment(16);
  // The literal holds a backslash and an n, not a newline character, and the tip must turn the
  // pair into a line break. Two lines give a height of 2 + 2 * 18 = 38.
  tip->SetCaption("short\\nlonger");
  EXPECT_EQ(64, tip->Width());               // "longer" 60 + 4
  EXPECT_EQ(2 + 2 * (16 + 2), tip->Height());
}

TEST_F(HottipTest, DescriptionNamesTheTarget) {
  Qor::Strings::XMLElement e;
  e.SetAttribute("AttachTo", "77");
  e.SetAttribute("Caption", "From XML");
  GUI::GUIHottip described;
  described.ParseXML(&e, nullptr);
  EXPECT_EQ(77, described.AttachTo());
  Qor::Strings::XMLElement none;
  // An element without AttachTo sets the id back to 0; the 77 from the first parse is not kept.
  described.ParseXML(&none, nullptr);
  EXPECT_EQ(0, described.AttachTo());
}

TEST_F(HottipTest, NeverUnderTheMouse) {
  MouseAt(310, 310);
  Tick(0.6f);
  ASSERT_TRUE(tip->IsVisible());
  EXPECT_FALSE(tip->IsInside(Qor::Point{1, 1}));
  // The point (340, 285) is inside the tip's area, x 333 to 367 and y 278 to 298, and above the
  // button, which begins at y 300.
  MouseAt(340, 285);
  EXPECT_NE(static_cast<GUI::Component*>(tip), root->GetHovered());
}

// --- pull-ins ---

class PullInTest : public GUITest::ControlTest {
 protected:
  // A screen under everything: the panel slides only while the mouse is over something.
  void SetUp() override {
    ControlTest::SetUp();
    AddSkinned(0, 0, 800, 600);
  }
  // Position and size are set before Add, and the edge style then overrides one coordinate: a top
  // or bottom panel keeps its x, a left or right panel its y.
  GUI::GUIPullIn* AddPanel(std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    auto* panel = static_cast<GUI::GUIPullIn*>(GUI::GUIPullIn::Create());
    panel->ModifyStyle(style, ~0u);
    panel->SetSize(w, h);
    panel->SetPosition(x, y);
    root->Add(panel);
    return panel;
  }
};

TEST_F(PullInTest, TopEdgeSlidesOutAndBack) {
  GUI::GUIPullIn* panel = AddPanel(GUI::PullInTop, 100, 0, 200, 100);
  EXPECT_EQ(-80, panel->Y());
  MouseAt(150, 5);
  struct Case {
    float dt;
    std::int32_t y;
  };
  // Sliding out covers 40 pixels in 0.05 s, and the third step shows that it stops at 0.
  for (const Case& c : {Case{0.05f, -40}, Case{0.05f, 0}, Case{0.05f, 0}}) {
    root->Update(c.dt);
    EXPECT_EQ(c.y, panel->Y());
  }
  MouseAt(500, 300);
  // Sliding back is slower, 20 pixels in 0.1 s. The third step would reach -100 but is stopped at
  // -80, where a strip of 20 stays on screen.
  for (const Case& c : {Case{0.1f, -20}, Case{0.2f, -60}, Case{0.2f, -80}, Case{0.2f, -80}}) {
    root->Update(c.dt);
    EXPECT_EQ(c.y, panel->Y());
  }
}

TEST_F(PullInTest, PlacesByEdge) {
  struct Case {
    std::uint32_t style;
    Qor::Point at;
  };
  // A tucked-in panel shows 20 pixels: 600 - 20 = 580 at the bottom, 20 - 100 = -80 at the top, 20
  // - 200 = -180 at the left, 800 - 20 = 780 at the right. Fixed ones lie fully out, as in 800 -
  // 200 = 600.
  const Case cases[] = {
      {GUI::PullInBottom, {100, 580}},
      {GUI::PullInTop, {100, -80}},
      {GUI::PullInLeft, {-180, 50}},
      {GUI::PullInRight, {780, 50}},
      {GUI::PullInBottom | GUI::PullInFixed, {100, 500}},
      {GUI::PullInTop | GUI::PullInFixed, {100, 0}},
      {GUI::PullInLeft | GUI::PullInFixed, {0, 50}},
      {GUI::PullInRight | GUI::PullInFixed, {600, 50}},
  };
  for (const Case& c : cases) {
    GUI::GUIPullIn* panel = AddPanel(c.style, 100, 50, 200, 100);
    EXPECT_EQ(c.at, (Qor::Point{panel->X(), panel->Y()})) << c.style;
    root->Delete(panel);
    root->FlushDeleted();
  }
}

TEST_F(PullInTest, BottomEdgeComesFullyOutAndFixedOnesStay) {
  GUI::GUIPullIn* panel = AddPanel(GUI::PullInBottom, 100, 0, 200, 100);
  MouseAt(150, 590);
  for (int i = 0; i < 5; ++i) root->Update(0.05f);
  EXPECT_EQ(500, panel->Y());
  GUI::GUIPullIn* fixed = AddPanel(GUI::PullInLeft | GUI::PullInFixed, 0, 100, 200, 100);
  MouseAt(700, 150);
  // A whole second with the mouse elsewhere would be long enough to slide a panel back, so staying
  // at 0 comes from the fixed style.
  root->Update(1.0f);
  EXPECT_EQ(0, fixed->X());
}

TEST_F(PullInTest, RightEdgeReachesItsPlaceOnTheFirstHover) {
  GUI::GUIPullIn* panel = AddPanel(GUI::PullInRight, 0, 100, 200, 100);
  MouseAt(790, 150);
  // One short update takes the panel from 780 to 600, while the top edge needs 0.1 s for its 80
  // pixels.
  root->Update(0.01f);
  EXPECT_EQ(600, panel->X());
}

TEST_F(PullInTest, ClientAreaAndStripByEdge) {
  GUI::GUIPullIn* panel = AddPanel(GUI::PullInLeft, 0, 0, 200, 100);
  panel->SetCaptionSize(30);
  EXPECT_EQ(200 - 2 - 30, panel->ClientRect().right);
  // A left panel has its strip on the right side, the part still on screen when tucked in: x from
  // 200 - 2 - 30 = 168 to 198.
  EXPECT_EQ((Qor::Rect{168, 2, 198, 98}), panel->GetCaptionRect());
  Qor::Strings::XMLElement e;
  e.SetAttribute("CaptionSize", "12");
  panel->ParseXML(&e, nullptr);
  EXPECT_EQ(12, panel->CaptionSize());
}

}  // namespace
