// Push buttons, check boxes and radio buttons: press, leave, re-enter and release
// through the root; keys; what they report; and their drawing.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gui/controls/Button.h"
#include "gui/controls/CheckBox.h"
#include "tests/gui/FakeRenderer.h"
#include "tests/gui/controls/ControlTestSupport.h"

namespace {

using Types = std::vector<std::int32_t>;
using GUITest::Mouse;

// Mouse input is sent through the root, so its hit testing and capture take part, and each test
// compares the ordered outputs of one control with a list. A press inside captures the mouse and
// reports a push, leaving while held reports a release, and letting go inside reports a click.
// Check boxes and radio buttons change their state on that last step, radio buttons together with
// the others of their parent. Many tables run on one control without a reset, so the order of
// their cases matters.
constexpr std::int32_t kPush = GUI::OutputButtonPushed;
constexpr std::int32_t kClick = GUI::OutputButtonClicked;
constexpr std::int32_t kRelease = GUI::OutputButtonReleased;

// Where the mouse goes: inside or outside the control, with or without the left button.
enum Step { InUp, InDown, OutDown, OutUp };

class ButtonTest : public GUITest::ControlTest {
 protected:
  void SetUp() override {
    // The base class makes the root, so it has to run before anything is added.
    ControlTest::SetUp();
    button = new GUI::GUIButton(100, 100, 80, 30, 7);
    button->SetUserValue(42);
    root->Add(button);
  }
  // The button covers 100 to 180 across and 100 to 130 down: 120,110 lies inside and 400,400 well
  // outside. Successive steps differ in place, in button state or in both, and the control has to
  // work out the press or the leaving from that change.
  void Walk(const std::vector<Step>& steps) {
    for (Step step : steps) {
      const bool inside = step == InUp || step == InDown;
      const bool held = step == InDown || step == OutDown;
      MouseAt(inside ? 120 : 400, inside ? 110 : 400, held ? GUI::kLeftButton : 0);
    }
  }

  GUI::GUIButton* button = nullptr;
};

TEST_F(ButtonTest, PressLeaveReEnterAndRelease) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Types outputs;
  };
  // Leaving while held already reports the release, so letting go outside adds nothing. A press
  // that began outside is ignored even when the mouse is brought in and let go over the button.
  const Case cases[] = {
      {"click", {InUp, InDown, InUp}, {kPush, kClick}},
      {"leave and come back", {InUp, InDown, OutDown, InDown, InUp}, {kPush, kRelease, kPush, kClick}},
      {"released outside", {InUp, InDown, OutDown, OutUp}, {kPush, kRelease}},
      {"back and out again", {InUp, InDown, OutDown, InDown, OutDown, OutUp}, {kPush, kRelease, kPush, kRelease}},
      {"pressed elsewhere", {OutDown, InDown, InUp}, {}},
  };
  for (const Case& c : cases) {
    outputs.events.clear();
    Walk(c.steps);
    EXPECT_EQ(c.outputs, Outputs(button)) << c.name;
    // However a case ends, the button must be idle and the mouse free, or the next case would
    // start from a leftover state.
    EXPECT_EQ(0u, button->Style() & (GUI::ButtonPushed | GUI::ButtonArmed)) << c.name;
    EXPECT_EQ(nullptr, root->GetCapture()) << c.name;
    // Starts the next case with the mouse outside and its button up.
    MouseAt(400, 400);
  }
}

TEST_F(ButtonTest, PressCapturesTheMouseAndReEntryDrawsPushedAgain) {
  Walk({InUp, InDown});
  // The capture is what lets the button see the mouse leave and come back.
  EXPECT_EQ(button, root->GetCapture());
  EXPECT_TRUE(button->IsPushed());
  Walk({OutDown});
  // Leaving clears only the pushed state. The armed one stays and marks the press as the button's
  // own, so that coming back pushes it again.
  EXPECT_FALSE(button->IsPushed());
  EXPECT_TRUE(button->IsArmed());
  Walk({InDown});
  EXPECT_TRUE(button->IsPushed());
}

TEST_F(ButtonTest, EveryOutputCarriesTheUserValue) {
  Walk({InUp, InDown, InUp});
  // Without this check an empty log would let the loop below pass with nothing tested.
  ASSERT_EQ((Types{kPush, kClick}), Outputs(button));
  for (const GUI::OutputEvent& e : outputs.events)
    if (e.sender == button && e.type >= kClick && e.type <= kRelease) {
      EXPECT_EQ(42, e.p1);
    }
  EXPECT_EQ(7, outputs.Find(kClick, button)->senderId);
}

TEST_F(ButtonTest, Keys) {
  struct Case {
    const char* name;
    std::uint16_t key;
    bool down;
    Types outputs;
    bool pushedAfter;
  };
  // The cases share one button: Space up clicks only because the case before pushed it, and a
  // second Space up finds nothing pushed. Enter clicks at once, with no push before it.
  const Case cases[] = {
      {"Enter", GUI::KeyEnter, true, {kClick}, false},
      {"keypad Enter", GUI::KeyPadEnter, true, {kClick}, false},
      {"Space down", GUI::KeySpace, true, {kPush}, true},
      {"Space up", GUI::KeySpace, false, {kClick}, false},
      {"Space up again", GUI::KeySpace, false, {}, false},
      {"other key", 30, true, {}, false},
  };
  for (const Case& c : cases) {
    outputs.events.clear();
    Key(button, c.key, c.down);
    EXPECT_EQ(c.outputs, Outputs(button)) << c.name;
    EXPECT_EQ(c.pushedAfter, button->IsPushed()) << c.name;
  }
}

TEST_F(ButtonTest, HiddenOrDisabledButtonsIgnoreTheKeyboard) {
  button->SetVisible(false);
  Key(button, GUI::KeyEnter);
  Key(button, GUI::KeySpace);
  // Shown again before it is disabled, so that the second half tests disabling alone.
  button->SetVisible(true);
  button->SetEnabled(false);
  Key(button, GUI::KeyEnter);
  Key(button, GUI::KeySpace);
  EXPECT_TRUE(Outputs(button).empty());
  EXPECT_FALSE(button->IsPushed());
}

TEST_F(ButtonTest, ClickEventPostsAClick) {
  GUI::ComponentEvent click;
  // The event goes straight to the button with only its type set; it gives a click with no push
  // before it.
  click.type = GUI::EventClick;
  button->HandleEvent(&click);
  EXPECT_EQ(Types{kClick}, Outputs(button));
}

// A button disabled or hidden while held gives the mouse back and is idle again.
TEST_F(ButtonTest, BlockedWhileHeldReleasesTheMouse) {
  for (bool hide : {false, true}) {
    Walk({InUp, InDown});
    ASSERT_EQ(button, root->GetCapture());
    if (hide) {
      // The first argument holds the flags to set and the second those to clear. Setting the flag
      // directly must free the mouse just as disabling does.
      button->ModifyFlags(GUI::FlagHidden, 0);
    } else {
      button->SetEnabled(false);
    }
    EXPECT_EQ(nullptr, root->GetCapture());
    EXPECT_EQ(0u, button->Style() & (GUI::ButtonPushed | GUI::ButtonArmed));
    // Lets the mouse go while the button is still blocked, so that the next press is a new one.
    Walk({InUp});
    // Both blocks are lifted whichever was used, which leaves the button ready for the second
    // round.
    button->SetEnabled(true);
    button->ModifyFlags(0, GUI::FlagHidden);
    outputs.events.clear();
    // The pointer already rests inside with its button up, so the walk can begin with the press.
    Walk({InDown, InUp});
    EXPECT_EQ((Types{kPush, kClick}), Outputs(button)) << hide;
  }
}

TEST_F(ButtonTest, LeftUpReleasesTheCaptureWhateverTheState) {
  Walk({InUp, InDown});
  // Takes the pressed state away behind the button's back while it holds the capture. Letting go
  // must still free the mouse, or the button would keep receiving all of its input.
  button->ModifyStyle(0, GUI::ButtonPushed | GUI::ButtonArmed);
  Walk({InUp});
  EXPECT_EQ(nullptr, root->GetCapture());
}

TEST_F(ButtonTest, FlatStyleRemovesTheEdge) {
  EXPECT_EQ(GUI::EdgeRaised, button->Edge());
  // The edge follows the style change at once, without a drawing in between.
  button->ModifyStyle(GUI::ButtonFlat, 0);
  EXPECT_EQ(0u, button->Edge() & (GUI::EdgeSunken | GUI::EdgeThin | GUI::EdgeRaised));
}

TEST_F(ButtonTest, Defaults) {
  GUI::GUIButton plain;
  EXPECT_EQ("Button", plain.GetClassName());
  EXPECT_TRUE(plain.HasFlag(GUI::FlagTabStop));
  EXPECT_EQ(15, plain.TextAlignment());
  EXPECT_EQ(20, plain.Width());
  EXPECT_EQ(1, plain.PushOffsetX());
  EXPECT_EQ(plain.GetColour(GUI::ColourWindowText), plain.GetColour(GUI::ColourHighlightText));
  // The mask keeps only the alpha byte: the colour has to be opaque, whatever its shade.
  EXPECT_EQ(0xFF000000u, plain.GetColour(1) & 0xFF000000u);
}

class ButtonDrawTest : public GUITest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    button = new GUI::GUIButton(0, 0, 80, 30);
    root->Add(button);
    button->SetFont(&font);
    button->SetCaption("OK");
    // Each state has its own colour, so the one recorded with the caption tells which state was
    // drawn.
    button->SetColour(GUI::ColourButtonText, 0xFF000018);
    button->SetColour(GUI::ColourButtonHighlight, 0xFF000020);
    button->SetColour(GUI::ColourGrayText, 0xFF000017);
  }
  std::vector<std::string> Draw() {
    // Each call returns one drawing only, taken at origin 0,0 so that positions are relative to
    // the client area.
    renderer.Clear();
    button->DisplayContent(root.get(), 0, 0);
    return renderer.Draws();
  }
  bool Drew(const std::vector<std::string>& draws, const std::string& part) {
    for (const std::string& d : draws)
      if (d.find(part) != std::string::npos) return true;
    return false;
  }

  GUITest::FakeFont font{10, 16};
  GUITest::FakeTexture texture{64, 64};
  GUI::GUIButton* button = nullptr;
};

TEST_F(ButtonDrawTest, FacesByState) {
  // The sections differ in width, so the size in the recorded call names the face: 10 for normal,
  // 11 under the mouse, 12 pushed and 16 disabled.
  button->SetCustomSection(GUI::SectionButton, GUITest::SectionOf(&texture, 10, 1));
  button->SetCustomSection(GUI::SectionButtonMouseOver, GUITest::SectionOf(&texture, 11, 1));
  button->SetCustomSection(GUI::SectionButtonPushed, GUITest::SectionOf(&texture, 12, 1));
  button->SetCustomSection(GUI::SectionButtonDisabled, GUITest::SectionOf(&texture, 16, 1));
  EXPECT_TRUE(Drew(Draw(), "10x1"));
  EXPECT_TRUE(Drew(Draw(), "'OK' FF000018"));
  MouseAt(10, 10);
  EXPECT_TRUE(Drew(Draw(), "11x1"));
  EXPECT_TRUE(Drew(Draw(), "'OK' FF000020"));
  MouseAt(10, 10, GUI::kLeftButton);
  EXPECT_TRUE(Drew(Draw(), "12x1"));
  EXPECT_EQ(GUI::EdgeSunken, button->Edge() & (GUI::EdgeSunken | GUI::EdgeRaised));
  // Let go first, so that the disabled face is drawn for an idle button and not for a held one.
  MouseAt(10, 10);
  button->SetEnabled(false);
  EXPECT_TRUE(Drew(Draw(), "16x1"));
  EXPECT_TRUE(Drew(Draw(), "'OK' FF000017"));
}

TEST_F(ButtonDrawTest, OnlyTheNormalFaceWhenAStateFaceIsMissing) {
  button->SetCustomSection(GUI::SectionButton, GUITest::SectionOf(&texture, 10, 1));
  // The faces for mouse over and disabled are missing. The pushed face is then passed over
  // although it is set, and the normal one serves the pushed state too.
  button->SetCustomSection(GUI::SectionButtonPushed, GUITest::SectionOf(&texture, 12, 1));
  MouseAt(10, 10, GUI::kLeftButton);
  EXPECT_TRUE(Drew(Draw(), "10x1"));
  EXPECT_FALSE(Drew(Draw(), "12x1"));
}

TEST_F(ButtonDrawTest, PushedCaptionAndOverlayMove) {
  button->SetCustomSection(GUI::kSectionButtonOverlay, GUITest::SectionOf(&texture, 5, 5));
  const std::vector<std::string> idle = Draw();
  EXPECT_TRUE(Drew(idle, "Section 0,0 5x5"));
  EXPECT_TRUE(Drew(idle, "Text 28,5 'OK'"));  // (76 - 20) / 2, centred in 26 by 16
  MouseAt(10, 10, GUI::kLeftButton);
  const std::vector<std::string> pushed = Draw();
  // The push offset is 1 each way: the overlay goes from 0,0 to 1,1 and the caption from 28,5 to
  // 29,6.
  EXPECT_TRUE(Drew(pushed, "Section 1,1 5x5"));
  EXPECT_TRUE(Drew(pushed, "Text 29,6 'OK'"));
}

TEST_F(ButtonDrawTest, FocusFrameInsideTheClientArea) {
  GUI::Component::Focus(button);
  ASSERT_TRUE(button->HasFlag(GUI::FlagFocus));
  const std::vector<std::string> draws = Draw();
  // The client area is 76 by 26. One unit in from each side leaves a frame of 74 by 24, of which
  // these are the left and the top line.
  EXPECT_TRUE(Drew(draws, "Quad 1,1,1,24"));
  EXPECT_TRUE(Drew(draws, "Quad 1,1,74,1"));
}

// --- check boxes ---

class CheckBoxTest : public GUITest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    box = new GUI::GUICheckBox(100, 100, 120, 20, 3);
    root->Add(box);
  }
  GUI::GUICheckBox* box = nullptr;
};

TEST_F(CheckBoxTest, PressAndRelease) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Types outputs;
    bool checked;
  };
  // Each case starts from the previous one's state.
  const Case cases[] = {
      {"toggle on", {InUp, InDown, InUp}, {kPush, kClick}, true},
      {"toggle off", {InUp, InDown, InUp}, {kPush, kClick}, false},
      {"leave while pressed", {InUp, InDown, OutDown, OutUp}, {kPush, kRelease}, false},
  };
  for (const Case& c : cases) {
    outputs.events.clear();
    for (Step step : c.steps) {
      const bool inside = step == InUp || step == InDown;
      const bool held = step == InDown || step == OutDown;
      // The point 110,110 lies inside the box, which covers 100 to 220 across and 100 to 120 down.
      MouseAt(inside ? 110 : 400, inside ? 110 : 400, held ? GUI::kLeftButton : 0);
    }
    EXPECT_EQ(c.outputs, Outputs(box)) << c.name;
    EXPECT_EQ(c.checked, box->IsChecked()) << c.name;
    // Letting go, inside or outside, has to end the press.
    EXPECT_FALSE(box->IsPressed()) << c.name;
  }
}

TEST_F(CheckBoxTest, ClickReportsTheNewState) {
  MouseAt(110, 110);
  MouseAt(110, 110, GUI::kLeftButton);
  MouseAt(110, 110);
  // The state is switched before the click is posted, so p1 already holds the new one.
  EXPECT_EQ(1, outputs.Find(kClick, box)->p1);
  // Find returns the first match, so the earlier click must go before the second one can be read.
  outputs.events.clear();
  MouseAt(110, 110, GUI::kLeftButton);
  MouseAt(110, 110);
  EXPECT_EQ(0, outputs.Find(kClick, box)->p1);
}

TEST_F(CheckBoxTest, KeysDoNotToggleAndSetCheckSendsNothing) {
  Key(box, GUI::KeySpace);
  Key(box, GUI::KeyEnter);
  EXPECT_FALSE(box->IsChecked());
  // Setting the state from code changes it silently; only the mouse makes the box report.
  box->SetCheck(true);
  EXPECT_TRUE(box->IsChecked());
  EXPECT_TRUE(Outputs(box).empty());
}

TEST_F(CheckBoxTest, HiddenBoxSwallowsThePress) {
  box->SetVisible(false);
  const GUI::ComponentEvent down = Mouse(GUI::EventLeftDown, 5, 5, GUI::kLeftButton);
  // The event goes directly to the box. True means it was used up, although nothing was pressed or
  // reported.
  EXPECT_TRUE(box->HandleEvent(&down));
  EXPECT_TRUE(outputs.events.empty());
}

TEST_F(CheckBoxTest, PlainBoxDrawing) {
  GUITest::FakeTexture texture{64, 64};
  box->SetColour(GUI::ColourWindowText, 0xFF000008);
  box->SetCheck(true);
  renderer.Clear();
  box->DisplayContent(root.get(), 0, 0);
  // b = min(20 - 4, 20) = 16, inset (20 - 16) / 2 = 2
  const std::vector<std::string> draws = renderer.Draws();
  // The cross runs corner to corner: 16 units from 2 end at 17, the last one inside the box.
  EXPECT_NE(draws.end(), std::find(draws.begin(), draws.end(), "Line 2,2-17,17 FF000008"));
  EXPECT_NE(draws.end(), std::find(draws.begin(), draws.end(), "Line 17,2-2,17 FF000008"));
  // A box at the right end stays inside the control, its cross inside the box.
  box->ModifyStyle(GUI::CheckBoxAtRight, 0);
  renderer.Clear();
  box->DisplayContent(root.get(), 0, 0);
  const std::vector<std::string> right = renderer.Draws();
  // At the right end the box starts at 120 - 2 - 16 = 102 and again ends 15 further on, at 117.
  EXPECT_NE(right.end(), std::find(right.begin(), right.end(), "Line 102,2-117,17 FF000008"));
  // Only one of the two skin sections: still the plain box.
  box->SetCustomSection(GUI::SectionCheckboxChecked, GUITest::SectionOf(&texture, 12, 12));
  renderer.Clear();
  box->DisplayContent(root.get(), 0, 0);
  EXPECT_NE(renderer.Draws().end(),
            std::find(renderer.Draws().begin(), renderer.Draws().end(), "Line 102,2-117,17 FF000008"));
}

TEST_F(CheckBoxTest, SkinnedBoxBySize) {
  GUITest::FakeTexture texture{64, 64};
  box->SetCustomSection(GUI::SectionCheckboxChecked, GUITest::SectionOf(&texture, 12, 12));
  // One unit wider than the checked section, so the recorded 13x12 shows that the unchecked one
  // was chosen.
  box->SetCustomSection(GUI::SectionCheckboxUnchecked, GUITest::SectionOf(&texture, 13, 12));
  renderer.Clear();
  box->DisplayContent(root.get(), 0, 0);
  // b = 12, inset 4
  EXPECT_EQ("Section 4,4 13x12 draw -1,-1,-1 FFFFFFFF", renderer.Draws().at(0));
}

// --- radio buttons ---

class RadioTest : public GUITest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The shared parent makes the three buttons one group. They stand at heights 10, 40 and 70.
    group = AddSkinned(0, 0, 400, 300);
    for (int i = 0; i < 3; ++i) {
      radios[i] = new GUI::GUIRadioButton(10, 10 + 30 * i, 100, 20, i + 1);
      group->Add(radios[i]);
    }
  }
  void Click(int i) {
    // Five units below the top of button i: for i = 2 that is 75, within its 70 to 90.
    const std::int32_t y = 15 + 30 * i;
    // The pointer arrives with the button up, so that the next move is seen as a press starting on
    // the control.
    MouseAt(20, y);
    MouseAt(20, y, GUI::kLeftButton);
    MouseAt(20, y);
  }
  GUITest::Skinned* group = nullptr;
  GUI::GUIRadioButton* radios[3] = {};
};

TEST_F(RadioTest, SelectionWithinTheParent) {
  struct Case {
    int clicked;
    Types outputs;
    int checked;
  };
  // The cases build on each other. In the last one button 0 loses its check but posts nothing: a
  // button unselected by another one changes silently.
  const Case cases[] = {
      {0, {kPush, kClick}, 0},
      {0, {kPush}, 0},  // already selected: no click
      {2, {kPush, kClick}, 2},
  };
  for (const Case& c : cases) {
    outputs.events.clear();
    Click(c.clicked);
    EXPECT_EQ(c.outputs, Outputs(radios[c.clicked])) << c.clicked;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(i == c.checked, radios[i]->IsChecked()) << c.clicked << " " << i;
      if (i != c.clicked) {
        EXPECT_TRUE(Outputs(radios[i]).empty());
      }
    }
  }
  // The log is cleared only at the start of a case, so the outputs of the last one are still
  // there.
  EXPECT_EQ(1, outputs.Find(kClick, radios[2])->p1);
}

TEST_F(RadioTest, OtherParentsAndOtherClassesAreLeftAlone) {
  auto* other = AddSkinned(0, 300, 400, 100);
  auto* stranger = new GUI::GUIRadioButton(10, 10, 100, 20);
  other->Add(stranger);
  stranger->SetCheck(true);
  auto* box = new GUI::GUICheckBox(200, 10, 100, 20);
  group->Add(box);
  box->SetCheck(true);
  // Only radio buttons of the same parent are unselected: stranger is a radio button under another
  // parent, and box shares the parent but is no radio button.
  Click(1);
  EXPECT_TRUE(radios[1]->IsChecked());
  EXPECT_TRUE(stranger->IsChecked());
  EXPECT_TRUE(box->IsChecked());
}

TEST_F(RadioTest, LeavingWhilePressedReleasesWithoutSelecting) {
  MouseAt(20, 15);
  MouseAt(20, 15, GUI::kLeftButton);
  // Still over the group but off the button, with the mouse button held: this move gives the
  // release, and letting go there adds nothing.
  MouseAt(300, 200, GUI::kLeftButton);
  MouseAt(300, 200);
  EXPECT_EQ((Types{kPush, kRelease}), Outputs(radios[0]));
  EXPECT_FALSE(radios[0]->IsChecked());
}

TEST_F(RadioTest, HiddenRadioSwallowsInputButTakesChanges) {
  radios[0]->SetVisible(false);
  // A move with the button held, given directly to the hidden control: it is used up without
  // starting a press.
  const GUI::ComponentEvent move = Mouse(GUI::EventMouseMove, 5, 5, GUI::kLeftButton);
  EXPECT_TRUE(radios[0]->HandleEvent(&move));
  EXPECT_FALSE(radios[0]->IsPressed());
  // Being hidden blocks input only; a change made from code still takes effect.
  radios[0]->SetCaption("still applied");
  EXPECT_EQ("still applied", radios[0]->GetCaption());
}

TEST_F(RadioTest, CreatorMakesTheTextBlack) {
  // The new object belongs to the caller and is in no tree, so the pointer here has to free it.
  std::unique_ptr<Korvo::ICloneAble> made(GUI::GUIRadioButton::Create());
  EXPECT_EQ(0xFF000000u, static_cast<GUI::GUIRadioButton*>(made.get())->GetColour(GUI::ColourWindowText));
}

}  // namespace
