// The component base: default handling of geometry, style, caption and keys, the
// search by ID, coordinates, and the per-frame update walk.

#include <gtest/gtest.h>

#include "tests/gui/GuiTestSupport.h"

namespace {

using GUI::Component;
using GUI::ComponentEvent;
using GUITest::OutputLog;
using GUITest::Probe;
using GUITest::TestRoot;

// ModifyStyle takes the bits to add and then the bits to remove, and returns the resulting style:
// 0x2 with 0x1 added gives 0x3, and taking 0x2 away leaves 0x1.
TEST(ComponentTest, ModifyStyleCombinesBitsAndResendsTheSize) {
  Probe probe(0, 0, 30, 20);
  probe.ModifyStyle(0x2, 0);
  // Drops what the first ModifyStyle caused, so the exact event list below belongs to the second
  // call alone.
  probe.Forget();

  EXPECT_EQ(0x3u, probe.ModifyStyle(0x1, 0));

  // Order matters here: the style change is announced first, then the size is sent again although
  // it is still 30 by 20.
  EXPECT_EQ((std::vector<std::int32_t>{GUI::EventStyleChanged, GUI::EventSetSize}), probe.types);
  EXPECT_EQ(30, probe.Last(GUI::EventSetSize).x);
  EXPECT_EQ(20, probe.Last(GUI::EventSetSize).y);
  EXPECT_EQ(0x1u, probe.ModifyStyle(0, 0x2));
}

// Without an edge, or with a thin one, the client area is inset by 1 on each side; a full raised
// or sunken edge insets it by 2. A width of 40 thus gives a client area from 1 to 39, or from 2 to
// 38.
TEST(ComponentTest, ClientRectangleFollowsTheEdgeStyle) {
  struct Case {
    std::uint32_t edge;
    Qor::Rect client;
    Qor::Point grown;  // a client size of 10 by 10 grown by the edges
  };
  const Case cases[] = {
      {0, {1, 1, 39, 19}, {12, 12}},
      {GUI::EdgeRaised, {2, 2, 38, 18}, {14, 14}},
      {GUI::EdgeSunken, {2, 2, 38, 18}, {14, 14}},
      {GUI::EdgeThin | GUI::EdgeRaised, {1, 1, 39, 19}, {12, 12}},
  };
  for (const Case& c : cases) {
    Component component(0, 0, 40, 20, 0);
    // The mask removes all edge bits and c.edge is still in force afterwards, so removal comes
    // before adding and the call replaces the whole edge style.
    component.ModifyEdge(c.edge, ~0u);
    const Qor::Rect& r = component.ClientRect();
    EXPECT_EQ(c.client.left, r.left) << c.edge;
    EXPECT_EQ(c.client.right, r.right) << c.edge;
    EXPECT_EQ(c.client.bottom, r.bottom) << c.edge;

    // EventSetClientSize names the inner size, and the component adds its edges on both sides: 10
    // + 2 * 2 = 14 for a raised edge, 10 + 2 * 1 = 12 for a thin one.
    ComponentEvent resize;
    resize.type = GUI::EventSetClientSize;
    resize.x = 10;
    resize.y = 10;
    component.HandleEvent(&resize);
    EXPECT_EQ(c.grown.x, component.Width()) << c.edge;
    EXPECT_EQ(c.grown.y, component.Height()) << c.edge;
  }
}

TEST(ComponentTest, NullCaptionIsEmptyAndCaptionsAreCopied) {
  Component component("first");
  EXPECT_EQ("first", component.GetCaption());
  component.SetCaption(static_cast<const char*>(nullptr));
  EXPECT_EQ("", component.GetCaption());

  // The same null caption sent as a raw event, with param 0 in place of the pointer. It counts as
  // handled and empties the caption.
  ComponentEvent raw;
  raw.type = GUI::EventSetCaption;
  raw.param = 0;
  // A non-empty caption first, otherwise the empty result could be left over from the null call
  // above.
  component.SetCaption("x");
  EXPECT_TRUE(component.HandleEvent(&raw));
  EXPECT_EQ("", component.GetCaption());
}

// The limit for characters lies between 0xFF, which is posted, and 0x100, which is refused.
TEST(ComponentTest, KeysArePostedAndCharactersAboveOneByteRefused) {
  TestRoot root;
  auto* field = new Probe(0, 0, 10, 10, 3);
  root.Add(field);
  OutputLog heard;
  root.AddListener(&heard);
  struct Case {
    std::int32_t type;
    std::uint16_t key;
    std::int32_t output;  // 0: refused
  };
  const Case cases[] = {
      {GUI::EventKeyDown, 28, GUI::OutputKeyDown}, {GUI::EventKeyUp, 28, GUI::OutputKeyUp},
      {GUI::EventKeyChar, 0x41, GUI::OutputKeyChar}, {GUI::EventKeyChar, 0xFF, GUI::OutputKeyChar},
      {GUI::EventKeyChar, 0x100, 0}, {GUI::EventKeyChar, 0x20AC, 0},
  };
  for (const Case& c : cases) {
    // Both records start empty in each round, because a refused key is recognised by nothing
    // having been added to either.
    heard.events.clear();
    field->Forget();
    ComponentEvent key;
    key.type = c.type;
    key.key = c.key;

    field->HandleEvent(&key);

    // A refused character leaves no trace: the root's listener hears no output and the probe
    // records no event.
    if (c.output == 0) {
      EXPECT_TRUE(heard.events.empty()) << c.key;
      EXPECT_TRUE(field->types.empty()) << c.key;
    } else {
      // Stops the test here if nothing was posted, since the checks below read the first element.
      ASSERT_EQ(1u, heard.events.size()) << c.key;
      EXPECT_EQ(c.output, heard.events[0].type);
      EXPECT_EQ(c.key, heard.events[0].p1);
      EXPECT_EQ(3, heard.events[0].senderId);
    }
  }
}

// Only the parent is disabled, yet the child refuses the click, so the state of the ancestors
// counts as well as the component's own.
TEST(ComponentTest, DisabledComponentsDropInputButTakeOtherEvents) {
  TestRoot root;
  auto* parent = new Probe(0, 0, 100, 100);
  auto* child = new Probe(10, 10, 10, 10);
  root.Add(parent);
  parent->Add(child);
  parent->SetEnabled(false);
  ComponentEvent down = GUITest::Mouse(GUI::EventLeftDown, 1, 1, GUI::kLeftButton);

  // The event is handed straight to the child, so the refusal comes from the component's own
  // handling and not from the way a parent passes input down.
  EXPECT_FALSE(child->HandleEvent(&down));
  EXPECT_FALSE(child->Got(GUI::EventLeftDown));
  // Moving is not input and still works below a disabled parent.
  child->SetPosition(4, 5);
  EXPECT_EQ(4, child->X());
}

TEST(ComponentTest, PostedOutputReachesTheRootsListenersBeforeTheSendersOwn) {
  std::vector<const char*> order;
  struct Tagged : Qor::EventListener<GUI::OutputEvent> {
    std::vector<const char*>* order;
    const char* tag;
    bool ProcessEvent(const GUI::OutputEvent&) override {
      order->push_back(tag);
      return false;
    }
  } rootHears, ownHears;
  // Both listeners append to one vector through this pointer, which has to be set before anything
  // is posted because ProcessEvent follows it unchecked.
  rootHears.order = ownHears.order = &order;
  rootHears.tag = "root";
  ownHears.tag = "own";
  TestRoot root;
  auto* child = new Probe(0, 0, 10, 10, 8);
  root.Add(child);
  root.AddListener(&rootHears);
  child->AddListener(&ownHears);

  child->PostOutputEvent(0x1234, 1);

  EXPECT_EQ((std::vector<const char*>{"root", "own"}), order);
}

// The nested component with ID 7 sits under the child that was added first, so a plain depth-first
// search would find it before the direct one. All direct children are compared before the search
// goes deeper.
TEST(ComponentTest, FindChildByIdPrefersADirectChild) {
  Component top(0, 0, 100, 100, 0);
  auto* first = new Component(0, 0, 10, 10, 1);
  auto* deep = new Component(0, 0, 5, 5, 7);
  auto* direct = new Component(20, 0, 10, 10, 7);
  top.Add(first);
  first->Add(deep);
  top.Add(direct);

  EXPECT_EQ(direct, top.FindChildByID(7));
  top.Delete(direct);
  EXPECT_EQ(deep, top.FindChildByID(7)) << "deleted components are skipped";
  EXPECT_EQ(nullptr, top.FindChildByID(99));
}

// A child's position counts from its parent's client origin, so each parent on the way adds its
// position plus its edge of 1. The inner left side is 100 + 1 + 10 = 111 and its top 50 + 1 + 20 =
// 71.
TEST(ComponentTest, CoordinatesWalkTheParentChain) {
  TestRoot root;
  auto* outer = new Component(100, 50, 200, 200, 0);
  auto* inner = new Component(10, 20, 50, 50, 0);
  root.Add(outer);
  outer->Add(inner);

  Qor::Point p{120, 80};
  GUI::ComponentContainer::ScreenToClient(&p, inner);
  EXPECT_EQ(8, p.x);  // 120 - (100 + 1) - (10 + 1)
  EXPECT_EQ(8, p.y);
  // A fresh point, because the conversions write their result in place. Window coordinates leave
  // out the component's own edge: 120 - 111 = 9, one more than the client result.
  Qor::Point w{120, 80};
  GUI::ComponentContainer::ScreenToWindow(&w, inner);
  EXPECT_EQ(9, w.x);
  Qor::Rect screen;
  inner->ScreenRect(&screen);
  EXPECT_EQ(111, screen.left);
  EXPECT_EQ(71, screen.top);
  EXPECT_EQ(161, screen.right);
}

TEST(ComponentTest, UpdateWalkVisitsEachComponentAndHandlesEveryQueuedEvent) {
  TestRoot root;
  auto* a = new Probe(0, 0, 10, 10);
  auto* b = new Probe(0, 0, 10, 10);
  auto* inner = new Probe(0, 0, 5, 5);
  root.Add(a);
  root.Add(b);
  a->Add(inner);
  ComponentEvent move;
  move.type = GUI::EventSetPosition;
  move.x = 3;
  // The qualified name selects the queue for component events.
  a->Qor::EventListener<ComponentEvent>::QueueEvent(move);  // handled: the queue goes on anyway
  move.x = 6;
  a->Qor::EventListener<ComponentEvent>::QueueEvent(move);

  root.UpdateChildren(0.05f);

  EXPECT_EQ(1, a->updates);
  EXPECT_EQ(1, b->updates);
  EXPECT_EQ(1, inner->updates);
  // Both moves ran in one update and in the order they were queued. Had the walk stopped after the
  // first handled event, X would be 3 and one event would still be waiting.
  EXPECT_EQ(6, a->X());
  EXPECT_EQ(0u, a->Qor::EventListener<ComponentEvent>::QueuedCount());
}

}  // namespace
