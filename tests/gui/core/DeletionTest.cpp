// Deferred deletion and the tree's bookkeeping: roles of deleted subtrees, one report
// per component on every destruction path, deletion during a handler, and the
// refusals of Add and Remove.

#include <gtest/gtest.h>

#include "tests/gui/GuiTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using GUI::Component;
using GUITest::Mouse;
using GUITest::OutputLog;
using GUITest::Probe;
using GUITest::TestRoot;

// Counts the deletion reports of every component it is put on.
struct DeletionCounter {
  int reports = 0;
  void OnDeleting(const GUI::OutputEvent*) { ++reports; }
  // The component stores the counter's address, so the counter must outlive every component it
  // watches. One counter may watch several, and their reports add up in the same number.
  void Watch(Component* c) { c->AddHandler(GUI::OutputDeleting, Component::Handler(this, &DeletionCounter::OnDeleting)); }
};

// Deletion has two steps. Delete clears the focus, sends the reports and marks the component; the
// destructor runs later, in DestroyDeleted. Between the two the pointer is still valid, which is
// why the test may read child after deleting it.
TEST(DeletionTest, DeletingTheFocusReportsFocusLostAndDestroysAtTheNextSafePoint) {
  TestRoot root;
  int destroyed = 0;
  auto* child = new Probe(0, 0, 10, 10, 5, &destroyed);
  root.Add(child);
  Component::Focus(child);
  OutputLog heard;
  child->AddListener(&heard);

  root.Delete(child);

  EXPECT_EQ(nullptr, root.GetFocus());
  const GUI::OutputEvent* lost = heard.Find(GUI::OutputFocusLost, child);
  ASSERT_NE(nullptr, lost);
  // A focus-lost report names the component that takes over in p1, and zero says that nobody does.
  EXPECT_EQ(0, lost->p1);
  EXPECT_EQ(1, heard.Count(GUI::OutputDeleting));
  EXPECT_EQ(0, destroyed);
  EXPECT_TRUE(child->HasFlag(GUI::FlagDeleted));

  root.DestroyDeleted();
  EXPECT_EQ(1, destroyed);
  EXPECT_TRUE(root.Children().empty());
}

// Every role of the root that the deleted component or one of its descendants holds
// is cleared, so nothing keeps a freed component.
TEST(DeletionTest, DeletingAParentClearsTheRolesOfItsDescendants) {
  // Each case pairs a way to give a role to the grandchild with the getter that reads the role
  // back. The lambdas capture nothing, so they convert to plain function pointers.
  struct Case {
    const char* role;
    void (*take)(TestRoot& root, Probe* grandchild);
    Component* (*held)(TestRoot& root);
  };
  const Case cases[] = {
      {"focus", [](TestRoot&, Probe* g) { Component::Focus(g); }, [](TestRoot& r) { return r.GetFocus(); }},
      {"capture", [](TestRoot& r, Probe* g) { r.SetCapture(g); }, [](TestRoot& r) { return r.GetCapture(); }},
      {"modal", [](TestRoot& r, Probe* g) { r.SetModal(g); }, [](TestRoot& r) { return r.GetModal(); }},
      {"window move",
       [](TestRoot& r, Probe* g) {
         // Each level adds its position and a 1-pixel edge: top's client area starts at 1, child
         // at 1 + 9 = 10, its client area at 11 and the grandchild at 11 + 9 = 20. The point (20,
         // 20) is thus on the grandchild's edge, where a move with the left button held starts a
         // window move.
         GUI::ComponentEvent edge = Mouse(GUI::EventMouseMove, 20, 20, GUI::kLeftButton);
         g->ModifyFlags(GUI::FlagMovable, 0);
         r.HandleEvent(&edge);
       },
       [](TestRoot& r) { return r.GetMoving(); }},
  };
  for (const Case& c : cases) {
    TestRoot root;
    auto* top = new Probe(0, 0, 100, 100);
    auto* child = new Probe(9, 9, 50, 50);
    auto* grandchild = new Probe(9, 9, 20, 20);
    root.Add(top);
    top->Add(child);
    child->Add(grandchild);
    c.take(root, grandchild);
    // Without this check the null check below would also pass for a role that was never taken.
    ASSERT_EQ(grandchild, c.held(root)) << c.role;

    // The component deleted is the parent of the one that holds the role, so comparing the role
    // with the deleted component alone would not be enough.
    top->Delete(child);

    EXPECT_EQ(nullptr, c.held(root)) << c.role;
    // Only the window move case has sent a mouse event through top; in the other cases nothing was
    // hovered to begin with.
    EXPECT_EQ(nullptr, top->GetHovered()) << c.role;
    root.DestroyDeleted();
  }
}

TEST(DeletionTest, EveryDestructionPathReportsEachComponentOnce) {
  struct Case {
    const char* path;
    void (*destroy)(TestRoot& root, Probe* parent, Probe* child);
  };
  // DeleteChildren(false) and RemoveAll are not followed by DestroyDeleted. The counts are read
  // right after the call, so these two must destroy what they take before they return.
  const Case cases[] = {
      {"Delete, then DestroyDeleted",
       [](TestRoot& root, Probe* parent, Probe*) {
         root.Delete(parent);
         root.DestroyDeleted();
       }},
      {"DeleteChildren", [](TestRoot& root, Probe*, Probe*) { root.DeleteChildren(false); }},
      {"RemoveAll of a component", [](TestRoot&, Probe* parent, Probe*) { parent->RemoveAll(); }},
      {"Remove, then delete",
       [](TestRoot& root, Probe* parent, Probe*) {
         // Remove gives the component back to the caller, who then deletes it together with its
         // child and grandchild.
         root.Remove(parent);
         delete parent;
       }},
      {"Delete of the child, then of the parent",
       [](TestRoot& root, Probe* parent, Probe* child) {
         // The child is already marked when its parent is deleted, so the second Delete meets it
         // again and must not report it again.
         parent->Delete(child);
         root.Delete(parent);
         root.DestroyDeleted();
       }},
  };
  for (const Case& c : cases) {
    int destroyed = 0;
    // Both counters are declared outside the block because handlers and destructors still write to
    // them while the root is being destroyed.
    DeletionCounter counter;
    {
      TestRoot root;
      auto* parent = new Probe(0, 0, 100, 100, 1, &destroyed);
      auto* child = new Probe(0, 0, 10, 10, 2, &destroyed);
      auto* grandchild = new Probe(0, 0, 5, 5, 3, &destroyed);
      root.Add(parent);
      parent->Add(child);
      child->Add(grandchild);
      for (Probe* p : {parent, child, grandchild}) counter.Watch(p);
      // RemoveAll empties the parent but leaves it alive, so that path takes two components where
      // the others take three.
      const bool parentGoes = std::string(c.path) != "RemoveAll of a component";

      c.destroy(root, parent, child);

      EXPECT_EQ(parentGoes ? 3 : 2, counter.reports) << c.path;
      EXPECT_EQ(parentGoes ? 3 : 2, destroyed) << c.path;
    }
    // On the RemoveAll path the parent goes with the root and raises the count from 2 to 3. On the
    // other paths the count was 3 already, and a second report would show here.
    EXPECT_EQ(3, counter.reports) << c.path << ": at most once each, also when the root goes";
  }
}

// Deletes the sender in its own handler and then adds another component to the same
// parent, as a control's click handler may do.
struct SelfDeleter {
  Component* parent = nullptr;
  Component* replacement = nullptr;
  // The sender's own event is still being handled while this runs. If Add destroyed marked
  // components, the button would be freed under the call that is using it.
  void OnLeftDown(const GUI::OutputEvent* event) {
    parent->Delete(event->sender);
    parent->Add(replacement);
  }
};

TEST(DeletionTest, DeletionInsideAHandlerWaitsAndAddDestroysNothing) {
  TestRoot root;
  auto* screen = new Probe(0, 0, 200, 200);
  root.Add(screen);
  int destroyed = 0;
  auto* button = new Probe(10, 10, 50, 20, 0, &destroyed);
  screen->Add(button);
  auto* replacement = new Probe(10, 10, 50, 20);
  SelfDeleter deleter{screen, replacement};
  button->AddHandler(GUI::OutputLeftDown, Component::Handler(&deleter, &SelfDeleter::OnLeftDown));
  GUI::ComponentEvent down = Mouse(GUI::EventLeftDown, 20, 20, GUI::kLeftButton);

  // The button covers 11 to 61 across and 11 to 31 down, screen edge included, so the point (20,
  // 20) falls in its client area.
  root.HandleEvent(&down);

  EXPECT_EQ(0, destroyed);
  EXPECT_TRUE(button->HasFlag(GUI::FlagDeleted));
  EXPECT_EQ(replacement, screen->Children().back());
  EXPECT_EQ(nullptr, root.GetFocus()) << "the deleted button does not keep the focus it took";

  // The marked button has not been destroyed yet, so the update has to pass it over by its flag.
  root.UpdateChildren(0.1f);
  EXPECT_EQ(0, button->updates) << "deleted components are not updated";
  root.DestroyDeleted();
  EXPECT_EQ(1, destroyed);
}

TEST(DeletionTest, DeletedComponentsCannotBeAddedOrRemoved) {
  TestRoot root;
  TestRoot other;
  auto* child = new Probe(0, 0, 10, 10);
  root.Add(child);
  root.Delete(child);

  // A successful Remove would hand the child to the caller although it is already due for
  // destruction. The refusal leaves its parent unchanged.
  root.Remove(child);
  EXPECT_EQ(&root, child->GetParent());
  other.Add(child);
  EXPECT_TRUE(other.Children().empty());
}

TEST(DeletionTest, DeleteYourselfRequestIsPostedAndDeletesThroughTheParent) {
  TestRoot root;
  auto* child = new Probe(0, 0, 10, 10, 7);
  root.Add(child);
  OutputLog heard;
  // The log listens at the root but finds the child as sender, so reports also reach the listeners
  // of an ancestor.
  root.AddListener(&heard);
  GUI::ComponentEvent request;
  request.type = GUI::EventDeleteYourself;
  // The number given with the request comes back as p1 of the posted report.
  request.param = 42;

  child->HandleEvent(&request);

  const GUI::OutputEvent* posted = heard.Find(GUI::OutputDeleteRequested, child);
  ASSERT_NE(nullptr, posted);
  EXPECT_EQ(42, posted->p1);
  EXPECT_TRUE(child->HasFlag(GUI::FlagDeleted));
}

TEST(DeletionTest, AddRefusesParentedComponentsItselfAndItsAncestors) {
  LogCapture log;
  TestRoot root;
  TestRoot other;
  auto* top = new Probe(0, 0, 100, 100);
  auto* inner = new Probe(0, 0, 10, 10);
  root.Add(top);
  top->Add(inner);

  other.Add(inner);
  EXPECT_TRUE(other.Children().empty());
  EXPECT_EQ(top, inner->GetParent());
  log.ExpectLogged("Component already has parent!");

  // Since top also has a parent, this message can appear only if the parent check does not end Add
  // before the self check is made.
  top->Add(top);
  log.ExpectLogged("Tried to add component to itself!");

  auto* loose = new Probe(0, 0, 10, 10);
  auto* below = new Probe(0, 0, 5, 5);
  loose->Add(below);
  // Here loose has no parent and is not the component it is added to, so only a walk up from below
  // finds that it is an ancestor.
  below->Add(loose);
  EXPECT_EQ(nullptr, loose->GetParent()) << "no parent cycle";
  EXPECT_EQ(1u, loose->Children().size());
  EXPECT_TRUE(below->Children().empty());
  delete loose;
}

TEST(DeletionTest, OwnerCyclesEndTheWithinWalk) {
  auto* a = new Probe(0, 0, 10, 10);
  auto* b = new Probe(0, 0, 10, 10);
  auto* stranger = new Probe(0, 0, 10, 10);
  a->Add(b);     // b's owner is a
  // Remove clears the parent but keeps the owner, and that is what lets the next Add close the
  // loop.
  a->Remove(b);
  b->Add(a);     // a's owner is b: the owner chain loops

  EXPECT_TRUE(Component::IsWithin(a, b));
  // The stranger is not in the loop, so the walk from a to b and back to a finds no match and has
  // to stop by itself.
  EXPECT_FALSE(Component::IsWithin(a, stranger));
  // This deletes a as well, because it is a child of b.
  delete b;
  delete stranger;
}

TEST(DeletionTest, AComponentAddedElsewhereKeepsItsFirstOwner) {
  // Locals are destroyed in reverse order: second goes first and takes the child along while
  // first, the child's owner, still exists.
  Probe first(0, 0, 10, 10);
  Probe second(0, 0, 10, 10);
  auto* child = new Probe(0, 0, 5, 5);
  first.Add(child);
  first.Remove(child);
  second.Add(child);

  EXPECT_EQ(&first, child->Owner());
  EXPECT_EQ(&second, child->ParentComponent());
}

}  // namespace
