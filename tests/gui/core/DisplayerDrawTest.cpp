// The root's clip and origin stacks, and drawing of the tree through them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/gui/RootFixture.h"

namespace GUITest {
namespace {

using ClipTest = RootTest;

// PopClip makes the pushed entry current, not the clip that was in force before the push. The
// entry is given as position and size and read back as edges: 10 + 100 = 110 and 20 + 50 = 70.
TEST_F(ClipTest, PopRestoresThePushedClipAndOrigin) {
  root->PushClip(10, 20, 100, 50, 3, 4);
  // These two calls change the current clip and origin but not the stack, so the pop has something
  // to undo.
  root->SetClipRect(0, 0, 5, 5);
  root->SetDrawOrigin(9, 9);
  root->PopClip();
  EXPECT_EQ(root->CurrentClip(), (Qor::Rect{10, 20, 110, 70}));
  EXPECT_EQ(root->DrawOrigin(), (Qor::Point{3, 4}));
  EXPECT_EQ(root->ClipDepth(), 0u);
}

TEST_F(ClipTest, GetClipLeavesItsOutputsAloneWhenNothingIsPushed) {
  // The value 7 marks outputs that were not written. With an empty stack GetClip writes none of
  // the six, so a caller has to initialise them.
  std::int32_t x = 7, y = 7, w = 7, h = 7, ox = 7, oy = 7;
  root->GetClip(&x, &y, &w, &h, &ox, &oy);
  EXPECT_EQ((std::vector<std::int32_t>{x, y, w, h, ox, oy}), (std::vector<std::int32_t>{7, 7, 7, 7, 7, 7}));
}

// The two rectangles use the same type differently: the one asked for holds a size in right and
// bottom, the resulting clip holds edges.
struct ClipCase {
  Qor::Rect asked;  // x, y, width, height
  Qor::Rect clip;
  bool empty;
  const char* viewport;  // nullptr: the viewport is left alone
};

class ClipRectTest : public RootTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipRectTest, IsCutToTheBackBufferAndSetAsTheViewport) {
  const ClipCase& c = GetParam();
  // Drops the calls made during set-up, so that the comparison below proves that exactly one
  // viewport was set.
  renderer.Clear();
  root->SetClipRect(c.asked.left, c.asked.top, c.asked.right, c.asked.bottom);
  EXPECT_EQ(root->CurrentClip(), c.clip);
  EXPECT_EQ(root->IsClipEmpty(), c.empty);
  if (c.viewport) {
    EXPECT_EQ(renderer.calls, std::vector<std::string>{c.viewport});
  } else {
    EXPECT_TRUE(renderer.calls.empty());
  }
}

// The cut works on edges, against an area of 800 by 600. An x of -5 with width 10 spans -5 to 5
// and becomes 0 to 5, so the viewport is 5 wide. An x of 900 puts both edges at 800, which is
// empty. A width of -4 gives a right edge equal to the left one, not one to the left of it. An
// empty clip sets no viewport.
INSTANTIATE_TEST_SUITE_P(Cases, ClipRectTest,
                         ::testing::Values(ClipCase{{10, 20, 30, 40}, {10, 20, 40, 60}, false, "Viewport 10,20,30,40"},
                                           ClipCase{{-5, 0, 10, 10}, {0, 0, 5, 10}, false, "Viewport 0,0,5,10"},
                                           ClipCase{{790, 590, 50, 50}, {790, 590, 800, 600}, false,
                                                    "Viewport 790,590,10,10"},
                                           ClipCase{{900, 10, 50, 50}, {800, 10, 800, 60}, true, nullptr},
                                           ClipCase{{10, 10, -4, 10}, {10, 10, 10, 20}, true, nullptr},
                                           ClipCase{{-20, 0, 10, 10}, {0, 0, 0, 10}, true, nullptr}));

using DrawTest = RootTest;

TEST_F(DrawTest, TopLevelContentIsClippedToTheClientAreaAndTheStackIsLeftAsFound) {
  Skinned* window = AddSkinned(100, 50, 200, 100);
  window->ModifyEdge(GUI::EdgeRaised, 0);
  root->DisplayTopLevel(window);
  ASSERT_EQ(window->contents.size(), 1u);
  EXPECT_EQ(window->contents[0].origin, (Qor::Point{102, 52}));
  // The raised edge takes 2 pixels on each side: 100 + 2 = 102 and 50 + 2 = 52 at the top left,
  // 300 - 2 = 298 and 150 - 2 = 148 at the bottom right.
  EXPECT_EQ(window->contents[0].clip, (Qor::Rect{102, 52, 298, 148}));
  EXPECT_EQ(root->ClipDepth(), 0u);
}

TEST_F(DrawTest, HiddenTopLevelDrawsNothingAndLeavesTheStack) {
  Skinned* window = AddSkinned(0, 0, 100, 100);
  window->SetVisible(false);
  renderer.Clear();
  root->DisplayTopLevel(window);
  EXPECT_TRUE(renderer.Draws().empty());
  EXPECT_EQ(window->frames, 0);
  EXPECT_EQ(root->ClipDepth(), 0u);
}

// These components have no edge, so positions simply add up. The child spans 250 to 350 across and
// 150 to 250 down, and the parent's far edges at 300 and 200 cut it. The grandchild lies inside
// what is left and keeps its full 10 by 10 pixels.
TEST_F(DrawTest, ChildPartlyOutsideItsParentIsDrawnOnlyInsideIt) {
  Skinned* parent = AddSkinned(100, 100, 200, 100);
  Skinned* child = AddSkinned(150, 50, 100, 100, parent);
  Skinned* grandchild = AddSkinned(0, 0, 10, 10, child);
  root->DisplayTopLevel(parent);
  ASSERT_EQ(child->contents.size(), 1u);
  EXPECT_EQ(child->contents[0].origin, (Qor::Point{250, 150}));
  EXPECT_EQ(child->contents[0].clip, (Qor::Rect{250, 150, 300, 200}));
  ASSERT_EQ(grandchild->contents.size(), 1u);
  EXPECT_EQ(grandchild->contents[0].clip, (Qor::Rect{250, 150, 260, 160}));
}

TEST_F(DrawTest, ChildWhollyOutsideItsParentAndItsChildrenAreNotDrawn) {
  Skinned* parent = AddSkinned(100, 100, 200, 100);
  // The child starts at 250 in a parent only 200 wide, so nothing of it remains after the cut, and
  // the walk does not go down to the grandchild.
  Skinned* child = AddSkinned(250, 0, 50, 50, parent);
  Skinned* grandchild = AddSkinned(0, 0, 10, 10, child);
  root->DisplayTopLevel(parent);
  EXPECT_EQ(child->frames, 0);
  EXPECT_TRUE(child->contents.empty());
  EXPECT_EQ(grandchild->frames, 0);
  EXPECT_EQ(parent->contents.size(), 1u);
}

// Deletes its victim when it is updated while drawn.
struct Deleter : GUIComponent {
  GUI::Component* victim = nullptr;
  // Delete only marks the victim, so the walk that is calling this Update can go on over the
  // children. The pointer is cleared because the victim is freed after the walk and must not be
  // deleted again by a later update.
  void Update(float) override {
    if (victim) ParentComponent()->Delete(victim);
    victim = nullptr;
  }
};

TEST_F(DrawTest, ChildDeletedWhileDrawnIsSkippedAndDestroyedAfterTheTopLevel) {
  Skinned* parent = AddSkinned(0, 0, 200, 200);
  auto* deleter = new Deleter;
  // The deleter is added before the victim, so its update runs before the walk reaches the victim.
  parent->Add(deleter);
  int destroyed = 0;
  auto* victim = new Skinned(20, 0, 10, 10);
  victim->destroyed = &destroyed;
  parent->Add(victim);
  deleter->victim = victim;
  renderer.Clear();
  root->DisplayTopLevel(parent);
  // No flush is called here: DisplayTopLevel destroys the marked components itself before it
  // returns.
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(parent->Children(), std::vector<GUI::Component*>{deleter});
  // The victim is freed by now, so its own frame counter cannot be read. The test searches the
  // recorded draw calls for its rectangle instead.
  for (const std::string& call : renderer.Draws()) EXPECT_EQ(call.find("Quad 20,0,10,10"), std::string::npos);
}

// Counts its updates and drawn frames where they outlive it.
struct Watched : Skinned {
  // The two pointers are borrowed from the test. A draw may destroy this component, and counters
  // kept as its own members would go with it.
  Watched(int* updates, int* frames) : Skinned(10, 10, 50, 50), updates_(updates), frames_(frames) {}
  void Update(float) override { ++*updates_; }
  void DisplayFrame(GUIComponentDisplayer* displayer) override {
    ++*frames_;
    Skinned::DisplayFrame(displayer);
  }
  int* updates_;
  int* frames_;
};

// The three values stand for DisplayTopLevel with one component, Display for the whole tree, and
// DisplayOtherTopLevel.
enum class Walk { TopLevel, WholeTree, OtherTopLevel };

struct DeletedCase {
  const char* name;
  Walk walk;
  bool child;  // the deleted one is a child of a top-level component, else top-level itself
};

class DeletedDrawTest : public RootTest, public ::testing::WithParamInterface<DeletedCase> {};

TEST_P(DeletedDrawTest, ADeletedComponentIsNeitherUpdatedNorDrawn) {
  const DeletedCase& c = GetParam();
  int updates = 0;
  int frames = 0;
  auto* watched = new Watched(&updates, &frames);
  // A deleted top-level component comes first: the walks reach it before anything is destroyed.
  if (!c.child) root->Add(watched);
  Skinned* top = AddSkinned(0, 0, 200, 200);
  if (c.child) top->Add(watched);
  // Deleting through the parent only marks the component, so the pointer can still be handed to
  // DisplayTopLevel below.
  watched->GetParent()->Delete(watched);
  // When the child is the deleted one, its living parent is drawn; otherwise the deleted component
  // itself is passed in.
  GUI::Component* drawn = c.child ? static_cast<GUI::Component*>(top) : watched;
  switch (c.walk) {
    case Walk::TopLevel:
      root->DisplayTopLevel(drawn);
      break;
    case Walk::WholeTree:
      root->Display();
      break;
    case Walk::OtherTopLevel: {
      Viewport viewport{};
      // With an empty first argument top counts as one of the others and is drawn.
      root->DisplayOtherTopLevel({}, viewport);
      break;
    }
  }
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(frames, 0);
  // Only DisplayTopLevel called on the deleted component leaves top out. The other five cases draw
  // it exactly once.
  const bool topDrawn = c.walk != Walk::TopLevel || c.child;
  EXPECT_EQ(top->frames, topDrawn ? 1 : 0) << "the living top-level component is still drawn";
}

INSTANTIATE_TEST_SUITE_P(Cases, DeletedDrawTest,
                         ::testing::Values(DeletedCase{"TopLevelDrawnAlone", Walk::TopLevel, false},
                                           DeletedCase{"ChildDrawnAlone", Walk::TopLevel, true},
                                           DeletedCase{"TopLevelInTheTree", Walk::WholeTree, false},
                                           DeletedCase{"ChildInTheTree", Walk::WholeTree, true},
                                           DeletedCase{"OtherTopLevel", Walk::OtherTopLevel, false},
                                           DeletedCase{"ChildOfOtherTopLevel", Walk::OtherTopLevel, true}),
                         [](const ::testing::TestParamInfo<DeletedCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace GUITest
