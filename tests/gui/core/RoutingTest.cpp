// Mouse routing through the tree: hit tests, edges, modal, hover, capture, window moves
// and drag and drop.

#include <gtest/gtest.h>

#include <memory>

#include "tests/gui/GuiTestSupport.h"

namespace {

using GUI::Component;
using GUI::ComponentEvent;
using GUITest::Mouse;
using GUITest::OutputLog;
using GUITest::Probe;
using GUITest::TestRoot;

constexpr std::int32_t kLeft = GUI::kLeftButton;

// A root whose children are deleted with it. Components have the default edge style,
// so their client area starts 1 pixel inside.
class RoutingTest : public ::testing::Test {
 protected:
  // Forget comes after Add so that events from joining the tree are not recorded. Several tests
  // compare the complete list of received types.
  Probe* AddProbe(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    auto* probe = new Probe(x, y, w, h);
    root.Add(probe);
    probe->Forget();
    return probe;
  }
  // The result tells whether the tree handled the event. A refused or unclaimed event gives false.
  bool Send(const ComponentEvent& event) { return root.HandleEvent(&event); }

  OutputLog log;  // outlives the tree it listens to
  TestRoot root;
};

TEST_F(RoutingTest, LaterChildOnTopReceivesTheClickInItsClientCoordinates) {
  Probe* below = AddProbe(0, 0, 100, 100);
  Probe* above = AddProbe(50, 50, 100, 100);

  // Both probes cover the point (60, 60), and the later child is tried first. Its client
  // coordinate is 60 - 50 - 1 = 9.
  EXPECT_TRUE(Send(Mouse(GUI::EventLeftDown, 60, 60, kLeft)));

  EXPECT_FALSE(below->Got(GUI::EventLeftDown));
  ASSERT_TRUE(above->Got(GUI::EventLeftDown));
  EXPECT_EQ(9, above->Last(GUI::EventLeftDown).x);
  EXPECT_EQ(9, above->Last(GUI::EventLeftDown).y);
  EXPECT_EQ(above, root.GetFocus());
}

TEST_F(RoutingTest, EdgeGetsTheNonClientFormInWindowCoordinatesButNoWheel) {
  Probe* child = AddProbe(10, 10, 50, 50);

  // The point is the first pixel of the child and so lies on its edge. Non-client events count
  // from the outer corner, hence 10 - 10 = 0.
  EXPECT_TRUE(Send(Mouse(GUI::EventMouseMove, 10, 10)));
  ASSERT_TRUE(child->Got(GUI::EventNcMouseMove));
  EXPECT_FALSE(child->Got(GUI::EventMouseMove));
  EXPECT_EQ(0, child->Last(GUI::EventNcMouseMove).x);

  child->Forget();
  // The wheel has no non-client form, so on an edge it goes to nobody.
  EXPECT_FALSE(Send(Mouse(GUI::EventWheel, 10, 10, 0, -1)));
  EXPECT_TRUE(child->types.empty());
}

TEST_F(RoutingTest, ModalRefusesClicksOutsideAndKeepsTheHoveredChild) {
  Probe* other = AddProbe(0, 0, 50, 50);
  Probe* dialog = AddProbe(100, 0, 50, 50);
  auto* inside = new Probe(5, 5, 10, 10);
  dialog->Add(inside);
  root.SetModal(dialog);
  Send(Mouse(GUI::EventMouseMove, 110, 10));
  // The mouse is over inside, which starts at 106, but the root remembers its own direct child,
  // the dialog.
  ASSERT_EQ(dialog, root.GetHovered());

  EXPECT_FALSE(Send(Mouse(GUI::EventLeftDown, 10, 10, kLeft)));

  EXPECT_TRUE(other->types.empty());
  EXPECT_EQ(dialog, root.GetHovered());
  // What lies inside the modal component is not blocked; a component beside it is.
  EXPECT_FALSE(root.IsBlockedByModal(inside));
  EXPECT_TRUE(root.IsBlockedByModal(other));
}

TEST_F(RoutingTest, MovingFromOneChildToAnotherGivesLeaveThenMoveAndEnter) {
  Probe* a = AddProbe(0, 0, 50, 50);
  Probe* b = AddProbe(60, 0, 50, 50);
  b->AddListener(&log);
  Send(Mouse(GUI::EventMouseMove, 10, 10));
  ASSERT_TRUE(a->IsMouseInside());

  Send(Mouse(GUI::EventMouseMove, 70, 10));

  EXPECT_EQ(GUI::EventMouseLeft, a->types.back());
  EXPECT_FALSE(a->IsMouseInside());
  // Without a capture the move arrives before the entered event. With a capture the order is the
  // other way round, as the next test shows.
  EXPECT_EQ((std::vector<std::int32_t>{GUI::EventMouseMove, GUI::EventMouseEntered}), b->types);
  EXPECT_EQ(1, log.Count(GUI::OutputMouseEntered, b));
  EXPECT_EQ(b, root.GetHovered());
}

TEST_F(RoutingTest, CaptureReceivesMovesOutsideWithLeaveAndEnter) {
  Probe* captured = AddProbe(100, 100, 50, 50);
  // This probe lies under the second move, so the event would go there if the capture did not come
  // before the hit test.
  AddProbe(0, 0, 50, 50);
  root.SetCapture(captured);

  Send(Mouse(GUI::EventMouseMove, 120, 110));
  EXPECT_EQ((std::vector<std::int32_t>{GUI::EventMouseEntered, GUI::EventMouseMove}), captured->types);
  // The entered event uses client coordinates, 120 - 100 - 1 = 19, while the captured move counts
  // from the outer corner and gives 20.
  EXPECT_EQ(19, captured->Last(GUI::EventMouseEntered).x);  // client
  EXPECT_EQ(20, captured->Last(GUI::EventMouseMove).x);     // window

  captured->Forget();
  Send(Mouse(GUI::EventMouseMove, 10, 10));
  EXPECT_EQ((std::vector<std::int32_t>{GUI::EventMouseLeft, GUI::EventMouseMove}), captured->types);
  // Positions outside the captured component are passed on as they are, so they can be negative:
  // 10 - 100 = -90.
  EXPECT_EQ(-90, captured->Last(GUI::EventMouseMove).x);
}

TEST_F(RoutingTest, CaptureChangesAreReported) {
  Probe* first = AddProbe(0, 0, 10, 10);
  Probe* second = AddProbe(20, 0, 10, 10);
  first->AddListener(&log);
  second->AddListener(&log);

  root.SetCapture(first);
  root.SetCapture(second);
  root.ReleaseCapture();

  // The change from first to second gives two reports, the loss before the gain. With the first
  // gain and the final release that makes four.
  ASSERT_EQ(4u, log.events.size());
  EXPECT_EQ(GUI::OutputCaptureGained, log.events[0].type);
  EXPECT_EQ(GUI::OutputCaptureLost, log.events[1].type);
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(second), log.events[1].p1);
  EXPECT_EQ(GUI::OutputCaptureGained, log.events[2].type);
  // A release names no successor, so p1 is zero.
  EXPECT_EQ(0, log.events[3].p1);
  EXPECT_EQ(nullptr, root.GetCapture());
}

// A capture that can no longer take input is released, so the mouse never goes dead.
TEST_F(RoutingTest, CaptureIsReleasedWhenItsComponentOrAnAncestorIsHiddenOrDisabled) {
  struct Case {
    const char* name;
    // Each function gets both components and blocks one of them, so the loop covers the holder
    // itself as well as its parent.
    void (*block)(Probe* parent, Probe* child);
  };
  const Case cases[] = {
      {"hide", [](Probe*, Probe* child) { child->SetVisible(false); }},
      {"disable", [](Probe*, Probe* child) { child->SetEnabled(false); }},
      {"hide parent", [](Probe* parent, Probe*) { parent->SetVisible(false); }},
      {"disable parent", [](Probe* parent, Probe*) { parent->SetEnabled(false); }},
      {"hidden by flags", [](Probe*, Probe* child) { child->ModifyFlags(GUI::FlagHidden, 0); }},
  };
  for (const Case& c : cases) {
    TestRoot tree;
    auto* parent = new Probe(0, 0, 100, 100);
    auto* child = new Probe(10, 10, 20, 20);
    tree.Add(parent);
    parent->Add(child);
    tree.SetCapture(child);
    ASSERT_EQ(child, tree.GetCapture()) << c.name;

    c.block(parent, child);

    EXPECT_EQ(nullptr, tree.GetCapture()) << c.name;
  }
}

TEST_F(RoutingTest, MovableComponentFollowsAnEdgeDragUntilTheButtonIsReleased) {
  Probe* window = AddProbe(100, 100, 50, 50);
  window->ModifyFlags(GUI::FlagMovable, 0);

  // The button is held on the corner pixel, which starts the move. The grip is at offset (0, 0),
  // so the component's position equals the mouse position in the lines below.
  EXPECT_TRUE(Send(Mouse(GUI::EventMouseMove, 100, 100, kLeft)));
  ASSERT_EQ(window, root.GetMoving());
  Send(Mouse(GUI::EventMouseMove, 130, 120, kLeft));
  EXPECT_EQ(130, window->X());
  EXPECT_EQ(120, window->Y());
  // A second step shows that the movement is not added up twice: going from 130 to 140 moves the
  // component by 10, not again by the first 30.
  Send(Mouse(GUI::EventMouseMove, 140, 120, kLeft));
  EXPECT_EQ(140, window->X());

  // The mouse stays where it is and only the button is gone, which is enough to end the move.
  Send(Mouse(GUI::EventMouseMove, 140, 120));
  EXPECT_EQ(nullptr, root.GetMoving());
  EXPECT_FALSE(window->HasFlag(GUI::FlagMoving));
}

// Hands out the drag object when the source asks for one.
struct DragSupplier {
  Component* object = nullptr;
  // The report carries the address of a record in p1. The handler fills in the object there, and
  // the root reads it once the report has been sent.
  void Supply(const GUI::OutputEvent* event) { reinterpret_cast<GUI::DragRecord*>(event->p1)->object = object; }
};

class DragTest : public RoutingTest {
 protected:
  void SetUp() override {
    source = AddProbe(0, 0, 100, 100);
    source->ModifyFlags(GUI::FlagDragSource, 0);
    object = new Probe(0, 0, 20, 20, 0, &objectDestroyed);
    object->SetDragData(77);
    supplier.object = object;
    source->AddHandler(GUI::OutputDragObjectWanted, Component::Handler(&supplier, &DragSupplier::Supply));
    source->AddListener(&log);
    // Each test starts with the button already down, because the start distance is measured from
    // this point.
    Send(Mouse(GUI::EventLeftDown, 10, 10, kLeft));  // client (9, 9)
  }
  // An object that was never dragged has no owner and is deleted here. Once a drag has started, it
  // is a child of the root and goes with the tree.
  void TearDown() override {
    if (!root.GetDragObject() && object->GetParent() == nullptr) delete object;
  }

  Probe* source = nullptr;
  Probe* object = nullptr;
  int objectDestroyed = 0;
  DragSupplier supplier;
};

TEST_F(DragTest, StartsOnlyFromFivePixelsAwayInEitherDirection) {
  struct Case {
    std::int32_t dx, dy;
    bool starts;
  };
  // The distance counts for each axis by itself: (4, 4) is more than 5 pixels away in a straight
  // line but starts nothing, while (5, 0) does. The sign does not matter.
  const Case cases[] = {{4, 4, false}, {-4, 4, false}, {5, 0, true}, {0, 5, true}, {-5, 0, true}};
  for (const Case& c : cases) {
    TestRoot tree;
    auto* from = new Probe(0, 0, 100, 100);
    from->ModifyFlags(GUI::FlagDragSource, 0);
    tree.Add(from);
    auto* dragged = new Probe(0, 0, 20, 20);
    DragSupplier give{dragged};
    from->AddHandler(GUI::OutputDragObjectWanted, Component::Handler(&give, &DragSupplier::Supply));
    ComponentEvent down = Mouse(GUI::EventLeftDown, 50, 50, kLeft);
    tree.HandleEvent(&down);

    ComponentEvent move = Mouse(GUI::EventMouseMove, 50 + c.dx, 50 + c.dy, kLeft);
    tree.HandleEvent(&move);

    EXPECT_EQ(c.starts, tree.GetDragObject() == dragged) << c.dx << "," << c.dy;
    // Without a drag the object never joined the tree, so the test still owns it.
    if (!c.starts) delete dragged;
  }
}

TEST_F(DragTest, DragObjectIsAddedOnTopAndFollowsTheMouse) {
  Send(Mouse(GUI::EventMouseMove, 20, 10, kLeft));

  ASSERT_EQ(object, root.GetDragObject());
  EXPECT_EQ(source, root.GetDragSource());
  EXPECT_EQ(object, root.Children().back());
  // The object sits right under the mouse. Left out of hit tests, it does not hide the component
  // it may be dropped on.
  EXPECT_TRUE(object->HasFlag(GUI::FlagNoHitTest | GUI::FlagMoving));
  EXPECT_EQ(1, log.Count(GUI::OutputDragStarted, source));

  Send(Mouse(GUI::EventMouseMove, 200, 150, kLeft));
  EXPECT_EQ(200, object->X());
  EXPECT_EQ(150, object->Y());
}

TEST_F(DragTest, DropIsReportedByTheTargetOrElseByTheSourceAndEndsTheDrag) {
  for (bool accepts : {true, false}) {
    SCOPED_TRACE(accepts ? "drop target" : "no drop target");
    // The log is declared before the tree and so outlives the components it listens to.
    OutputLog heard;
    TestRoot tree;
    auto* from = new Probe(0, 0, 100, 100);
    from->ModifyFlags(GUI::FlagDragSource, 0);
    auto* target = new Probe(300, 300, 50, 50);
    if (accepts) target->ModifyFlags(GUI::FlagDropTarget, 0);
    tree.Add(from);
    tree.Add(target);
    int destroyed = 0;
    auto* dragged = new Probe(0, 0, 20, 20, 0, &destroyed);
    dragged->SetDragData(77);
    DragSupplier give{dragged};
    from->AddHandler(GUI::OutputDragObjectWanted, Component::Handler(&give, &DragSupplier::Supply));
    from->AddListener(&heard);
    target->AddListener(&heard);
    // The four events are the press, a move of 20 pixels that starts the drag, a move onto the
    // target, and the same position without the button, which is the drop.
    for (const ComponentEvent& e : {Mouse(GUI::EventLeftDown, 10, 10, kLeft), Mouse(GUI::EventMouseMove, 30, 10, kLeft),
                                    Mouse(GUI::EventMouseMove, 310, 310, kLeft), Mouse(GUI::EventMouseMove, 310, 310)})
      tree.HandleEvent(&e);

    // The sender differs with the outcome: an accepting target reports the drop itself, otherwise
    // the source reports that it went nowhere.
    const GUI::OutputEvent* drop =
        accepts ? heard.Find(GUI::OutputDropped, target) : heard.Find(GUI::OutputDroppedNowhere, from);
    ASSERT_NE(nullptr, drop);
    EXPECT_EQ(0, heard.Count(accepts ? GUI::OutputDroppedNowhere : GUI::OutputDropped));
    EXPECT_EQ(nullptr, tree.GetDragObject());
    EXPECT_EQ(nullptr, tree.GetDragSource());
    // The end of the drag only marks the object, so it can be read here until DestroyDeleted frees
    // it.
    EXPECT_TRUE(dragged->HasFlag(GUI::FlagDeleted));
    tree.DestroyDeleted();
    EXPECT_EQ(1, destroyed);
  }
}

}  // namespace
