// Sliders and scroll bars: ranges and thumbs, dragging, paging, the wheel, keys, the
// arrow buttons, reversed ranges, descriptions, and what they report.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/data/XMLElement.h"
#include "gui/controls/ScrollBar.h"
#include "gui/controls/Slider.h"
#include "tests/gui/controls/ControlTestSupport.h"

namespace {

using GUITest::Mouse;

// Fixture with one vertical slider in the root and two logs. The base fixture's outputs hears
// other controls too, so it is filtered by sender; own listens to the slider alone. Thumb offset
// is position * track / range, so with track 180 and range 100, position 50 puts the thumb at 90.
// Mouse points are in root coordinates: take 100 off y to get the place along the slider.
class SliderTest : public GUITest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Vertical, 20 by 200 at (100, 100): range 100, thumb 20, track 180.
    slider = new GUI::GUISlider(100, 100, 20, 200, 0, 5);
    root->Add(slider);
    slider->SetRange(100, 20);
    slider->AddListener(&own);
  }
  void TearDown() override {
    // The listener comes off before the base TearDown, while the slider is still sure to exist.
    // The pointer is null if SetUp stopped before creating it.
    if (slider) slider->RemoveListener(&own);
    ControlTest::TearDown();
  }
  // Collects p1, the new position, of the slider's change events in posting order, so a test can
  // check both the values and that nothing extra was posted.
  std::vector<std::intptr_t> Moves() const {
    std::vector<std::intptr_t> moves;
    for (const GUI::OutputEvent& e : outputs.events)
      if (e.sender == slider && e.type == GUI::OutputSliderChanged) moves.push_back(e.p1);
    return moves;
  }

  GUI::GUISlider* slider = nullptr;
  GUITest::OutputLog own;
};

// Without SetRange the thumb and the range both take the slider's length, here 50. The second
// slider is only 5 wide: its thumb still comes out 20 long and its page step holds at 1, so paging
// cannot stall on a step of zero.
TEST_F(SliderTest, Defaults) {
  GUI::GUISlider plain(0, 0, 30, 50, 0, 0);
  EXPECT_EQ(50, plain.GetThumbLength());
  EXPECT_EQ(50, plain.GetRange());
  EXPECT_EQ(5, plain.PageStep());
  EXPECT_EQ(3, plain.GetWheelStep());
  GUI::GUISlider flat(0, 0, 5, 0, GUI::SliderHorizontal, 0);
  EXPECT_EQ(20, flat.GetThumbLength());
  EXPECT_EQ(1, flat.PageStep());
  EXPECT_TRUE(flat.HasFlag(GUI::FlagTabStop));
}

// Runs both conversions on the same slider. An offset of 45 gives 45 * 100 / 180 = position 25,
// and values outside the range or the track are clamped before they are stored, so 500 reads back
// as 180.
TEST_F(SliderTest, PositionsAndOffsets) {
  struct Case {
    const char* name;
    int setPosition;  // or -999 to set the offset
    int setOffset;
    int position;
    int offset;
  };
  const Case cases[] = {
      {"middle", 50, 0, 50, 90},
      {"past the end", 150, 0, 100, 180},
      {"before the start", -5, 0, 0, 0},
      {"offset", -999, 45, 25, 45},
      {"offset past the track", -999, 500, 100, 180},
      {"negative offset", -999, -7, 0, 0},
  };
  for (const Case& c : cases) {
    if (c.setPosition == -999) {
      slider->SetThumbOffset(c.setOffset);
    } else {
      slider->SetPosition(c.setPosition);
    }
    EXPECT_EQ(c.position, slider->GetPosition()) << c.name;
    EXPECT_EQ(c.offset, slider->ThumbOffset()) << c.name;
  }
}

// The comparison is made after clamping: -3 becomes 0 and posts 0, and the following
// SetPosition(0) then changes nothing and stays silent.
TEST_F(SliderTest, EveryChangePostsOnceAndNoChangePostsNothing) {
  slider->SetPosition(10);
  slider->SetPosition(10);
  slider->ScrollBy(5);
  slider->SetPosition(-3);
  slider->SetPosition(0);
  EXPECT_EQ((std::vector<std::intptr_t>{10, 15, 0}), Moves());
}

// With range -100 the valid positions are -100 to 0. The signs cancel in the offset, -100 * 180 /
// -100 = 180, so the far end of the track is still the range itself.
TEST_F(SliderTest, NegativeRangeRunsFromTheRangeToZero) {
  slider->SetRange(-100, 20);
  slider->SetPosition(-150);
  EXPECT_EQ(-100, slider->GetPosition());
  EXPECT_EQ(180, slider->ThumbOffset());
  slider->SetPosition(10);
  EXPECT_EQ(0, slider->GetPosition());
}

// With no range there is nothing to scroll, so the thumb rectangle covers the whole slider
// although the thumb length reads 0. Once there is a range, a requested thumb of 0 becomes 20,
// which leaves something to grab.
TEST_F(SliderTest, RangeZeroFillsTheSlider) {
  slider->SetRange(0, 0);
  EXPECT_EQ(0, slider->GetThumbLength());
  Qor::Rect r;
  slider->GetThumbRect(&r);
  EXPECT_EQ((Qor::Rect{0, 0, 20, 200}), r);
  slider->SetRange(10, 0);
  EXPECT_EQ(20, slider->GetThumbLength());
}

// The grab point inside the thumb is kept during the drag: the offset is the mouse y, less the
// slider's 100, less the 5 pixels at which the thumb was taken. For y 215 that is 110.
TEST_F(SliderTest, DragPastBothEnds) {
  slider->SetPosition(50);  // thumb 90..110
  MouseAt(110, 195);
  MouseAt(110, 195, GUI::kLeftButton);  // 5 pixels into the thumb
  EXPECT_TRUE(slider->IsDragging());
  EXPECT_EQ(slider, root->GetCapture());
  struct Case {
    int y;
    int offset;
  };
  // 400 would give 295 and 0 would give -105, so they stop at 180 and 0. The last case returns to
  // 45, which shows that overshooting an end does not shift the grab point.
  for (const Case& c : {Case{215, 110}, Case{400, 180}, Case{0, 0}, Case{150, 45}}) {
    MouseAt(110, c.y, GUI::kLeftButton);
    EXPECT_EQ(c.offset, slider->ThumbOffset()) << c.y;
  }
  MouseAt(110, 150);
  EXPECT_FALSE(slider->IsDragging());
  EXPECT_EQ(nullptr, root->GetCapture());
  EXPECT_EQ(1, own.Count(GUI::OutputSliderReleased, slider));
  // Released goes only to the slider's own listeners.
  EXPECT_EQ(0, outputs.Count(GUI::OutputSliderReleased));
}

// Length less thumb is 40 - 60 = -20 here, so an unclamped offset for position 100 would be 100 *
// -20 / 100 = -20. Neither dragging nor setting a position may move the thumb off 0, in either
// orientation.
TEST_F(SliderTest, ThumbLongerThanTheSliderStaysAtZero) {
  for (std::uint32_t style : {0u, static_cast<std::uint32_t>(GUI::SliderHorizontal)}) {
    auto* s = new GUI::GUISlider(300, 300, 40, 40, style, 0);
    root->Add(s);
    s->SetRange(100, 60);
    MouseAt(310, 310);
    MouseAt(310, 310, GUI::kLeftButton);
    MouseAt(330, 335, GUI::kLeftButton);
    EXPECT_EQ(0, s->ThumbOffset()) << style;
    s->SetPosition(100);
    EXPECT_EQ(0, s->ThumbOffset()) << style;
    // Lets the button go so that no drag or capture is carried into the pass for the other style.
    MouseAt(330, 335);
  }
}

// The first click, at 50 along the slider, lies before the thumb and goes back 20 to position 30.
// That moves the thumb to 54..74, so the second click, at 190, lies after it and goes forward
// again. Neither click starts a drag.
TEST_F(SliderTest, TrackClicksPage) {
  slider->SetPosition(50);  // thumb at 90..110, page step 20
  MouseAt(110, 150);
  MouseAt(110, 150, GUI::kLeftButton);  // before the thumb
  MouseAt(110, 150);
  EXPECT_EQ(30, slider->GetPosition());
  MouseAt(110, 290);
  MouseAt(110, 290, GUI::kLeftButton);  // after it
  MouseAt(110, 290);
  EXPECT_EQ(50, slider->GetPosition());
  EXPECT_FALSE(slider->IsDragging());
}

// A notch is worth the wheel step of 3 and its sign is turned round: -1 adds 3, +1 takes 3 off.
TEST_F(SliderTest, Wheel) {
  slider->SetPosition(50);
  MouseAt(110, 150);
  Wheel(110, 150, -1);  // a notch down moves on
  EXPECT_EQ(53, slider->GetPosition());
  Wheel(110, 150, 1);
  Wheel(110, 150, 1);
  EXPECT_EQ(47, slider->GetPosition());
}

// At position 0 the thumb covers root y 100 to 120, so the press at 105 grabs it. Disabling has to
// give back the capture as well, or the mouse would stay bound to a slider that no longer reacts.
TEST_F(SliderTest, DisabledWhileDraggingEndsTheDrag) {
  MouseAt(110, 105);
  MouseAt(110, 105, GUI::kLeftButton);
  ASSERT_TRUE(slider->IsDragging());
  slider->SetEnabled(false);
  EXPECT_FALSE(slider->IsDragging());
  EXPECT_EQ(nullptr, root->GetCapture());
}

TEST_F(SliderTest, Description) {
  Qor::Strings::XMLElement e;
  e.SetAttribute("FullLength", "40");
  e.SetAttribute("SliderLength", "10");
  slider->ParseXML(&e, nullptr);
  EXPECT_EQ(40, slider->GetRange());
  EXPECT_EQ(10, slider->GetThumbLength());
  Qor::Strings::XMLElement saved;
  slider->SaveXML(&saved);
  EXPECT_EQ("40", saved.GetAttribute("FullLength"));
  EXPECT_EQ("10", saved.GetAttribute("SliderLength"));
  // An element without the attributes leaves the present range alone instead of resetting it.
  Qor::Strings::XMLElement keep;
  slider->ParseXML(&keep, nullptr);
  EXPECT_EQ(40, slider->GetRange());
}

// --- scroll bars ---

class ScrollBarTest : public GUITest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Vertical, 20 by 240 at (100, 100): arrows 20 high, slider 200 long.
    bar = new GUI::GUIScrollBar(100, 100, 20, 240, 0, 9);
    root->Add(bar);
  }
  GUI::GUISlider* Slider() const { return bar->GetSlider(); }
  // Collects p1 of the bar's own scroll events. That is the position in the bar's terms, counted
  // from its minimum, unlike the slider's events, which count from 0.
  std::vector<std::intptr_t> Scrolls() const {
    std::vector<std::intptr_t> scrolls;
    for (const GUI::OutputEvent& e : outputs.events)
      if (e.sender == bar && e.type == GUI::OutputScrolled) scrolls.push_back(e.p1);
    return scrolls;
  }
  // Moves over the point, presses and releases, so the button is up again before the next action.
  void ClickAt(std::int32_t x, std::int32_t y) {
    MouseAt(x, y);
    MouseAt(x, y, GUI::kLeftButton);
    MouseAt(x, y);
  }

  GUI::GUIScrollBar* bar = nullptr;
};

TEST_F(ScrollBarTest, PartsAndLayout) {
  ASSERT_EQ(3u, bar->Children().size());
  EXPECT_EQ(GUI::kFirstArrowId, bar->Children()[0]->ID());
  EXPECT_EQ(GUI::kSecondArrowId, bar->Children()[1]->ID());
  EXPECT_EQ(GUI::kScrollSliderId, bar->Children()[2]->ID());
  // A slider standing alone is a tab stop; as a part of the bar it loses that flag, as the arrows
  // do, so tabbing does not stop inside the bar.
  for (GUI::Component* part : bar->Children()) {
    EXPECT_TRUE(part->HasFlag(GUI::FlagCompositePart));
    EXPECT_FALSE(part->HasFlag(GUI::FlagTabStop));
  }
  EXPECT_EQ(220, bar->SecondButton()->Y());
  EXPECT_EQ(20, Slider()->Y());
  EXPECT_EQ(200, Slider()->Height());
  EXPECT_TRUE(Slider()->Edge() & GUI::EdgeNoBackground);
}

// The bar has two models. After SetRange the visible area comes on top of the range, 100 + 20 in
// total, and the slider's range stays 100. After SetVisibleArea it is part of the range, 100 in
// total, so only 100 - 20 = 80 is left to scroll.
TEST_F(ScrollBarTest, BothRangeModels) {
  bar->SetRange(0, 100, 20);
  EXPECT_EQ(33, Slider()->GetThumbLength());  // 20 * 200 / 120
  EXPECT_EQ(100, Slider()->GetRange());
  bar->SetVisibleArea(20);
  EXPECT_EQ(40, Slider()->GetThumbLength());  // 20 * 200 / 100
  EXPECT_EQ(80, Slider()->GetRange());
  bar->SetRange(0, 100, 20);
  // Even setting the same size again switches the bar to the second model, so the thumb goes from
  // 33 back to 40.
  bar->SetSize(20, 240);
  EXPECT_EQ(40, Slider()->GetThumbLength());
  EXPECT_EQ(80, Slider()->GetRange());
  // A visible area of 0 means keep the present one, here 20.
  bar->SetRange(0, 100, 0);
  EXPECT_EQ(20, bar->GetVisibleArea());
}

// A visible part beyond the range shows it all: the thumb fills the slider, however far
// beyond it goes.
TEST_F(ScrollBarTest, VisibleAreaBeyondTheRangeFillsTheSlider) {
  struct Case {
    std::int32_t min, max, visible;
  };
  // The large values are there for the arithmetic: (1 << 30) * 200 does not fit in 32 bits. The
  // case of 20 in a range of 10 would give a thumb of 20 * 200 / 10 = 400, which is cut to the
  // slider's 200.
  const Case cases[] = {{0, 100, 1 << 30}, {0, 10, 20}, {50, 0, 1 << 30}, {0, 1, 2000000000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " showing " + std::to_string(c.visible));
    bar->SetRange(c.min, c.max, 0);
    bar->SetVisibleArea(c.visible);
    EXPECT_EQ(200, Slider()->GetThumbLength());
    EXPECT_EQ(0, Slider()->Track());
    // Pulls the full-length thumb down by 100 pixels. With a track of 0 the offset cannot be
    // turned into a position by division, and the bar must stay at its minimum.
    MouseAt(110, 150, GUI::kLeftButton);
    MouseAt(110, 250, GUI::kLeftButton);
    MouseAt(110, 250);
    EXPECT_EQ(c.min, bar->GetPosition());
  }
}

// The slider holds the distance from the minimum, so bar position 30 is 30 - 10 = 20 there. The
// exact list also shows that neither SetRange nor the repeated 30 reports a scroll.
TEST_F(ScrollBarTest, PositionsAreClampedAndReported) {
  bar->SetRange(10, 60, 5);
  bar->SetPosition(30);
  EXPECT_EQ(30, bar->GetPosition());
  EXPECT_EQ(20, Slider()->GetPosition());
  bar->SetPosition(30);
  bar->SetPosition(500);
  bar->SetPosition(-500);
  EXPECT_EQ((std::vector<std::intptr_t>{30, 60, 10}), Scrolls());
  EXPECT_EQ(3, outputs.Count(GUI::OutputSliderChanged, Slider()));
}

// A line is 1, a page 10 and a notch 3 in these cases. On a reversed bar, line, page and wheel
// steps follow the direction on screen, so Up adds 1. Home and End do not turn round: they go to
// the lower and the higher number, 0 and 100, on both kinds of bar.
TEST_F(ScrollBarTest, KeysWheelAndArrows) {
  struct Case {
    const char* name;
    int min;
    int max;
    int start;
    std::uint16_t key;  // 0: the wheel, 1: first arrow, 2: second arrow
    int notches;
    int position;
  };
  const Case cases[] = {
      {"Home", 0, 100, 50, GUI::KeyHome, 0, 0},
      {"keypad End", 0, 100, 50, GUI::KeyPadEnd, 0, 100},
      {"Up", 0, 100, 50, GUI::KeyUp, 0, 49},
      {"keypad Down", 0, 100, 50, GUI::KeyPadDown, 0, 51},
      {"Page Up", 0, 100, 50, GUI::KeyPageUp, 0, 40},
      {"keypad Page Down", 0, 100, 50, GUI::KeyPadPageDown, 0, 60},
      {"wheel up", 0, 100, 50, 0, 1, 47},
      {"wheel down", 0, 100, 50, 0, -1, 53},
      {"first arrow", 0, 100, 50, 1, 0, 49},
      {"second arrow", 0, 100, 50, 2, 0, 51},
      {"reversed Up", 100, 0, 50, GUI::KeyUp, 0, 51},
      {"reversed Down", 100, 0, 50, GUI::KeyDown, 0, 49},
      {"reversed Home", 100, 0, 50, GUI::KeyHome, 0, 0},
      {"reversed End", 100, 0, 50, GUI::KeyEnd, 0, 100},
      {"reversed Page Up", 100, 0, 50, GUI::KeyPageUp, 0, 60},
      {"reversed wheel up", 100, 0, 50, 0, 1, 53},
      {"reversed wheel down", 100, 0, 50, 0, -1, 47},
      {"reversed first arrow", 100, 0, 50, 1, 0, 51},
      {"reversed second arrow", 100, 0, 50, 2, 0, 49},
  };
  for (const Case& c : cases) {
    // Range and start are set again for each case, so the cases do not depend on their order.
    bar->SetRange(c.min, c.max, 20);
    bar->SetPosition(c.start);
    // Takes the pointer off the bar first, so a case does not begin with the hover left by the one
    // before.
    MouseAt(0, 0);
    if (c.key == 0) {
      Wheel(110, 150, c.notches);
    } else if (c.key == 1) {
      ClickAt(110, 110);
    } else if (c.key == 2) {
      ClickAt(110, 330);
    } else {
      Key(bar, c.key);
    }
    EXPECT_EQ(c.position, bar->GetPosition()) << c.name;
  }
}

// The description gives a size but no Min or Max, which leaves both at 0. The wheel then has
// nowhere to go and the thumb fills the slider.
TEST_F(ScrollBarTest, NoRangeNoWheelAndAFullThumb) {
  Qor::Strings::XMLElement e;
  e.SetAttribute("Width", "20");
  e.SetAttribute("Height", "240");
  bar->ParseXML(&e, nullptr);
  EXPECT_EQ(0, bar->Min());
  EXPECT_EQ(0, bar->Max());
  Wheel(110, 150, 1);
  EXPECT_EQ(0, bar->GetPosition());
  Qor::Rect r;
  Slider()->GetThumbRect(&r);
  EXPECT_EQ((Qor::Rect{0, 0, 20, 200}), r);
}

// Minimum above maximum: the thumb is as long as in the forward bar and can be dragged.
TEST_F(ScrollBarTest, ReversedBarHasAPositiveThumbThatCanBeGrabbed) {
  bar->SetRange(100, 0, 20);
  EXPECT_EQ(33, Slider()->GetThumbLength());
  bar->SetVisibleArea(20);
  EXPECT_EQ(40, Slider()->GetThumbLength());
  EXPECT_EQ(-80, Slider()->GetRange());
  // The minimum is 100 here, so this is slider position 0. The slider begins at root y 120, below
  // the arrow, and the press at 125 lands 5 pixels into the thumb.
  bar->SetPosition(100);  // the thumb at the top
  EXPECT_EQ(0, Slider()->ThumbOffset());
  MouseAt(110, 125);
  MouseAt(110, 125, GUI::kLeftButton);
  ASSERT_TRUE(Slider()->IsDragging());
  // 305 - 120 - 5 = 180 is cut to the track of 200 - 40 = 160. The slider is then at -80 and the
  // bar at 100 - 80 = 20, not 0, because the last 20 are the visible area.
  MouseAt(110, 305, GUI::kLeftButton);  // to the bottom
  EXPECT_EQ(160, Slider()->ThumbOffset());
  EXPECT_EQ(20, bar->GetPosition());
  MouseAt(110, 305);
}

// Two arrows of 16 do not fit in a width of 30: they overlap, and the slider between them gets 30
// - 32 = -2. The width is kept negative, so converting positions and offsets has to cope with it
// and leave the thumb at 0.
TEST_F(ScrollBarTest, NarrowHorizontalBarDividesByNothing) {
  auto* narrow = new GUI::GUIScrollBar(0, 400, 30, 16, GUI::SliderHorizontal, 0);
  root->Add(narrow);
  EXPECT_EQ(16, narrow->FirstButton()->Width());
  EXPECT_EQ(14, narrow->SecondButton()->X());
  EXPECT_EQ(-2, narrow->GetSlider()->Width());
  narrow->SetRange(0, 50, 10);
  narrow->SetVisibleArea(10);
  narrow->SetPosition(25);
  narrow->GetSlider()->SetThumbOffset(5);
  EXPECT_EQ(0, narrow->GetSlider()->ThumbOffset());
}

TEST_F(ScrollBarTest, DescriptionAndSave) {
  Qor::Strings::XMLElement e;
  e.SetAttribute("Width", "240");
  e.SetAttribute("Height", "20");
  // This is 0x80000000 written as a signed number. It has to survive parsing with its top bit,
  // which turns the bar made vertical in SetUp into a horizontal one.
  e.SetAttribute("Style", "-2147483648");
  e.SetAttribute("Min", "5");
  e.SetAttribute("Max", "105");
  e.SetAttribute("VisibleArea", "20");
  bar->ParseXML(&e, nullptr);
  EXPECT_TRUE(Slider()->IsHorizontal());
  EXPECT_EQ(200, Slider()->Width());
  EXPECT_EQ(40, Slider()->GetThumbLength());
  Qor::Strings::XMLElement saved;
  bar->SaveXML(&saved);
  EXPECT_EQ("5", saved.GetAttribute("Min"));
  EXPECT_EQ("105", saved.GetAttribute("Max"));
  EXPECT_EQ("20", saved.GetAttribute("VisibleArea"));
}

// The four pictures differ in width, 1 to 4, so the width found on a button tells which picture it
// was given.
TEST_F(ScrollBarTest, ArrowPicturesFollowTheOrientation) {
  GUITest::FakeTexture texture{64, 64};
  bar->SetCustomSection(GUI::SectionArrowUp, GUITest::SectionOf(&texture, 1, 1));
  bar->SetCustomSection(GUI::SectionArrowDown, GUITest::SectionOf(&texture, 2, 2));
  bar->SetCustomSection(GUI::SectionArrowLeft, GUITest::SectionOf(&texture, 3, 3));
  bar->SetCustomSection(GUI::SectionArrowRight, GUITest::SectionOf(&texture, 4, 4));
  // Adds and removes no style bit, so the bar is still vertical and its buttons show the up and
  // down pictures.
  bar->ModifyStyle(0, 0);
  EXPECT_EQ(1, bar->FirstButton()->GetCustomSection(GUI::kSectionButtonOverlay).width);
  EXPECT_EQ(2, bar->SecondButton()->GetCustomSection(GUI::kSectionButtonOverlay).width);
  bar->ModifyStyle(GUI::SliderHorizontal, 0);
  EXPECT_EQ(3, bar->FirstButton()->GetCustomSection(GUI::kSectionButtonOverlay).width);
  EXPECT_EQ(4, bar->SecondButton()->GetCustomSection(GUI::kSectionButtonOverlay).width);
  EXPECT_TRUE(Slider()->IsHorizontal());
}

TEST_F(ScrollBarTest, CloneHasPartsOfItsOwn) {
  bar->SetRange(0, 50, 10);
  bar->SetPosition(20);
  std::unique_ptr<Korvo::ICloneAble> made(bar->Clone());
  auto* copy = dynamic_cast<GUI::GUIScrollBar*>(made.get());
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ("Scrollbar", copy->GetClassName());
  // Three and not six: the copy builds its own parts and does not get copies of the source's parts
  // on top of them.
  EXPECT_EQ(3u, copy->Children().size());
  EXPECT_NE(bar->GetSlider(), copy->GetSlider());
  EXPECT_EQ(20, copy->GetPosition());
  GUITest::OutputLog copyOutputs;
  copy->AddListener(&copyOutputs);
  copy->ScrollBy(5);
  EXPECT_EQ(1, copyOutputs.Count(GUI::OutputScrolled, copy));
  EXPECT_EQ(20, bar->GetPosition());
  // copyOutputs is declared after made and so is destroyed before it; the copy must not be left
  // pointing at a dead listener.
  copy->RemoveListener(&copyOutputs);
}

}  // namespace
