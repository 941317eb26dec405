/*
 * Edits 8-bit text kept in lines_, one string per line without its break. Typing, pasting and
 * captions go through InsertText or ReplaceSelection, which then refresh the caret and the scroll
 * bars; changes by the user are also reported as OutputEditChanged. The selection lies between
 * anchor_ and caret_. View and bars drive each other: UpdateScrollBars sets the bars from
 * firstLine_ and firstColumn_, and ProcessEvent writes the bars' positions back. lines_ must hold
 * at least one line and caret_ must lie inside it, because methods index with it unchecked.
 */
#include "gui/controls/Edit.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/data/XMLElement.h"
#include "base/plugin_border/IFont.h"
#include "base/text/NumberText.h"
#include "gui/components/ComponentCopy.h"
#include "gui/controls/Clipboard.h"
#include "gui/controls/ControlSupport.h"
#include "gui/controls/ScrollBar.h"
#include "gui/core/DescribedNumbers.h"
#include "gui/core/GUIComponentDisplayer.h"
#include "gui/drawing/TextLayout.h"

namespace GUI {

namespace {

constexpr std::int32_t kBarThickness = 20;
constexpr std::int32_t kVerticalBarId = 2000000;
constexpr std::int32_t kHorizontalBarId = 2000001;
constexpr std::uint32_t kHorizontalBarStyle = 0x80000000u;
// Columns by which the view moves at a time while it follows the caret.
constexpr std::int32_t kFollowStep = 3;
// The last column the horizontal bar can scroll to.
constexpr std::int32_t kHorizontalRange = 2000;
constexpr std::int32_t kHeightWithoutFont = 20;
constexpr std::int32_t kRowPitchWithoutFont = 12;
constexpr std::int32_t kCaretWidth = 2;
constexpr int kColourCursor = 32;
// The tallest letters of the 8-bit code page: umlauts, sharp s and descenders.
constexpr char kTallLetters[] = "\xC4\xD6\xDC\xDF\x79\x67";
constexpr std::intptr_t kCtrl = 0x1;
constexpr std::intptr_t kShift = 0x2;
// The parts of a scroll bar (its arrow buttons and slider) that take no focus on click.
constexpr std::int32_t kScrollBarPartIds[] = {-16, -15, -14};

enum EditKey : std::uint16_t {
  KeyBackspace = 14,
  KeyCut = 45,
  KeyCopy = 46,
  KeyPaste = 47,
  KeyPadLeft = 75,
  KeyPadRight = 77,
  KeyPadDelete = 83,
  KeyLeft = 203,
  KeyRight = 205,
  KeyDelete = 211,
};

bool IsKey(std::uint16_t key, std::uint16_t a, std::uint16_t b) { return key == a || key == b; }

std::int32_t Length(const std::string& line) { return static_cast<std::int32_t>(line.size()); }

// TextWidth takes a zero-terminated text, so the character is wrapped in one.
std::int32_t CharWidth(KFont* font, char c) {
  const char text[2] = {c, 0};
  return font->TextWidth(text);
}

// Compares directly, which holds for negative char values too and does not depend on the locale.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Position, height and id are not used: the field starts at 0, 0 with no height and gets its place
// from later calls.
template <class Base, class ScrollBar>
AbstractEdit<Base, ScrollBar>::AbstractEdit(std::int32_t, std::int32_t, std::int32_t width, std::int32_t,
                                            std::uint32_t style, std::int32_t)
    : Base(0, 0, width, 0, 0) {
  this->SetClassName("Edit");
  this->ModifyFlags(FlagTabStop, 0);
  this->SetTextAlignment(13);
  // Removing all bits and adding style sets exactly that style, without the scroll bar work of
  // this class's ModifyStyle.
  Base::ModifyStyle(style, ~0u);
  this->RecalcClientRect();
  // Made before ModifyStyle runs, so that the bars get these ids; ModifyStyle makes missing bars
  // with id 0.
  if (style & EditMultiLine) MakeScrollBars(kVerticalBarId, kHorizontalBarId);
  // Changes no bit; it is called to lay out the bars and set their ranges.
  ModifyStyle(0, 0);
  this->RecalcClientRect();
}

template <class Base, class ScrollBar>
ScrollBar* AbstractEdit<Base, ScrollBar>::MakeScrollBar(std::int32_t x, std::int32_t y, std::int32_t width,
                                                        std::int32_t height, std::uint32_t style,
                                                        std::int32_t id) {
  auto* bar = new ScrollBar(x, y, width, height, style, id);
  // A click on the bar or its parts then leaves the focus, and with it the caret, in the field.
  bar->ModifyFlags(FlagNoFocusOnClick, 0);
  for (std::int32_t part : kScrollBarPartIds)
    if (Component* child = bar->FindChildByID(part)) child->ModifyFlags(FlagNoFocusOnClick, 0);
  return bar;
}

// Can be called repeatedly: an existing bar keeps its id, and one that already has a parent is not
// added or listened to a second time.
template <class Base, class ScrollBar>
void AbstractEdit<Base, ScrollBar>::MakeScrollBars(std::int32_t verticalId, std::int32_t horizontalId) {
  const std::int32_t w = this->ClientWidth();
  const std::int32_t h = this->ClientHeight();
  if (!verticalBar_)
    verticalBar_ = MakeScrollBar(w - kBarThickness, 0, kBarThickness, h - kBarThickness, 0, verticalId);
  if (!horizontalBar_)
    horizontalBar_ = MakeScrollBar(0, h - kBarThickness, w, kBarThickness, kHorizontalBarStyle, horizontalId);
  for (ScrollBar* bar : {horizontalBar_, verticalBar_}) {
    if (bar->GetParent()) continue;
    this->Add(bar);
    bar->AddListener(this);
  }
}

template <class Base, class ScrollBar>
void AbstractEdit<Base, ScrollBar>::DropScrollBars() {
  for (ScrollBar* bar : {horizontalBar_, verticalBar_})
    if (bar) this->Delete(bar);
  // A null pointer is how the other methods know that there are no bars.
  horizontalBar_ = nullptr;
  verticalBar_ = nullptr;
}

// Keeps the scroll bars in step with EditMultiLine: without the bit they are deleted, with it they
// are made when missing and laid out again, as EditWordWrap may have changed too.
template <class Base, class ScrollBar>
std::uint32_t AbstractEdit<Base, ScrollBar>::ModifyStyle(std::uint32_t add, std::uint32_t remove) {
  const std::uint32_t style = Base::ModifyStyle(add, remove);
  if (!(style & EditMultiLine)) {
    DropScrollBars();
    return style;
  }
  MakeScrollBars(0, 0);
  LayOutScrollBars();
  UpdateScrollBars();
  return style;
}

// A new font changes where the caret is drawn and how many lines fit, so both are computed again.
// The first visible column stays.
template <class Base, class ScrollBar>
void AbstractEdit<Base, ScrollBar>::SetFont(KFont* font) {
  Base::SetFont(font);
  UpdateCaret(true);
  UpdateScrollBars();
}

// The order matters: the horizontal bar's height is settled first, the vertical bar ends above it,
// and the horizontal bar ends beside the vertical one. In a client area of 200 by 100 with bars of
// 20, the vertical bar stands at x 180, 80 high, and the horizontal one at y 80, 180 wide. With
// word wrap the horizontal bar has height 0 and the vertical one gets the full 100.
template <class Base, class ScrollBar>
void AbstractEdit<Base, ScrollBar>::LayOutScrollBars() {
  if (!verticalBar_ || !horizontalBar_) return;
  const std::int32_t w = this->ClientWidth();
  const std::int32_t h = this->ClientHeight();
  const std::int32_t barHeight = (this->Style() & EditWordWrap) ? 0 : kBarThickness;
  horizontalBar_->SetSize(horizontalBar_->Width(), barHeight);
  // Qualified because SetPosition of the bar itself sets the scroll position.
  verticalBar_->Component::SetPosition(w - verticalBar_->Width(), 0);
  verticalBar_->SetSize(verticalBar_->Width(), h - horizontalBar_->Height());
  horizontalBar_->Component::SetPosition(0, h - horizontalBar_->Height());
  horizontalBar_->SetSize(w - verticalBar_->Width(), horizontalBar_->Height());
}

template <class Base, class ScrollBar>
std::int32_t AbstractEdit<Base, ScrollBar>::LineHeight(std::int32_t fallback) const {
  KFont* font = this->GetFont();
  // A font without height must not stop the field: a line is then one unit high.
  return font ? std::max(1, font->TextHeight(nullptr)) : fallback;
}

template <class Base, class ScrollBar>
Qor::Rect AbstractEdit<Base, ScrollBar>::LocalClientRect() const {
  return Qor::Rect{0, 0, this->ClientWidth(), this->ClientHeight()};
}

template <class Base, class ScrollBar>
void AbstractEdit<Base, ScrollBar>::UpdateScrollBars() {
  // SetCaption comes back to OnEvent as EventSetCaption; the flag keeps it from resetting the
  // text, which would move the caret and lead here again.
  if (!syncingCaption_) {
    // The component's caption follows the text, so that whoever reads it sees the lines.
    syncingCaption_ = true;
    this->Component::SetCaption(Text());
    syncingCaption_ = false;
  }
  if (!verticalBar_ || !horizontalBar_) return;
  horizontalBar_->SetRange(0, kHorizontalRange, 0);
  KFont* font = this->GetFont();
  const std::int32_t h = font ? std::max(1, font->TextHeight(kTallLetters)) : kHeightWithoutFont;
  // At least 1, so that MakeCaretLineVisible can work even in a field lower than one line.
  visibleLines_ = std::max(1, (this->ClientHeight() - horizontalBar_->Height()) / h);
  const std::int32_t count = static_cast<std::int32_t>(lines_.size());
  verticalBar_->SetRange(0, count < visibleLines_ ? 0 : count - visibleLines_, 0);
  // The bars follow the view; a bar that must clamp moves the view back with its 0x6000.
  verticalBar_->SetPosition(firstLine_);
  // A column past the horizontal bar's reach leaves the bar where it is.
  if (firstColumn_ <= kHorizontalRange) horizontalBar_->SetPosition(firstColumn_);
}

template <class Base, class ScrollBar>
void AbstractEdit<Base, ScrollBar>::MakeCaretLineVisible() {
  if (caret_.line < firstLine_) {
    firstLine_ = caret_.line;
  } else if (caret_.line >= firstLine_ + visibleLines_) {
    firstLine_ = caret_.line - visibleLines_ + 1;
  }
}

// Width of the columns from from up to but not including to, with the letter spacing after each
// one. Both ends are clamped to the line, and without a font the width is 0.
template <class Base, class ScrollBar>
std::int32_t AbstractEdit<Base, ScrollBar>::MeasureColumns(const std::string& line, std::int32_t from,
                                                           std::int32_t to) const {
  KFont* font = this->GetFont();
  if (!font) return 0;
  const std::int32_t spacing = font->LetterSpacing();
  std::int32_t width = 0;
  for (std::int32_t i = std::max(0, from); i < to && i < Length(line); ++i)
    width += CharWidth(font, line[static_cast<std::size_t>(i)]) + spacing;
  return width;
}

// Turns the caret's column into caretX_, the pixel place at which it is drawn. With
// EditFollowCaret it first scrolls sideways until the caret is in view, unless keepScroll holds
// the view. Without a font nothing changes.
template <class Base, class ScrollBar>
void AbstractEdit<Base, ScrollBar>::UpdateCaret(bool keepScroll) {
  KFont* font = this->GetFont();
  if (!font) return;
  const std::string& line = lines_[static_cast<std::size_t>(caret_.line)];
  const bool follow = (this->Style() & EditFollowCaret) && !keepScroll;
  // Steps back until the caret's column is in view: from first column 10 with the caret at 5, the
  // view goes to 7 and then to 4.
  if (follow)
    while (caret_.column < firstColumn_) firstColumn_ = std::max(0, firstColumn_ - kFollowStep);
  caretX_ = MeasureColumns(line, firstColumn_, caret_.column);
  if (follow) {
    // Keeps two widths of "W" free at the right, so that the caret does not stick to the edge.
    const std::int32_t limit = this->Width() - 2 * font->TextWidth("W");
    // In a field too narrow for any text the walk ends with the caret at the left edge.
    while (caretX_ >= limit && firstColumn_ < caret_.column) {
      firstColumn_ = std::min(firstColumn_ + kFollowStep, caret_.column);
      caretX_ = MeasureColumns(line, firstColumn_, caret_.column);
    }
  }
  // Up to here caretX_ counts from the first visible column; the start that the alignment gives
  // the line is added last.
  caretX_ += AlignText(font, line.c_str(), this->TextAlignment(), LocalClientRect()).x;
}

template <class Base, class ScrollBar>
std::string AbstractEdit<Base, ScrollBar>::Text() const {
  std::string text;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // InsertText drops the "\r" as a control character, so this text splits into the same lines
    // when it is set again.
    if (i > 0) text += "\r\n";
    text += lines_[i];
  }
  return text;
}

// An anchor at the caret's own place selects nothing, so a click without a drag leaves no
// selection.
template <class Base, class ScrollBar>
bool AbstractEdit<Base, ScrollBar>::HasSelection() const {
  return HasAnchor() && (anchor_.column != caret_.column || anchor_.line != caret_.line);
}

// Puts anchor and caret in text order, whichever way the selection was made. start is the first
// selected column and end the one after the last. The anchor must be set.
template <class Base, class ScrollBar>
void AbstractEdit<Base, ScrollBar>::NormalizedSelection(TextPoint* start, TextPoint* end) const {
  const bool anchorFirst =
      anchor_.line < caret_.line || (anchor_.line == caret_.line && anchor_.column < caret_.column);
  *start = anchorFirst ? anchor_ : caret_;
  *end = anchorFirst ? caret_ : anchor_;
}

// Joins lines with "\n", unlike Text(). With the lines "abc" and "def", a selection from column 1
// of the first to column 2 of the second gives "bc\nde".
template <class Base, class ScrollBar>
std::string AbstractEdit<Base, ScrollBar>::GetSelectedText() const {
  if (!HasSelection()) return std::string();
  TextPoint s, e;
  NormalizedSelection(&s, &e);
  const auto at = [this](std::int32_t line) -> const std::string& { return lines_[static_cast<std::size_t>(line)]; };
  if (s.line == e.line) return at(s.line).substr(s.column, e.column - s.column);
  std::string text = at(s.line).substr(s.column) + "\n";
  for (std::int32_t line = s.line + 1; line < e.line; ++line) text += at(line) + "\n";
  return text + at(e.line).substr(0, e.column);
}

// Four times -1 selects the whole text. Otherwise both points must lie in the text, where a column
// equal to the line's length is the place behind it; if either does not, the old selection stays.
template <class Base, class ScrollBar>
void AbstractEdit<Base, ScrollBar>::SetSelection(TextPoint start, TextPoint end) {
  const std::int32_t count = static_cast<std::int32_t>(lines_.size());
  const auto valid = [&](TextPoint p) {
    return p.line >= 0 && p.line < count && p.column >= 0 &&
           p.column <= Length(lines_[static_cast<std::size_t>(p.line)]);
  };
  if (start.column == -1 && start.line == -1 && end.column == -1 && end.line == -1) {
    anchor_ = TextPoint{0, 0};
    caret_ = TextPoint{Length(lines_.back()), count - 1};
  } else if (valid(start) && valid(end)) {
    anchor_ = start;
    caret_ = end;
  }
  UpdateCaret(false);
}

// Cuts the line at the given point, appends the characters one by one and hangs the cut-off tail
// on the last line written. Inserting "X\nY" at column 2 of "abcd" gives "abX" and "Ycd", with the
// caret behind the Y. The point must lie in the text.
template <class Base, class ScrollBar>
void AbstractEdit<Base, ScrollBar>::InsertText(TextPoint at, const std::string& text) {
  // An index and not a reference, because inserting lines can move the strings in memory.
  std::size_t i = static_cast<std::size_t>(at.line);
  const std::string tail = lines_[i].substr(static_cast<std::size_t>(at.column));
  lines_[i].resize(static_cast<std::size_t>(at.column));
  KFont* font = this->GetFont();
  const bool wrap = (this->Style() & EditWordWrap) && font;
  const std::int32_t available = this->ClientWidth() - (verticalBar_ ? verticalBar_->Width() : 0);
  const std::int32_t wrapWidth = wrap ? available - font->TextWidth("W") : 0;
  // The limit -1 becomes the largest unsigned number here, so such a line does not count as full.
  const auto full = [&]() {
    return static_cast<std::uint32_t>(lines_[i].size()) >= static_cast<std::uint32_t>(maxCharacters_);
  };
  for (char c : text) {
    if (c == '\n') {
      lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::string());
      ++i;
      continue;
    }
    // A full line takes nothing more; the text goes on at its next line break.
    if (static_cast<unsigned char>(c) < 32 || full()) continue;
    // Tested before c is added. A line that has reached the width gives its last word to a new
    // line and loses the blank before it: "hello wor" becomes "hello" and "wor", and c goes behind
    // "wor". A line without a blank stays whole and c starts the next one.
    if (wrap && font->TextWidth(lines_[i].c_str()) >= wrapWidth) {
      const std::size_t blank = lines_[i].rfind(' ');
      std::string moved;
      if (blank != std::string::npos) {
        moved = lines_[i].substr(blank + 1);
        lines_[i].resize(blank);
      }
      lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(i) + 1, moved);
      ++i;
      if (full()) continue;
    }
    lines_[i] += c;
  }
  // Taken before the tail is added, so that the caret stands right behind the inserted text.
  caret_.column = Length(lines_[i]);
  lines_[i] += tail;
  caret_.line = static_cast<std::int32_t>(i);
  UpdateCaret(false);
  // Has to come before UpdateScrollBars, which passes firstLine_ on to the bar.
  if (this->Style() & EditFollowCaret) MakeCaretLineVisible();
  UpdateScrollBars();
}

// Removes the selection and inserts text in its place; an empty text just deletes. With "abc",
// "def" and "ghi" selected from column 1 of the first line to column 2 of the third, head and tail
// make "ai", the other two lines go, and inserting "X" gives "aXi". The anchor must be set.
template <class Base, class ScrollBar>
void AbstractEdit<Base, ScrollBar>::ReplaceSelection(const std::string& text) {
  TextPoint s, e;
  NormalizedSelection(&s, &e);
  std::string& head = lines_[static_cast<std::size_t>(s.line)];
  const std::string tail = lines_[static_cast<std::size_t>(e.line)].substr(static_cast<std::size_t>(e.column));
  // Head and tail of the selection become one line, whatever lay between goes.
  head = head.substr(0, static_cast<std::size_t>(s.column)) + tail;
  lines_.erase(lines_.begin() + s.line + 1, lines_.begin() + e.line + 1);
  caret_ = s;
  // The anchor may point into a line that was just erased.
  ClearAnchor();
  InsertText(s, text);
  caret_.column = std::min(caret_.column, Length(lines_[static_cast<std::size_t>(caret_.line)]));
  UpdateCaret(false);
  UpdateScrollBars();
}

template <class Base, class ScrollBar>
void AbstractEdit<Base, ScrollBar>::ResetText(const char* text) {
  // One empty line is the smallest text the class works with; a null text ends up as this.
  lines_.assign(1, std::string());
  firstColumn_ = 0;
  firstLine_ = 0;
  caret_ = TextPoint{};
  caretX_ = 0;
  ClearAnchor();
  InsertText(TextPoint{}, text ? text : "");
  // A field that does not follow the caret shows its text from the first column.
  if (!(this->Style() & EditFollowCaret)) {
    firstColumn_ = 0;
    caret_.column = 0;
    caretX_ = 0;
  }
}

// False when no caret is to be drawn: in a disabled field, without the focus, or in the dark half
// of the blinking.
template <class Base, class ScrollBar>
bool AbstractEdit<Base, ScrollBar>::GetCaretRect(Qor::Rect* out) {
  if (!out || !Component::IsEnabledInTree(this) || !this->HasFlag(FlagFocus)) return false;
  if (blinkTime_ > 0.5f) {
    *out = Qor::Rect{};
    return false;
  }
  const std::int32_t h = LineHeight(this->Height());
  // In a multi-line field the caret's row counts from the first visible line. A single line is
  // centred: a client height of 20 and a line of 12 put it at 4.
  const std::int32_t top =
      (this->Style() & EditMultiLine) ? (caret_.line - firstLine_) * h : (this->ClientHeight() - h) / 2;
  *out = Qor::Rect{caretX_, top, caretX_ + kCaretWidth, top + h};
  return true;
}

template <class Base, class ScrollBar>
void AbstractEdit<Base, ScrollBar>::Update(float elapsed) {
  Base::Update(elapsed);
  // Keeps the time within one second, of which GetCaretRect shows the caret in the first half: 0.9
  // plus 0.3 goes on at 0.2.
  blinkTime_ = std::fmod(blinkTime_ + elapsed, 1.0f);
  if (blinkTime_ < 0.0f) blinkTime_ = 0.0f;
}

template <class Base, class ScrollBar>
bool AbstractEdit<Base, ScrollBar>::ParseXML(const Qor::Strings::XMLElement* element,
                                             Qor::IEnvironment* environment) {
  const bool parsed = Base::ParseXML(element, environment);
  if (!element) return parsed;
  // An empty set allows every character, because the tests on input skip it.
  if (element->HasAttribute("AllowedCharacters")) allowed_ = element->GetAttribute("AllowedCharacters");
  if (element->HasAttribute("MaxCharacters")) {
    // A negative count is no limit.
    const std::int64_t count = Qor::StringToNumber(element->GetAttribute("MaxCharacters"));
    maxCharacters_ = count < 0 ? -1 : DescribedCount(count);
  }
  return parsed;
}

// Takes over the position of a scrolled bar. Just the horizontal one needs UpdateCaret, since
// caretX_ depends on the first column, while the caret's row is worked out when it is drawn.
template <class Base, class ScrollBar>
bool AbstractEdit<Base, ScrollBar>::ProcessEvent(const OutputEvent& event) {
  if (event.type != OutputScrolled) return false;
  if (event.sender == verticalBar_ && verticalBar_) {
    firstLine_ = static_cast<std::int32_t>(event.p1);
  } else if (event.sender == horizontalBar_ && horizontalBar_) {
    firstColumn_ = static_cast<std::int32_t>(event.p1);
    // Holds the view: following the caret here would undo the user's scrolling at once.
    UpdateCaret(true);
  }
  return false;
}

template <class Base, class ScrollBar>
void AbstractEdit<Base, ScrollBar>::ReportChange() {
  this->PostOutputEvent(OutputEditChanged);
}

template <class Base, class ScrollBar>
bool AbstractEdit<Base, ScrollBar>::OnEvent(const ComponentEvent& event) {
  // A hidden field swallows input, so it goes no further.
  if (IsControlInput(event.type) && !this->IsVisible()) return true;
  switch (event.type) {
    case EventMouseMove:
      return OnMouseMove(event);
    case EventWheel:
      if (verticalBar_) return verticalBar_->HandleEvent(&event);
      break;
    case EventLeftDown:
      // The press drops the old selection and takes the capture, so that a drag goes on outside
      // the field. Caret and new anchor are set by PlaceCaretAt when the mouse moves with the
      // button down.
      ClearAnchor();
      TakeCapture(this);
      mouseSelecting_ = true;
      break;
    case EventLeftUp:
      ReleaseCaptureHeldBy(this);
      mouseSelecting_ = false;
      if (!HasSelection()) ClearAnchor();
      break;
    case EventKeyDown:
      // A read-only field leaves its keys to the component, so caret keys and copying are not
      // handled here either.
      if (this->Style() & EditReadOnly) break;
      return OnKeyDown(event);
    case EventKeyChar:
      if (this->Style() & EditReadOnly) break;
      return OnCharacter(event);
    case EventSetSize:
      // The base takes the size first, because the bars are laid out from the new client size.
      Base::OnEvent(event);
      LayOutScrollBars();
      UpdateScrollBars();
      return true;
    case EventSetCaption:
      Base::OnEvent(event);
      // A caption set from outside replaces the whole text; the one UpdateScrollBars sets is just
      // a copy of it.
      if (!syncingCaption_) ResetText(reinterpret_cast<const char*>(event.param));
      return true;
    default:
      break;
  }
  return Base::OnEvent(event);
}

template <class Base, class ScrollBar>
bool AbstractEdit<Base, ScrollBar>::OnMouseMove(const ComponentEvent& event) {
  if (event.buttons & kLeftButton) PlaceCaretAt(ClientPoint(this, event));
  return Base::OnEvent(event);
}

template <class Base, class ScrollBar>
void AbstractEdit<Base, ScrollBar>::PlaceCaretAt(Qor::Point point) {
  KFont* font = this->GetFont();
  const Qor::Rect client = LocalClientRect();
  const Qor::Point origin = AlignText(font, "", this->TextAlignment(), client);
  // Without a font the whole field counts as one line; the 1 avoids a division by zero in a field
  // without height.
  std::int32_t line = (point.y - origin.y) / LineHeight(this->Height() > 0 ? this->Height() : 1) + firstLine_;
  // Division rounds towards zero, so a point just above the text would otherwise count as the
  // first visible line.
  if (point.y - origin.y < 0 || line < 0) {
    line = 0;
    caret_.line = 0;
  }
  const bool exists = line < static_cast<std::int32_t>(lines_.size());
  if (exists) caret_.line = line;
  if (point.x - origin.x <= 0) {
    caret_.column = 0;
  } else if (exists) {
    const std::string& text = lines_[static_cast<std::size_t>(line)];
    std::int32_t x = AlignText(font, text.c_str(), this->TextAlignment(), client).x;
    const std::int32_t spacing = font ? font->LetterSpacing() : 0;
    // Stands when the point lies behind the last character and the loop finds nothing.
    caret_.column = Length(text);
    for (std::int32_t i = firstColumn_; i < Length(text); ++i) {
      const std::int32_t w = font ? CharWidth(font, text[static_cast<std::size_t>(i)]) : 0;
      if (point.x < x + w) {
        // The nearer side of the character wins. For one 10 wide starting at 30, a point at 34
        // puts the caret before it and one at 36 behind it.
        caret_.column = (point.x - x) * 2 > w ? i + 1 : i;
        break;
      }
      x += w + spacing;
    }
  }
  caret_.column = std::min(caret_.column, Length(lines_[static_cast<std::size_t>(caret_.line)]));
  // The first place reached in a drag becomes the anchor, and later moves take just the caret
  // along. An empty line starts no selection.
  if (mouseSelecting_ && exists && !lines_[static_cast<std::size_t>(line)].empty() && !HasAnchor()) anchor_ = caret_;
  UpdateCaret(false);
}

template <class Base, class ScrollBar>
bool AbstractEdit<Base, ScrollBar>::OnKeyDown(const ComponentEvent& event) {
  const bool ctrl = (event.param & kCtrl) != 0;
  const bool shift = (event.param & kShift) != 0;
  const std::uint16_t key = event.key;
  if (IsKey(key, KeyDelete, KeyPadDelete)) {
    if (DeleteForward()) ReportChange();
    return true;
  }
  if (key == KeyBackspace) {
    if (DeleteBackward()) ReportChange();
    return true;
  }
  if (IsKey(key, KeyEnter, KeyPadEnter)) return OnEnter();
  if (ctrl && (key == KeyCopy || key == KeyCut)) {
    const std::string selected = GetSelectedText();
    // Copying without a selection leaves the clipboard as it is.
    if (!selected.empty()) PutClipboardText(selected);
    // A cut is the user's change like any other.
    if (key == KeyCut && HasSelection()) {
      ReplaceSelection("");
      ReportChange();
    }
    return true;
  }
  if (ctrl && key == KeyPaste) {
    Paste();
    return true;
  }
  // Set by OnCaretKey for the up and down keys, which the component gets to see as well.
  bool passOn = false;
  if (OnCaretKey(key, ctrl, shift, passOn)) {
    UpdateCaret(false);
    UpdateScrollBars();
    return passOn ? Base::OnEvent(event) : true;
  }
  return Base::OnEvent(event);
}

// Returns whether the key moves the caret, even when it has no effect this time. The caller then
// refreshes the caret and the bars. In a single-line field the up and down keys do nothing but are
// passed on.
template <class Base, class ScrollBar>
bool AbstractEdit<Base, ScrollBar>::OnCaretKey(std::uint16_t key, bool ctrl, bool shift, bool& passOn) {
  const bool vertical = IsKey(key, KeyUp, KeyPadUp) || IsKey(key, KeyDown, KeyPadDown);
  const bool caretKey = IsKey(key, KeyLeft, KeyPadLeft) || IsKey(key, KeyRight, KeyPadRight) ||
                        IsKey(key, KeyHome, KeyPadHome) || IsKey(key, KeyEnd, KeyPadEnd) || vertical;
  if (!caretKey) return false;
  passOn = vertical;
  if (vertical && !(this->Style() & EditMultiLine)) return true;
  const std::int32_t last = static_cast<std::int32_t>(lines_.size()) - 1;
  const auto lineLength = [this](std::int32_t line) { return Length(lines_[static_cast<std::size_t>(line)]); };
  if (shift) {
    // A selection starts where the caret stands before the move, and an existing one is extended
    // from its old anchor. On an empty line no anchor is set.
    if (!HasSelection() && lineLength(caret_.line) > 0) anchor_ = caret_;
  } else {
    const bool had = HasSelection();
    ClearAnchor();
    // Without shift the first key press just drops the selection; the caret moves with the next
    // one.
    if (had) return true;
  }
  if (IsKey(key, KeyLeft, KeyPadLeft)) {
    if (caret_.column > 0) --caret_.column;
  } else if (IsKey(key, KeyRight, KeyPadRight)) {
    if (caret_.column < lineLength(caret_.line)) ++caret_.column;
  } else if (vertical) {
    const std::int32_t target = caret_.line + (IsKey(key, KeyUp, KeyPadUp) ? -1 : 1);
    if (target < 0 || target > last) {
      ClearAnchor();
      return true;
    }
    caret_.line = target;
    // The old column is not remembered: going from column 12 to a line of 5 characters leaves the
    // caret at 5, also on the way back.
    caret_.column = std::min(caret_.column, lineLength(target));
    MakeCaretLineVisible();
  } else if (IsKey(key, KeyHome, KeyPadHome)) {
    if (ctrl) {
      caret_ = TextPoint{};
      firstLine_ = 0;
    } else {
      caret_.column = 0;
    }
    firstColumn_ = 0;
  } else if (ctrl) {
    caret_ = TextPoint{lineLength(last), last};
    MakeCaretLineVisible();
  } else {
    caret_.column = lineLength(caret_.line);
  }
  return true;
}

// Returns whether the text changed, which decides about ReportChange. At the end of a line the
// next line is joined to it; at the end of the text nothing happens.
template <class Base, class ScrollBar>
bool AbstractEdit<Base, ScrollBar>::DeleteForward() {
  if (HasSelection()) {
    ReplaceSelection("");
    return true;
  }
  ClearAnchor();
  std::string& line = lines_[static_cast<std::size_t>(caret_.line)];
  if (caret_.column < Length(line)) {
    line.erase(static_cast<std::size_t>(caret_.column), 1);
  } else if (caret_.line + 1 < static_cast<std::int32_t>(lines_.size())) {
    line += lines_[static_cast<std::size_t>(caret_.line) + 1];
    lines_.erase(lines_.begin() + caret_.line + 1);
  } else {
    return false;
  }
  UpdateCaret(false);
  UpdateScrollBars();
  return true;
}

// Returns whether the text changed. At column 0 without a selection it leaves the text alone.
template <class Base, class ScrollBar>
bool AbstractEdit<Base, ScrollBar>::DeleteBackward() {
  if (HasSelection()) {
    ReplaceSelection("");
    return true;
  }
  ClearAnchor();
  if (caret_.column <= 0) return false;
  --caret_.column;
  lines_[static_cast<std::size_t>(caret_.line)].erase(static_cast<std::size_t>(caret_.column), 1);
  UpdateCaret(false);
  UpdateScrollBars();
  return true;
}

// Removes a selection in any case. EditEnterReports comes before EditMultiLine: with both set, the
// key is reported and breaks no line. In a single-line field without that style just the removal
// remains.
template <class Base, class ScrollBar>
bool AbstractEdit<Base, ScrollBar>::OnEnter() {
  const bool removed = HasSelection();
  if (removed) ReplaceSelection("");
  if (this->Style() & EditEnterReports) {
    this->PostOutputEvent(OutputEditEnter);
  } else if (this->Style() & EditMultiLine) {
    std::string& line = lines_[static_cast<std::size_t>(caret_.line)];
    // A copy, since the line is shortened next and the insertion may move the strings.
    const std::string rest = line.substr(static_cast<std::size_t>(caret_.column));
    line.resize(static_cast<std::size_t>(caret_.column));
    lines_.insert(lines_.begin() + caret_.line + 1, rest);
    caret_ = TextPoint{0, caret_.line + 1};
    ClearAnchor();
    MakeCaretLineVisible();
    UpdateCaret(false);
    UpdateScrollBars();
    ReportChange();
    return true;
  }
  // The line break above reports for itself; this covers a selection removed without one.
  if (removed) ReportChange();
  return true;
}

template <class Base, class ScrollBar>
void AbstractEdit<Base, ScrollBar>::Paste() {
  std::string text;
  if (!GetClipboardText(&text)) return;
  // A single-line field takes no line break; an allowed set keeps only its characters.
  const bool multiLine = (this->Style() & EditMultiLine) != 0;
  const auto refused = [&](char c) {
    if (c == '\n') return !multiLine;
    return !allowed_.empty() && allowed_.find(c) == std::string::npos;
  };
  // A "\r" may pass this test, but InsertText drops it with the other control characters.
  text.erase(std::remove_if(text.begin(), text.end(), refused), text.end());
  if (HasSelection()) {
    ReplaceSelection(text);
  } else {
    InsertText(caret_, text);
  }
  ClearAnchor();
  ReportChange();
}

// Restricts just the number styles, where digits pass at any place. A minus needs the caret at
// column 0 and no EditNoMinus. EditDecimal also takes a point when the line has none: "12.5"
// refuses a second one.
template <class Base, class ScrollBar>
bool AbstractEdit<Base, ScrollBar>::Accepts(char c) const {
  const std::uint32_t style = this->Style();
  if (!(style & (EditDecimal | EditInteger)) || IsDigit(c)) return true;
  const bool minus = c == '-' && caret_.column == 0 && !(style & EditNoMinus);
  if (style & EditInteger) return minus;
  const std::string& line = lines_[static_cast<std::size_t>(caret_.line)];
  return minus || (c == '.' && line.find('.') == std::string::npos);
}

template <class Base, class ScrollBar>
bool AbstractEdit<Base, ScrollBar>::OnCharacter(const ComponentEvent& event) {
  char c = static_cast<char>(event.key);
  // Control characters and those outside the allowed set go to the component. The set is compared
  // with the character as typed, before its case is changed.
  if (event.key < 32 || (!allowed_.empty() && allowed_.find(c) == std::string::npos)) return Base::OnEvent(event);
  const bool selection = HasSelection();
  const std::string& line = lines_[static_cast<std::size_t>(caret_.line)];
  const bool full = static_cast<std::uint32_t>(line.size()) >= static_cast<std::uint32_t>(maxCharacters_);
  // A full line still takes a character that replaces a selection. A refused character counts as
  // handled and goes no further.
  if ((full && !selection) || !Accepts(c)) return true;
  // tolower and toupper are undefined for negative values, which letters above 127 have in a
  // signed char.
  const unsigned char u = static_cast<unsigned char>(c);
  if (this->Style() & EditLowerCase) c = static_cast<char>(std::tolower(u));
  if (this->Style() & EditUpperCase) c = static_cast<char>(std::toupper(u));
  if (selection) {
    ReplaceSelection(std::string(1, c));
  } else {
    InsertText(caret_, std::string(1, c));
  }
  ClearAnchor();
  ReportChange();
  return true;
}

template class AbstractEdit<GUIComponent, GUIScrollBar>;

// --- the skin ---

GUIEdit::GUIEdit(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t style,
                 std::int32_t id)
    : AbstractEdit<GUIComponent, GUIScrollBar>(x, y, width, height, style, id) {
  SetTextAlignment((style & EditMultiLine) ? 17 : 13);
  TakeBackgroundColour();
  ModifyEdge(EdgeSunken, 0);
}

// Puts the background into this field's own ColourButtonFace: the root's button colour while the
// field or an ancestor is disabled, otherwise the window colour. Without a root the window colour
// is used in both cases.
void GUIEdit::TakeBackgroundColour() {
  const bool drawnDisabled = !IsEnabledInTree(this);
  GUIComponentDisplayer* root = GUIComponentDisplayer::Current();
  if (drawnDisabled && root) {
    SetColour(ColourButtonFace, root->GetColours()[ColourButtonFace] | kOpaque);
  } else {
    SetColour(ColourButtonFace, GetColour(ColourWindow));
  }
}

bool GUIEdit::OnEvent(const ComponentEvent& event) {
  if (event.type == EventEnable) {
    // Must run first, because TakeBackgroundColour asks for the new enabled state.
    const bool result = AbstractEdit<GUIComponent, GUIScrollBar>::OnEvent(event);
    TakeBackgroundColour();
    return result;
  }
  return AbstractEdit<GUIComponent, GUIScrollBar>::OnEvent(event);
}

Korvo::ICloneAble* GUIEdit::Clone() {
  // With the style given here, a multi-line copy makes its scroll bars at once.
  auto* copy = new GUIEdit(0, 0, Width(), 0, Style(), 0);
  CopySkinnedState(*this, *copy);
  copy->SetAllowedCharacters(AllowedCharacters());
  copy->SetMaxCharacters(MaxCharacters());
  copy->SetClassName(kFactoryName);
  return copy;
}

// Draws the caret first and then the rows over it, from the first visible line down to the last
// that fits whole or the end of the text. With a client height of 100 and lines of 12 that is 8
// rows. Without a font it is one.
void GUIEdit::DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) {
  if (!displayer) return;
  Qor::Rect caret;
  if (GetCaretRect(&caret))
    displayer->FillRect(x + caret.left, y + caret.top, caret.right - caret.left, caret.bottom - caret.top,
                        GetColour(kColourCursor));
  KFont* font = GetFont();
  const std::int32_t pitch = font ? LineHeight(kRowPitchWithoutFont) : kRowPitchWithoutFont;
  const std::int32_t rows = font ? std::max(1, ClientHeight() / pitch) : 1;
  const Qor::Rect rect = LocalClientRect();
  for (std::int32_t row = 0; row < rows; ++row) {
    const std::int32_t line = FirstVisibleLine() + row;
    if (line >= static_cast<std::int32_t>(Lines().size())) break;
    DrawRow(displayer, x, y + row * pitch, line, rect);
  }
}

// Draws a row without a visible selection in one go. Otherwise it fills a band behind the selected
// columns and draws the text before, inside and after it as separate pieces in their own colours.
void GUIEdit::DrawRow(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y, std::int32_t line,
                      const Qor::Rect& rect) {
  KFont* font = GetFont();
  const std::string& text = Lines()[static_cast<std::size_t>(line)];
  // The view may be scrolled past the end of a short line, which then shows nothing.
  const std::int32_t first = std::min(FirstVisibleColumn(), static_cast<std::int32_t>(text.size()));
  const std::string visible = text.substr(static_cast<std::size_t>(first));
  const std::int32_t flags = TextAlignment() & ~TextMultiLine;
  // The selected columns of this line that lie in view: [from, to).
  std::int32_t from = first;
  std::int32_t to = first;
  if (HasSelection() && font) {
    TextPoint s, e;
    NormalizedSelection(&s, &e);
    if (line >= s.line && line <= e.line) {
      // The selection is cut to this line and to the view. With the view starting at column 2 and
      // columns 1 to 4 selected, from is 2 and to is 5. Lines between the first and last selected
      // ones are covered to their ends.
      from = std::max(first, line == s.line ? s.column : 0);
      to = std::max(from, line == e.line ? e.column : static_cast<std::int32_t>(text.size()));
    }
  }
  if (to <= from) {
    displayer->DrawText(font, x, y, visible.c_str(), flags, GetColour(ColourWindowText), &rect);
    return;
  }
  const Qor::Point origin = AlignText(font, visible.c_str(), flags, rect);
  const std::int32_t bandX = origin.x + MeasureColumns(text, first, from);
  const std::int32_t bandWidth = MeasureColumns(text, from, to);
  const std::int32_t h = LineHeight(kRowPitchWithoutFont);
  // In a multi-line field y is already the top of the row; a single line is centred as in
  // GetCaretRect.
  const std::int32_t bandY = (Style() & EditMultiLine) ? 0 : (ClientHeight() - h) / 2;
  displayer->FillRect(x + bandX, y + bandY, bandWidth, h, displayer->GetColours()[ColourHighlight] | kOpaque);
  // Before, inside and after the selection, each piece where the whole line puts it.
  const std::int32_t row = flags & TextRowMask;
  struct Piece {
    std::int32_t from, to, left;
    std::uint32_t colour;
  };
  const Piece pieces[] = {
      {first, from, origin.x, GetColour(ColourWindowText)},
      {from, to, bandX, GetColour(ColourHighlightText)},
      {to, static_cast<std::int32_t>(text.size()), bandX + bandWidth, GetColour(ColourWindowText)},
  };
  for (const Piece& piece : pieces) {
    if (piece.to <= piece.from) continue;
    const std::string part = text.substr(static_cast<std::size_t>(piece.from),
                                         static_cast<std::size_t>(piece.to - piece.from));
    const Qor::Rect partRect{piece.left, rect.top, rect.right, rect.bottom};
    displayer->DrawText(font, x, y, part.c_str(), row, piece.colour, &partRect);
  }
}

}  // namespace GUI
