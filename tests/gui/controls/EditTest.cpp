// The edit field: an editing table (typing, filters, limits, keys, clipboard), the
// selection by mouse and keys, caret and blink, scrolling, and the mended faults.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/data/XMLElement.h"
#include "gui/controls/Clipboard.h"
#include "gui/controls/Edit.h"
#include "gui/controls/ScrollBar.h"
#include "gui/factory/GUIClasses.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/RootFixture.h"

namespace {

using GUI::GUIEdit;
using GUI::TextPoint;

// Feeds characters and keys to edit fields and compares text, caret, view and change reports with
// worked values. Two tests run tables of cases with a new field for each case, while the clipboard
// is replaced by one held in memory. The modifier bits here travel in the param of a key event.
// Most expected positions follow from a font 8 wide and 16 high.
constexpr std::intptr_t kCtrl = 0x1;
constexpr std::intptr_t kShift = 0x2;
// Key codes name keys and not characters: 45 to 47 are the X, C and V keys. Typed letters arrive
// separately as character events.
enum Key : std::uint16_t {
  Backspace = 14,
  Enter = 28,
  Cut = 45,
  Copy = 46,
  Paste = 47,
  Home = 199,
  Up = 200,
  Left = 203,
  Right = 205,
  End = 207,
  Down = 208,
  Delete = 211,
};

// The clipboard of the tests: one text, or none.
struct TestClipboard {
  // Kept apart from the text so that an empty clipboard differs from one that holds an empty
  // string.
  static bool full;
  static std::string text;
  // The access takes plain function pointers, which carry no object, so the state has to be
  // static.
  static bool Put(const std::string& t) {
    full = true;
    text = t;
    return true;
  }
  // Leaves the target untouched when there is nothing to get.
  static bool Get(std::string* out) {
    if (full) *out = text;
    return full;
  }
};
bool TestClipboard::full = false;
std::string TestClipboard::text;

// One input: a character, or a key with its modifiers.
struct Input {
  bool character;
  std::uint16_t code;
  std::intptr_t modifiers;
};
// The cast keeps bytes above 127 positive: with a signed char, 0xE4 would widen to 65508 instead
// of 228.
Input Char(char c) { return Input{true, static_cast<std::uint8_t>(c), 0}; }
Input Press(std::uint16_t key, std::intptr_t modifiers = 0) { return Input{false, key, modifiers}; }
std::vector<Input> Type(const std::string& text) {
  std::vector<Input> inputs;
  for (char c : text) inputs.push_back(Char(c));
  return inputs;
}

class EditTest : public GUITest::RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    // Clearing the flag is enough, as the old text is not read while it is false.
    TestClipboard::full = false;
    GUI::SetClipboardAccess(GUI::ClipboardAccess{&TestClipboard::Put, &TestClipboard::Get});
  }
  void TearDown() override {
    // The access is shared by the whole program, so the test functions must not stay installed
    // after the test.
    GUI::SetClipboardAccess(GUI::ClipboardAccess{});
    RootTest::TearDown();
  }

  // Adds the field to the root before giving it the focus, and attaches the one shared log. A test
  // that makes several fields in turn has to detach and delete each of them, or their outputs
  // would mix.
  GUIEdit* MakeEdit(std::uint32_t style, std::int32_t width = 200, std::int32_t height = 24) {
    auto* edit = new GUIEdit(0, 0, width, 0, style, 0);
    root->Add(edit);
    edit->SetSize(width, height);
    edit->SetFont(&font);
    edit->SetEnabled(true);
    GUI::Component::Focus(edit);
    edit->AddListener(&log);
    return edit;
  }
  // Goes straight to the component whatever has the focus, and returns whether the input was
  // consumed.
  static bool Send(GUI::Component* c, const Input& input) {
    GUI::ComponentEvent event;
    event.type = input.character ? GUI::EventKeyChar : GUI::EventKeyDown;
    event.key = input.code;
    event.param = input.modifiers;
    return c->HandleEvent(&event);
  }
  static void SendAll(GUI::Component* c, const std::vector<Input>& inputs) {
    for (const Input& input : inputs) Send(c, input);
  }
  // A mouse move through the root, which turns button changes into presses and releases.
  void Route(std::int32_t x, std::int32_t y, std::int32_t buttons) {
    const GUI::ComponentEvent event = GUITest::Mouse(GUI::EventMouseMove, x, y, buttons);
    root->HandleEvent(&event);
  }
  // Inputs through the root, which hands keys and characters to the focused field.
  void Deliver(const std::vector<Input>& inputs) {
    for (const Input& input : inputs) {
      GUI::ComponentEvent event;
      event.type = input.character ? GUI::EventKeyChar : GUI::EventKeyDown;
      event.key = input.code;
      event.param = input.modifiers;
      root->HandleEvent(&event);
    }
  }
  // A notch of the wheel at a root point, the mouse there first.
  void Notch(std::int32_t x, std::int32_t y, std::intptr_t notch) {
    Route(x, y, 0);
    const GUI::ComponentEvent wheel = GUITest::Mouse(GUI::EventWheel, x, y, 0, notch);
    root->HandleEvent(&wheel);
  }
  int Changes() const { return log.Count(GUI::OutputEditChanged); }

  GUITest::FakeFont font{8, 16};
  GUITest::OutputLog log;
};

TEST_F(EditTest, EditingTable) {
  struct Case {
    const char* name;
    std::uint32_t style;
    // The limit of characters, where -1 means none.
    std::int32_t maxCharacters;
    const char* allowed;
    const char* initial;
    const char* clipboard;  // null: empty
    std::vector<Input> inputs;
    const char* text;
    // How many change outputs the inputs cause. A refused character adds none, and a whole paste
    // or a replaced selection counts as one.
    int changes;
    const char* clipboardAfter;
  };
  const std::uint32_t multi = GUI::EditMultiLine;
  // Example for the decimal case: of 1.2.3 the second point is refused, so four characters go in
  // and the text is 1.23. For the integer case -1-x, the second minus is not at column 0 and x is
  // no digit, which leaves -1 after two changes. With both case styles set, upper case wins.
  const Case cases[] = {
      {"typing", 0, -1, "", "", nullptr, Type("ab"), "ab", 2, nullptr},
      {"allowed digits refuse a letter", 0, -1, "0123456789", "", nullptr, Type("a1"), "1", 1, nullptr},
      {"integer takes minus at column 0", GUI::EditInteger, -1, "", "", nullptr, Type("-1-x"), "-1", 2, nullptr},
      {"integer without minus", GUI::EditInteger | GUI::EditNoMinus, -1, "", "", nullptr, Type("-12"), "12", 2,
       nullptr},
      {"decimal takes one point", GUI::EditDecimal, -1, "", "", nullptr, Type("1.2.3"), "1.23", 4, nullptr},
      {"maximum 3 refuses the fourth", 0, 3, "", "", nullptr, Type("abcd"), "abc", 3, nullptr},
      {"maximum 3 replaces a selection", 0, 3, "", "abc", nullptr,
       {Press(End), Press(Left, kShift), Char('x')}, "abx", 1, nullptr},
      {"upper case", GUI::EditUpperCase | GUI::EditLowerCase, -1, "", "", nullptr, Type("aB"), "AB", 2, nullptr},
      {"lower case", GUI::EditLowerCase, -1, "", "", nullptr, Type("aB"), "ab", 2, nullptr},
      {"backspace", 0, -1, "", "abc", nullptr, {Press(End), Press(Backspace)}, "ab", 1, nullptr},
      {"backspace at column 0 joins nothing", multi, -1, "", "ab\ncd", nullptr,
       {Press(Home), Press(Backspace)}, "ab\r\ncd", 0, nullptr},
      {"delete at a line's end joins the next", multi, -1, "", "ab\ncd", nullptr,
       {Press(Home, kCtrl), Press(End), Press(Delete)},
       "abcd", 1, nullptr},
      {"delete at the very end changes nothing", 0, -1, "", "ab", nullptr, {Press(End), Press(Delete)}, "ab", 0,
       nullptr},
      {"enter without styles", 0, -1, "", "ab", nullptr, {Press(Enter)}, "ab", 0, nullptr},
      {"enter splits a multi-line field", multi, -1, "", "abcd", nullptr,
       {Press(Right), Press(Right), Press(Enter)}, "ab\r\ncd", 1, nullptr},
      {"read-only takes nothing", GUI::EditReadOnly, -1, "", "ab", nullptr, Type("x"), "ab", 0, nullptr},
      {"copy leaves the text", 0, -1, "", "hello", nullptr, {Press(End, kShift), Press(Copy, kCtrl)}, "hello", 0,
       "hello"},
      {"cut takes the selection", 0, -1, "", "hello", nullptr, {Press(End, kShift), Press(Cut, kCtrl)}, "", 1,
       "hello"},
      {"paste inserts at the caret", 0, -1, "", "ad", "bc", {Press(Right), Press(Paste, kCtrl)}, "abcd", 1, "bc"},
      {"paste keeps the allowed characters", 0, -1, "0123456789", "", "a1b2", {Press(Paste, kCtrl)}, "12", 1,
       "a1b2"},
      {"paste of an empty clipboard does nothing", 0, -1, "", "ab", nullptr, {Press(Paste, kCtrl)}, "ab", 0,
       nullptr},
      {"paste replaces the selection", 0, -1, "", "abc", "X", {Press(End, kShift), Press(Paste, kCtrl)}, "X", 1,
       "X"},
      {"scan codes of clipboard keys without Ctrl do nothing", 0, -1, "", "ab", "X", {Press(Paste)}, "ab", 0, "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The clipboard is set before the inputs, and a null entry stands for one with nothing in it.
    TestClipboard::full = c.clipboard != nullptr;
    TestClipboard::text = c.clipboard ? c.clipboard : "";
    GUIEdit* edit = MakeEdit(c.style, 200, 100);
    edit->SetMaxCharacters(c.maxCharacters);
    edit->SetAllowedCharacters(c.allowed);
    edit->SetCaption(c.initial);
    // Cleared after the setup so that only the outputs of the inputs are counted.
    log.events.clear();
    SendAll(edit, c.inputs);
    EXPECT_EQ(edit->Text(), c.text);
    EXPECT_EQ(edit->GetCaption(), c.text);
    EXPECT_EQ(Changes(), c.changes);
    EXPECT_EQ(TestClipboard::full, c.clipboardAfter != nullptr);
    if (c.clipboardAfter) {
      EXPECT_EQ(TestClipboard::text, c.clipboardAfter);
    }
    // The field is detached and destroyed before the next case, so the next one starts with an
    // empty root and the log hears only one field.
    edit->RemoveListener(&log);
    root->Delete(edit);
    root->FlushDeleted();
  }
}

TEST_F(EditTest, EnterReportsWithItsStyleAndSetCaptionReportsNothing) {
  GUIEdit* edit = MakeEdit(GUI::EditEnterReports);
  edit->SetCaption("abc");
  EXPECT_EQ(Changes(), 0);
  Send(edit, Press(Enter));
  // Enter is reported as its own output; the text stays the same and no change is posted.
  EXPECT_EQ(log.Count(GUI::OutputEditEnter, edit), 1);
  EXPECT_EQ(edit->Text(), "abc");
}

TEST_F(EditTest, CaptionJoinsLinesAndSelectionJoinsWithLineFeed) {
  GUIEdit* edit = MakeEdit(GUI::EditMultiLine, 200, 100);
  edit->SetCaption("ab\ncd");
  EXPECT_EQ(edit->GetCaption(), "ab\r\ncd");
  // A point holds the column first and then the line. Passing -1 everywhere selects the whole
  // text.
  edit->SetSelection(TextPoint{-1, -1}, TextPoint{-1, -1});
  EXPECT_EQ(edit->GetSelectedText(), "ab\ncd");
  edit->SetSelection(TextPoint{1, 0}, TextPoint{1, 1});
  EXPECT_EQ(edit->GetSelectedText(), "b\nc");
  // A point outside the text is refused without change.
  edit->SetSelection(TextPoint{0, 0}, TextPoint{9, 1});
  EXPECT_EQ(edit->GetSelectedText(), "b\nc");
}

TEST_F(EditTest, DeletingASelectionOverSeveralLinesJoinsHeadAndTail) {
  GUIEdit* edit = MakeEdit(GUI::EditMultiLine, 200, 100);
  edit->SetCaption("abcd\nefgh\nijkl");
  edit->SetSelection(TextPoint{2, 0}, TextPoint{1, 2});
  Send(edit, Press(Delete));
  ASSERT_EQ(edit->Lines().size(), 1u);
  EXPECT_EQ(edit->Text(), "abjkl");
  EXPECT_EQ(edit->Caret().column, 2);
  EXPECT_EQ(edit->Caret().line, 0);
  EXPECT_EQ(Changes(), 1);
}

TEST_F(EditTest, InsertingAtTheMaximumSkipsToTheNextLine) {
  GUIEdit* edit = MakeEdit(GUI::EditMultiLine, 200, 100);
  // The maximum counts per line and not for the whole text: def and 45 are dropped, while the
  // lines between them go on normally.
  edit->SetMaxCharacters(3);
  edit->SetCaption("abcdef\nxy\n12345");
  EXPECT_EQ(edit->Text(), "abc\r\nxy\r\n123");
}

TEST_F(EditTest, CaretKeysMoveAndSelect) {
  GUIEdit* edit = MakeEdit(0);
  edit->SetCaption("abcd");
  // The caret goes from 4 to 2 while the selection's other end stays at 4.
  SendAll(edit, {Press(End), Press(Left, kShift), Press(Left, kShift)});
  EXPECT_EQ(edit->GetSelectedText(), "cd");
  // Left on a selection clears it without moving the caret.
  Send(edit, Press(Left));
  EXPECT_FALSE(edit->HasSelection());
  EXPECT_EQ(edit->Caret().column, 2);
  Send(edit, Press(Home));
  EXPECT_EQ(edit->Caret().column, 0);
  // A single-line field leaves Up and Down to the base handling: not consumed.
  EXPECT_FALSE(Send(edit, Press(Up)));
  EXPECT_FALSE(Send(edit, Press(Down)));
}

TEST_F(EditTest, UpAndDownWalkTheLinesOfAMultiLineField) {
  GUIEdit* edit = MakeEdit(GUI::EditMultiLine, 200, 100);
  edit->SetCaption("abcd\nx\nlonger");
  // The caption leaves the caret at the start of the last line.
  EXPECT_EQ(edit->Caret().line, 2);
  // Starts at column 4 of the first line, so going down to the one-letter line has to pull the
  // column back to 1.
  SendAll(edit, {Press(Home, kCtrl), Press(End), Press(Down)});
  EXPECT_EQ(edit->Caret().line, 1);
  EXPECT_EQ(edit->Caret().column, 1);  // clamped to the shorter line
  SendAll(edit, {Press(Down), Press(Down)});
  EXPECT_EQ(edit->Caret().line, 2);
  SendAll(edit, {Press(Home, kCtrl)});
  EXPECT_EQ(edit->Caret().line, 0);
  SendAll(edit, {Press(End, kCtrl)});
  EXPECT_EQ(edit->Caret().line, 2);
  EXPECT_EQ(edit->Caret().column, 6);
}

TEST_F(EditTest, CaretShowsOnlyFocusedEnabledAndInTheFirstHalfSecond) {
  GUIEdit* edit = MakeEdit(0, 200, 24);
  Qor::Rect caret;
  EXPECT_TRUE(edit->GetCaretRect(&caret));
  // The caret is 2 wide and as high as a line of the font.
  EXPECT_EQ(caret.right - caret.left, 2);
  EXPECT_EQ(caret.bottom - caret.top, 16);
  // Time adds up over the calls, and the caret is hidden in the second half of each one-second
  // cycle.
  edit->Update(0.6f);
  EXPECT_FALSE(edit->GetCaretRect(&caret));
  edit->Update(0.5f);  // 1.1 seconds: the next cycle's bright half
  EXPECT_TRUE(edit->GetCaretRect(&caret));
  root->SetFocus(nullptr);
  EXPECT_FALSE(edit->GetCaretRect(&caret));
  // With the focus back and the blink in its bright half, only the disabling can hide the caret in
  // the next check.
  GUI::Component::Focus(edit);
  edit->SetEnabled(false);
  EXPECT_FALSE(edit->GetCaretRect(&caret));
}

TEST_F(EditTest, MouseSelectsAndLeftUpGivesTheCaptureBack) {
  GUIEdit* edit = MakeEdit(0, 200, 24);
  edit->SetCaption("abcdefgh");
  // Through the root: the press takes the capture; moves then come in window coordinates.
  Route(2 + 8, 10, GUI::kLeftButton);
  EXPECT_EQ(root->GetCapture(), edit);
  Route(2 + 40, 10, GUI::kLeftButton);
  EXPECT_EQ(edit->GetSelectedText(), "bcde");
  Route(2 + 40, 10, 0);
  EXPECT_EQ(root->GetCapture(), nullptr);
  EXPECT_EQ(edit->GetSelectedText(), "bcde");
}

TEST_F(EditTest, ReadOnlyFieldStillGivesTheCaptureBack) {
  GUIEdit* edit = MakeEdit(GUI::EditReadOnly, 200, 24);
  Route(10, 10, GUI::kLeftButton);
  EXPECT_EQ(root->GetCapture(), edit);
  // The style changes while the button is down. The release must free the capture whatever the
  // style is by then, or all later mouse input would stay with this field.
  edit->ModifyStyle(0, GUI::EditReadOnly);
  Route(10, 10, 0);
  EXPECT_EQ(root->GetCapture(), nullptr);
}

TEST_F(EditTest, FollowingTheCaretInANarrowFieldEnds) {
  // Narrower than two "W": no scroll position shows the caret inside the limit.
  GUIEdit* edit = MakeEdit(GUI::EditFollowCaret, 10, 24);
  SendAll(edit, Type("abcdefghij"));
  EXPECT_EQ(edit->Text(), "abcdefghij");
  EXPECT_EQ(edit->FirstVisibleColumn(), 10);
}

TEST_F(EditTest, FollowingTheCaretScrollsInStepsOfThree) {
  GUIEdit* edit = MakeEdit(GUI::EditFollowCaret, 100, 24);
  // Ten letters reach 80 and stay below 84. The eleventh passes it, and three columns of scrolling
  // bring the caret back to 64.
  SendAll(edit, Type("abcdefghijk"));  // 11 letters of 8: 88 >= 100 - 16
  EXPECT_EQ(edit->FirstVisibleColumn(), 3);
  Send(edit, Press(Home));
  EXPECT_EQ(edit->FirstVisibleColumn(), 0);
}

TEST_F(EditTest, FontWithoutHeightDividesByNothing) {
  // A line height of 0 would be a divisor when counting visible lines or finding the clicked line.
  GUITest::FakeFont flat(8, 0);
  GUIEdit* edit = MakeEdit(GUI::EditMultiLine | GUI::EditWordWrap, 200, 100);
  edit->SetFont(&flat);
  edit->SetCaption("one\ntwo\nthree");
  // A press, a caret query and a drawing each need the line height; that they return at all is
  // most of the test.
  const GUI::ComponentEvent press = GUITest::Mouse(GUI::EventMouseMove, 30, 30, GUI::kLeftButton);
  edit->HandleEvent(&press);
  Qor::Rect caret;
  edit->GetCaretRect(&caret);
  root->Display();
  EXPECT_EQ(edit->Lines().size(), 3u);
}

TEST_F(EditTest, MultiLineFieldHasScrollBarsThatFollowTheStyle) {
  GUIEdit* edit = MakeEdit(GUI::EditMultiLine, 200, 100);
  ASSERT_NE(edit->VerticalBar(), nullptr);
  ASSERT_NE(edit->HorizontalBar(), nullptr);
  // The bar is 20 wide and sits against the right edge of the client area.
  EXPECT_EQ(edit->VerticalBar()->X(), edit->ClientWidth() - 20);
  // 100 high less the edges and the horizontal bar: 76 / 16 = 4 lines.
  EXPECT_EQ(edit->VisibleLines(), 4);
  edit->SetCaption("1\n2\n3\n4\n5\n6\n7");
  // Seven lines less the four visible ones leave 3 as the last first line.
  EXPECT_EQ(edit->VerticalBar()->Max(), 3);
  // The bar's scroll sets the first visible line.
  edit->VerticalBar()->SetPosition(2);
  EXPECT_EQ(edit->FirstVisibleLine(), 2);
  edit->ModifyStyle(0, GUI::EditMultiLine);
  EXPECT_EQ(edit->VerticalBar(), nullptr);
  EXPECT_EQ(edit->HorizontalBar(), nullptr);
}

TEST_F(EditTest, EnterInAMultiLineFieldMakesTheCaretLineVisible) {
  GUIEdit* edit = MakeEdit(GUI::EditMultiLine, 200, 100);
  for (int i = 0; i < 6; ++i) Send(edit, Press(Enter));
  EXPECT_EQ(edit->Caret().line, 6);
  EXPECT_EQ(edit->FirstVisibleLine(), 3);
}

// A single-line field never takes a line break; an allowed set keeps only its own
// characters; a multi-line field keeps the line breaks of what it is given.
TEST_F(EditTest, PasteKeepsLineBreaksOnlyInAMultiLineField) {
  struct Case {
    const char* name;
    std::uint32_t style;
    const char* allowed;
    const char* clipboard;
    const char* text;
    std::size_t lines;
  };
  const std::uint32_t multi = GUI::EditMultiLine;
  // The style decides about line breaks, not the allowed set: naming the line feed in the set does
  // not let it into a single-line field. A set of digits does not remove it from a multi-line one,
  // where 1a2 and 3 stay two lines.
  const Case cases[] = {
      {"digits only", 0, "0123456789", "12\r\n34", "1234", 1},
      {"no allowed set", 0, "", "ab\r\ncd\n", "abcd", 1},
      {"a set naming the line feed", 0, "12\n", "1\n2", "12", 1},
      {"letters of a set", 0, "ab", "a\nb\r\nc", "ab", 1},
      {"multi-line, no allowed set", multi, "", "ab\r\ncd", "ab\r\ncd", 2},
      {"multi-line, digits only", multi, "0123456789", "1a2\r\n3", "12\r\n3", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestClipboard::full = true;
    TestClipboard::text = c.clipboard;
    GUIEdit* edit = MakeEdit(c.style, 200, 100);
    edit->SetAllowedCharacters(c.allowed);
    log.events.clear();
    Deliver({Press(Paste, kCtrl)});
    EXPECT_EQ(edit->Text(), c.text);
    EXPECT_EQ(edit->GetCaption(), c.text);
    EXPECT_EQ(edit->Lines().size(), c.lines);
    // One paste is one change, however many lines or dropped characters it has.
    EXPECT_EQ(Changes(), 1);
    edit->RemoveListener(&log);
    root->Delete(edit);
    root->FlushDeleted();
  }
}

// Whatever moves the first visible line moves the vertical bar with it, so that the
// wheel goes on from the line shown.
TEST_F(EditTest, TheVerticalBarFollowsEveryMoveOfTheView) {
  struct Case {
    const char* name;
    std::uint32_t style;
    const char* clipboard;
    std::vector<Input> inputs;  // after Ctrl+Home in 30 lines, 4 of them visible
    std::int32_t first;
    std::int32_t afterNotchDown;
  };
  const Case cases[] = {
      {"twelve presses of Down", 0, "", std::vector<Input>(12, Press(Down)), 9, 12},
      {"Ctrl+End", 0, "", {Press(End, kCtrl)}, 26, 26},
      {"Ctrl+End, then Ctrl+Home", 0, "", {Press(End, kCtrl), Press(Home, kCtrl)}, 0, 3},
      {"Enter on the last line", 0, "", {Press(End, kCtrl), Press(Enter)}, 27, 27},
      {"Up back above the view", 0, "", {Press(End, kCtrl), Press(Up), Press(Up), Press(Up), Press(Up)}, 25, 26},
      {"a pasted text following the caret", GUI::EditFollowCaret, "\n\n\n\n\n\n", {Press(Paste, kCtrl)}, 3, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestClipboard::full = true;
    TestClipboard::text = c.clipboard;
    GUIEdit* edit = MakeEdit(GUI::EditMultiLine | c.style, 200, 100);
    std::string text = "0";
    for (int i = 1; i < 30; ++i) text += "\n" + std::to_string(i);
    edit->SetCaption(text);
    // The expected lines in the table hold only for four visible lines.
    ASSERT_EQ(edit->VisibleLines(), 4);
    // Setting the caption leaves the caret on the last line, so each case is first brought to the
    // top.
    Deliver({Press(Home, kCtrl)});
    Deliver(c.inputs);
    EXPECT_EQ(edit->FirstVisibleLine(), c.first);
    EXPECT_EQ(edit->VerticalBar()->GetPosition(), c.first);
    // The notch starts from the bar's position, so a bar left behind would make the view jump from
    // an old line.
    Notch(50, 50, -1);
    EXPECT_EQ(edit->FirstVisibleLine(), c.afterNotchDown);
    edit->RemoveListener(&log);
    root->Delete(edit);
    root->FlushDeleted();
  }
}

TEST_F(EditTest, DrawsCaretSelectionAndText) {
  GUIEdit* edit = MakeEdit(0, 200, 24);
  edit->SetCaption("abcd");
  SendAll(edit, {Press(End), Press(Left, kShift)});
  // Drops what was recorded before, so that only the next drawing is searched.
  renderer.Clear();
  root->Display();
  const std::vector<std::string> draws = renderer.Draws();
  // Matches the start of a recorded line, so whatever follows the text does not matter.
  auto has = [&](const std::string& prefix) {
    for (const std::string& d : draws)
      if (d.rfind(prefix, 0) == 0) return true;
    return false;
  };
  // The selected d is drawn separately from abc: it starts at 2 + 3 * 8 = 26. The 4 is half of
  // what a 24 high field leaves over a 16 high line.
  EXPECT_TRUE(has("Text 2,4 'abc'"));
  EXPECT_TRUE(has("Text 26,4 'd'"));
}

TEST_F(EditTest, BuiltByNameAndFromADescription) {
  Korvo::CCloneFactory states;
  GUI::RegisterClasses(*root, states);
  GUI::Component* component = GUI::CreateComponent(*root, "Edit");
  auto* edit = dynamic_cast<GUIEdit*>(component);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetClassName(), std::string("Edit"));
  Qor::Strings::XMLElement element("Edit");
  element.SetAttribute("AllowedCharacters", "ab");
  element.SetAttribute("MaxCharacters", "5");
  edit->ParseXML(&element, nullptr);
  EXPECT_EQ(edit->AllowedCharacters(), "ab");
  EXPECT_EQ(edit->MaxCharacters(), 5);
  // The field was never added to the root, so nothing else would delete it.
  delete component;
}

}  // namespace
