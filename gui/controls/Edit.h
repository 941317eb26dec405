#pragma once
// The edit field: one line of text or, with style 0x200, many lines with a vertical and
// a horizontal scroll bar. It keeps a caret and a selection anchor, takes the mouse, the
// cursor keys, Backspace, Delete, Enter, and cut, copy and paste through the system
// clipboard, filters typed characters, blinks its caret and reports the user's changes
// (output 0x5000; 0x5001 for Enter with style 0x100).

#include <cstdint>
#include <string>
#include <vector>

#include "gui/core/GUIComponent.h"

namespace GUI {

class GUIScrollBar;

// A place in the text: a column (0 = before the first character) of a line.
struct TextPoint {
  std::int32_t column = 0;
  std::int32_t line = 0;
};

enum EditStyle : std::uint32_t {
  EditDecimal = 0x1,        // digits, one "." per line, "-" at column 0
  EditInteger = 0x2,        // digits, "-" at column 0
  EditUpperCase = 0x4,      // wins over lower case
  EditLowerCase = 0x8,
  EditNoMinus = 0x10,       // no "-" for the number styles
  EditEnterReports = 0x100,  // Enter reports 0x5001 instead of breaking the line
  EditMultiLine = 0x200,
  EditReadOnly = 0x400,
  EditWordWrap = 0x800,
  EditFollowCaret = 0x1000,
};

template <class Base, class ScrollBar>
class AbstractEdit : public Base {
 public:
  // Built at (0, 0) with the width; the owner places and sizes it.
  AbstractEdit(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t style,
               std::int32_t id);
  using Component::ProcessEvent;

  // -1: no limit.
  virtual void SetMaxCharacters(std::int32_t count) { maxCharacters_ = count; }
  // False while the field cannot show a caret (disabled, unfocused, or the blink's dark half).
  virtual bool GetCaretRect(Qor::Rect* out);
  // Measures the caret's x; keepScroll leaves the first visible column alone.
  virtual void UpdateCaret(bool keepScroll);
  virtual std::string GetSelectedText() const;
  virtual bool HasSelection() const;
  // Points as (column, line); all four -1 select everything; a point outside the text
  // is refused without change.
  virtual void SetSelection(TextPoint start, TextPoint end);
  std::uint32_t ModifyStyle(std::uint32_t add, std::uint32_t remove) override;
  // Caret and visible lines are measured again with the new font.
  void SetFont(KFont* font) override;
  void Update(float elapsed) override;
  bool ParseXML(const Qor::Strings::XMLElement* element, Qor::IEnvironment* environment) override;
  // The caption is the text typed into the field.
  bool CaptionIsUserText() const override { return true; }
  // The scroll bars' 0x6000 outputs.
  bool ProcessEvent(const OutputEvent& event) override;

  // The lines joined with "\r\n".
  std::string Text() const;
  const std::vector<std::string>& Lines() const { return lines_; }
  TextPoint Caret() const { return caret_; }
  TextPoint Anchor() const { return anchor_; }
  std::int32_t MaxCharacters() const { return maxCharacters_; }
  void SetAllowedCharacters(const std::string& allowed) { allowed_ = allowed; }
  const std::string& AllowedCharacters() const { return allowed_; }
  std::int32_t FirstVisibleColumn() const { return firstColumn_; }
  std::int32_t FirstVisibleLine() const { return firstLine_; }
  std::int32_t VisibleLines() const { return visibleLines_; }
  std::int32_t CaretX() const { return caretX_; }
  float BlinkTime() const { return blinkTime_; }
  ScrollBar* VerticalBar() const { return verticalBar_; }
  ScrollBar* HorizontalBar() const { return horizontalBar_; }

 protected:
  bool OnEvent(const ComponentEvent& event) override;
  // The text height of the font, at least 1; fallback without a font.
  std::int32_t LineHeight(std::int32_t fallback) const;
  // The start and end of the selection in text order.
  void NormalizedSelection(TextPoint* start, TextPoint* end) const;
  // The pixel width of characters [from, to) of a line, letter spacing included.
  std::int32_t MeasureColumns(const std::string& line, std::int32_t from, std::int32_t to) const;
  // The client rectangle at (0, 0).
  Qor::Rect LocalClientRect() const;

 private:
  void MakeScrollBars(std::int32_t verticalId, std::int32_t horizontalId);
  ScrollBar* MakeScrollBar(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           std::uint32_t style, std::int32_t id);
  void DropScrollBars();
  void LayOutScrollBars();
  // After every change: the ranges, the visible lines and the bars' positions from the
  // first visible line and column; the caption follows the text.
  void UpdateScrollBars();
  // Moves the first visible line only; the scroll bars update that follows sets the bar.
  void MakeCaretLineVisible();
  void InsertText(TextPoint at, const std::string& text);
  void ReplaceSelection(const std::string& text);
  void ClearAnchor() { anchor_ = TextPoint{-1, -1}; }
  bool HasAnchor() const { return anchor_.column != -1 || anchor_.line != -1; }
  void ResetText(const char* text);
  void PlaceCaretAt(Qor::Point point);
  bool OnMouseMove(const ComponentEvent& event);
  bool OnKeyDown(const ComponentEvent& event);
  bool OnCharacter(const ComponentEvent& event);
  bool OnCaretKey(std::uint16_t key, bool ctrl, bool shift, bool& passOn);
  bool DeleteForward();
  bool DeleteBackward();
  bool OnEnter();
  void Paste();
  bool Accepts(char c) const;
  void ReportChange();

  bool mouseSelecting_ = false;
  std::string allowed_;
  std::int32_t caretX_ = 0;
  TextPoint anchor_{-1, -1};
  std::int32_t maxCharacters_ = -1;
  std::int32_t firstColumn_ = 0;
  std::int32_t firstLine_ = 0;
  TextPoint caret_;
  std::int32_t visibleLines_ = 1;
  float blinkTime_ = 0.0f;
  ScrollBar* horizontalBar_ = nullptr;
  ScrollBar* verticalBar_ = nullptr;
  std::vector<std::string> lines_{std::string()};
  bool syncingCaption_ = false;
};

class GUIEdit : public AbstractEdit<GUIComponent, GUIScrollBar> {
 public:
  static constexpr const char* kFactoryName = "Edit";

  explicit GUIEdit(std::int32_t x = 0, std::int32_t y = 0, std::int32_t width = 0, std::int32_t height = 0,
                   std::uint32_t style = 0, std::int32_t id = 0);

  Korvo::ICloneAble* Clone() override;
  // Caret, selection bands, then the visible lines.
  void DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) override;

 protected:
  bool OnEvent(const ComponentEvent& event) override;

 private:
  void TakeBackgroundColour();
  void DrawRow(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y, std::int32_t line,
               const Qor::Rect& rect);
};

}  // namespace GUI
