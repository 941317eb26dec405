// The combo box: opening below the field in the root, choosing, closing on focus out,
// the wheel, hiding, deletion while open, the root's modal left alone, and building by name.

#include <gtest/gtest.h>

#include <string>

#include "gui/controls/Button.h"
#include "gui/controls/ComboBox.h"
#include "gui/controls/Edit.h"
#include "gui/controls/ListBox.h"
#include "gui/factory/GUIClasses.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/RootFixture.h"

namespace {

using GUI::GUIComboBox;

// Drives a combo box of five items inside a dialog under a fresh root, then checks the field, the
// list, the root's children and the logged outputs against each other. While open, the list hangs
// in the root although the combo box owns it, so the closing and deletion tests look at the root's
// children. Click and Wheel hand their events to the combo box itself, and a click only counts
// after a move with no button held.
class ComboBoxTest : public GUITest::RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    // Low in the root on purpose: the field ends near y 530, so five rows of 20 cannot fit above
    // 600.
    dialog = AddSkinned(100, 500, 300, 90);
    combo = new GUIComboBox();
    dialog->Add(combo);
    combo->SetPosition(10, 10);
    combo->SetSize(150, 20);
    combo->SetEnabled(true);
    // The second argument is the item's value, which comes back as p2 of the selection output:
    // item 2 carries 52.
    for (int i = 0; i < 5; ++i) combo->AddItem("item" + std::to_string(i), 50 + i);
    combo->AddListener(&log);
  }
  // Posts the output of c as if it had been pressed, without routing a press through the root.
  // Without the move first, the combo box ignores the drop button.
  void Click(GUI::Component* c) {
    const GUI::ComponentEvent move = GUITest::Mouse(GUI::EventMouseMove, 5, 5, 0);
    combo->HandleEvent(&move);  // arms the combo box
    c->PostOutputEvent(GUI::OutputButtonClicked);
  }
  // A step of -1 goes down the list and 1 goes up.
  void Wheel(std::intptr_t step) {
    const GUI::ComponentEvent wheel = GUITest::Mouse(GUI::EventWheel, 5, 5, 0, step);
    combo->HandleEvent(&wheel);
  }
  bool ListInRoot() const { return InRoot(combo->List()); }
  // Compares addresses only and never reads through the pointer, so a test may ask about a list
  // that is already destroyed.
  bool InRoot(const GUI::Component* component) const {
    for (GUI::Component* c : root->Children())
      if (c == component) return true;
    return false;
  }

  GUITest::Skinned* dialog = nullptr;
  GUIComboBox* combo = nullptr;
  GUITest::OutputLog log;
};

TEST_F(ComboBoxTest, DropButtonOpensTheListBelowTheFieldCutToWholeRows) {
  Click(combo->DropButton());
  ASSERT_TRUE(combo->IsOpen());
  GUI::Component* list = combo->List();
  EXPECT_TRUE(ListInRoot());
  EXPECT_EQ(list->Owner(), combo);
  // Opening moves the focus to the list, and the later closing on focus out depends on that.
  EXPECT_EQ(root->GetFocus(), list);
  Qor::Rect r;
  combo->ScreenRect(&r);
  EXPECT_EQ(list->X(), r.left);
  EXPECT_EQ(list->Y(), r.top + combo->Field()->Height() + combo->ClientRect().top);
  EXPECT_EQ(list->ClientWidth(), combo->ClientWidth());
  // 600 - top leaves room for fewer than the five rows of 20.
  const std::int32_t room = 600 - list->Y();
  // The integer division drops a partial row: a room of 70 would give 3 rows, a height of 60.
  EXPECT_EQ(list->ClientHeight(), room / 20 * 20);
  // Proves that the cut really happened, since all five rows would be 100 high.
  EXPECT_LT(list->ClientHeight(), 100);
}

TEST_F(ComboBoxTest, ChoosingClosesShowsTheItemAndReportsOnce) {
  Click(combo->DropButton());
  // Setting the list's selection is what choosing means here; no mouse event on a row is needed.
  combo->List()->SetSelection(2);
  EXPECT_FALSE(combo->IsOpen());
  EXPECT_FALSE(ListInRoot());
  EXPECT_EQ(combo->Field()->Text(), "item2");
  EXPECT_EQ(combo->GetSelectedItemText(), "item2");
  ASSERT_EQ(log.Count(GUI::OutputComboSelection), 1);
  EXPECT_EQ(log.Find(GUI::OutputComboSelection)->p1, 2);
  EXPECT_EQ(log.Find(GUI::OutputComboSelection)->p2, 52);
  // Not armed again until the mouse moves without the left button.
  combo->DropButton()->PostOutputEvent(GUI::OutputButtonClicked);
  EXPECT_FALSE(combo->IsOpen());
  Click(combo->DropButton());
  EXPECT_TRUE(combo->IsOpen());
}

TEST_F(ComboBoxTest, SelectItemReportsOnceAndARefusedIndexReportsTheOldOne) {
  combo->SelectItem(3);
  EXPECT_EQ(log.Count(GUI::OutputComboSelection), 1);
  // Only indices 0 to 4 exist. The refused call keeps item 3 but still posts an output, so
  // listeners must expect a report without a change.
  combo->SelectItem(9);
  ASSERT_EQ(log.Count(GUI::OutputComboSelection), 2);
  EXPECT_EQ(log.events.back().p1, 3);
  EXPECT_EQ(combo->Field()->Text(), "item3");
}

TEST_F(ComboBoxTest, WheelStepsThroughTheItems) {
  Wheel(-1);  // no selection: nothing
  EXPECT_EQ(log.Count(GUI::OutputComboSelection), 0);
  combo->SelectItem(0);
  Wheel(1);  // at item 0 a step up does nothing
  EXPECT_EQ(combo->List()->GetSelection(), 0);
  Wheel(-1);  // a step down selects the next item
  EXPECT_EQ(combo->List()->GetSelection(), 1);
}

TEST_F(ComboBoxTest, FocusOutsideClosesTheListFocusInsideDoesNot) {
  GUITest::Skinned* other = AddSkinned(0, 0, 50, 50);
  other->ModifyFlags(GUI::FlagTabStop, 0);
  Click(combo->DropButton());
  // The combo box and its list both count as inside, though the list is not below the dialog while
  // open.
  root->SetFocus(combo);
  EXPECT_TRUE(combo->IsOpen());
  root->SetFocus(combo->List());
  EXPECT_TRUE(combo->IsOpen());
  root->SetFocus(other);
  EXPECT_FALSE(combo->IsOpen());
  // The focus stays where it went.
  EXPECT_EQ(root->GetFocus(), other);
}

TEST_F(ComboBoxTest, HidingTheParentClosesAtTheNextUpdate) {
  Click(combo->DropButton());
  dialog->SetVisible(false);
  // The closing is checked only after an update has run, so callers must not count on it right
  // after hiding.
  root->Update(0.01f);
  EXPECT_FALSE(combo->IsOpen());
  EXPECT_FALSE(ListInRoot());
}

TEST_F(ComboBoxTest, ClosingLeavesTheRootsModalAlone) {
  // The modal is set before the list opens, so closing must neither clear it nor put another in
  // its place.
  root->SetModal(dialog);
  Click(combo->DropButton());
  combo->CloseList();
  EXPECT_EQ(root->GetModal(), dialog);
}

TEST_F(ComboBoxTest, DeletedWhileOpenTakesTheListOutFirst) {
  Click(combo->DropButton());
  // The address is taken now because the combo box may not be asked for its list once it is
  // deleted.
  const GUI::Component* list = combo->List();
  // This delete only queues the combo box, yet the list must leave the root at once and not wait
  // for the flush.
  dialog->Delete(combo);
  EXPECT_FALSE(InRoot(list));
  root->FlushDeleted();  // destroys the combo box and its list (ASan checks the rest)
  EXPECT_TRUE(root->Children().size() == 1u);
}

TEST_F(ComboBoxTest, DestroyedWhileOpenTakesTheListAlong) {
  Click(combo->DropButton());
  const GUI::Component* list = combo->List();
  // Skips the queue, so the destructor alone has to take the list out and give up the focus the
  // list got on opening. Otherwise the root would keep pointers to freed components.
  delete combo;
  EXPECT_FALSE(InRoot(list));
  EXPECT_EQ(root->GetFocus(), nullptr);
}

TEST_F(ComboBoxTest, RootGoingFirstLeavesNothingBehind) {
  // No expectation follows: a list deleted by both the root and the combo box would show as a
  // crash or a sanitizer report.
  Click(combo->DropButton());
  root.reset();  // the root deletes the open list and the dialog with the combo box
}

TEST_F(ComboBoxTest, FieldIsReadOnlyAndDisabledUntilTheFirstEnableChange) {
  // Never added to the root, so the test deletes it itself.
  auto* fresh = new GUIComboBox();
  EXPECT_TRUE(fresh->Field()->Style() & GUI::EditReadOnly);
  EXPECT_TRUE(fresh->Field()->HasFlag(GUI::FlagDisabled));
  fresh->SetEnabled(true);
  EXPECT_FALSE(fresh->Field()->HasFlag(GUI::FlagDisabled));
  delete fresh;
}

TEST_F(ComboBoxTest, BuiltByNameAndCloned) {
  Korvo::CCloneFactory states;
  GUI::RegisterClasses(*root, states);
  GUI::Component* built = GUI::CreateComponent(*root, "Combobox");
  ASSERT_NE(dynamic_cast<GUIComboBox*>(built), nullptr);
  EXPECT_EQ(built->GetClassName(), std::string("Combobox"));
  delete built;
  combo->SelectItem(4);
  auto* copy = static_cast<GUIComboBox*>(combo->Clone());
  // The copy needs a list of its own, or a choice in one combo box would change the other and both
  // would delete the same list.
  EXPECT_NE(copy->List(), combo->List());
  EXPECT_EQ(copy->List()->GetItemCount(), 5);
  EXPECT_EQ(copy->Field()->Text(), "item4");
  delete copy;
}

}  // namespace
