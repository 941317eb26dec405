// Keyboard focus: SetFocus and its reports, Tab order with wrap-around, and the focus
// moving away from components that are hidden or disabled.

#include <gtest/gtest.h>

#include "tests/gui/GuiTestSupport.h"

namespace {

using GUI::Component;
using GUITest::Mouse;
using GUITest::OutputLog;
using GUITest::Probe;
using GUITest::TestRoot;

// A screen with three tab stops a, b, c and a plain label between them.
class FocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root.Add(screen);
    // The order in which the children are added is the Tab order, so this list fixes what the
    // tests below expect.
    for (Probe* p : {a, label, b, c}) screen->Add(p);
    for (Probe* p : {a, b, c}) p->ModifyFlags(GUI::FlagTabStop, 0);
  }

  TestRoot root;
  // The probes are created with the fixture but get their owner only in SetUp, where the root
  // takes the screen and the screen the rest.
  Probe* screen = new Probe(0, 0, 400, 300);
  Probe* a = new Probe(0, 0, 10, 10, 1);
  Probe* label = new Probe(0, 20, 10, 10, 2);
  Probe* b = new Probe(0, 40, 10, 10, 3);
  Probe* c = new Probe(0, 60, 10, 10, 4);
};

TEST_F(FocusTest, ChangeIsReportedToBothAndSettingItAgainSendsNothing) {
  Component::Focus(a);
  OutputLog heard;
  root.AddListener(&heard);

  Component::Focus(b);

  EXPECT_FALSE(a->HasFlag(GUI::FlagFocus));
  EXPECT_TRUE(b->HasFlag(GUI::FlagFocus));
  EXPECT_TRUE(a->Got(GUI::EventFocusLost));
  EXPECT_TRUE(b->Got(GUI::EventFocusGained));
  const GUI::OutputEvent* lost = heard.Find(GUI::OutputFocusLost, a);
  const GUI::OutputEvent* gained = heard.Find(GUI::OutputFocusGained, b);
  ASSERT_NE(nullptr, lost);
  ASSERT_NE(nullptr, gained);
  // Each report names the other side in p1: the loser's says who takes over, the winner's says who
  // had the focus before.
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(b), lost->p1);
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(a), gained->p1);

  heard.events.clear();
  b->Forget();
  // The focus already is b, so SetFocus must send neither reports nor events.
  root.SetFocus(b);
  EXPECT_TRUE(heard.events.empty());
  EXPECT_TRUE(b->types.empty());
}

TEST_F(FocusTest, TabWalksTheTabStopsAndWrapsInBothDirections) {
  Probe* const stops[] = {a, b, c};
  struct Case {
    int from;
    bool backward;
    int to;
  };
  // The numbers are indices into stops. From 2 forward wraps to 0 and from 0 backward wraps to 2;
  // the label between a and b never appears.
  const Case cases[] = {{0, false, 1}, {1, false, 2}, {2, false, 0}, {0, true, 2}, {2, true, 1}};
  for (const Case& t : cases) {
    EXPECT_EQ(stops[t.to], screen->NextFocusable(stops[t.from], t.backward))
        << t.from << (t.backward ? " backward" : " forward");
  }
}

TEST_F(FocusTest, TabSkipsHiddenAndDisabledStopsAndDescendsIntoPlainPanels) {
  b->SetEnabled(false);
  c->SetVisible(false);
  auto* panel = new Probe(100, 0, 100, 100);
  auto* inner = new Probe(0, 0, 10, 10, 9);
  inner->ModifyFlags(GUI::FlagTabStop, 0);
  screen->Add(panel);
  panel->Add(inner);

  // With b and c out of play the search enters the panel, though the panel is no tab stop itself,
  // and finds inner. From there it wraps to a.
  EXPECT_EQ(inner, screen->NextFocusable(a, false));
  EXPECT_EQ(a, screen->NextFocusable(inner, false));
}

TEST_F(FocusTest, WithoutOtherTabStopsTheFocusStays) {
  // A separate tree is needed because the fixture's screen has other tab stops.
  TestRoot tree;
  auto* plain = new Probe(0, 0, 10, 10);
  tree.Add(plain);
  Component::Focus(plain);

  EXPECT_EQ(plain, tree.NextFocusable(plain, false));
  // The search covers the children of the component it is called on, so a component without
  // children returns null even for itself.
  EXPECT_EQ(nullptr, plain->NextFocusable(plain, false));  // no children
}

TEST_F(FocusTest, HidingTheFocusMovesItToTheNextTabStop) {
  Component::Focus(b);
  b->SetVisible(false);
  EXPECT_EQ(c, root.GetFocus());

  // A hidden panel takes the focus of its descendants along.
  Component::Focus(c);
  screen->SetVisible(false);
  EXPECT_EQ(c, root.GetFocus()) << "no other tab stop outside the screen: unchanged";
}

// The focus never stays on a component that cannot take keys.
TEST_F(FocusTest, DisablingTheFocusMovesItOnOrClearsIt) {
  Component::Focus(b);
  b->SetEnabled(false);
  EXPECT_EQ(c, root.GetFocus());
  EXPECT_FALSE(b->HasFlag(GUI::FlagFocus));

  Component::Focus(a);
  // With the whole screen disabled no tab stop is left. Unlike hiding, which leaves the focus
  // where it is in that situation, disabling clears it.
  screen->SetEnabled(false);
  EXPECT_EQ(nullptr, root.GetFocus());
  EXPECT_FALSE(a->HasFlag(GUI::FlagFocus));
}

TEST_F(FocusTest, DisabledComponentsNeverTakeTheFocus) {
  b->SetEnabled(false);
  Component::Focus(b);
  EXPECT_EQ(nullptr, root.GetFocus());
  root.SetFocus(b);
  EXPECT_EQ(nullptr, root.GetFocus());

  screen->SetEnabled(false);
  // The flag of a itself is clear, so SetFocus has to look at the ancestors too.
  root.SetFocus(a);
  EXPECT_EQ(nullptr, root.GetFocus()) << "blocked by a disabled ancestor";
}

TEST_F(FocusTest, ClickWithNoFocusOnClickKeepsTheFocusButRecordsTheDownPoint) {
  Component::Focus(a);
  // A click normally gives the focus to the component it hits. This flag stops only that part, and
  // the button event is still delivered.
  b->ModifyFlags(GUI::FlagNoFocusOnClick, 0);
  GUI::ComponentEvent down = Mouse(GUI::EventLeftDown, 6, 47, GUI::kLeftButton);

  EXPECT_TRUE(root.HandleEvent(&down));

  EXPECT_EQ(a, root.GetFocus());
  EXPECT_TRUE(b->Got(GUI::EventLeftDown));
  EXPECT_EQ(4, b->LeftDownPoint().x);  // screen (1,1) + b (0,40) + client (1,1)
  EXPECT_EQ(5, b->LeftDownPoint().y);
}

}  // namespace
