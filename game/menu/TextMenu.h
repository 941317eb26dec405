#pragma once
// The game's own menu: a column of large text lines centred on the screen it is drawn on,
// driven by the keyboard (Up, Down, Left, Right, Enter or a cannon key) and by the mouse,
// which it reads in the same screen pixels. Lines glow
// while selected or pointed at; adjustable lines answer Left and Right. Texts come from
// rows of the "GUI" text table and may carry '[key]' placeholders of the value registry.
// The owner reads the chosen flag after each update and may install a handler that the
// menu calls for choose, decrease and increase.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/events/Delegate.h"
#include "game/states/CannonKeys.h"
#include "gui/loader/CaptionValues.h"

class IGameHost;
class KFont;
class KRenderer;
namespace Korvo {
class KInput;
}
namespace Qor::Gamebase {
class LocalRegistry;
}

// Keyboard scan codes that the menus read.
namespace ScanCode {
constexpr int Escape = 1;
constexpr int O = 24;
constexpr int P = 25;
constexpr int Enter = 28;
constexpr int Up = 72;
constexpr int Left = 75;
constexpr int Right = 77;
constexpr int Down = 80;
constexpr int KeypadEnter = 156;
constexpr int ArrowUp = 200;
constexpr int ArrowLeft = 203;
constexpr int ArrowRight = 205;
constexpr int ArrowDown = 208;
}  // namespace ScanCode

// Drops the presses of the keys that are waiting to be reported, so that they do not
// act later.
void DiscardPresses(Korvo::KInput& input, std::initializer_list<int> scanCodes);

// The text with every '[key]' replaced by the registry's value of key (empty when there
// is none), as GUI captions expand theirs: searching again from the start after each
// replacement, so that values may hold placeholders too; a '[' without a ']' after it
// ends the expansion. At most MaxPlaceholderReplacements are made (and the text stays
// within the captions' length bound): a value that names itself, directly or through
// others, leaves its last placeholder standing instead of growing for ever.
constexpr int MaxPlaceholderReplacements = GUI::kMaxCaptionReplacements;
std::string ExpandPlaceholders(const std::string& text, const Qor::Gamebase::LocalRegistry& values);

struct TextMenuItem {
  // The line shown, placeholders already replaced.
  std::string text;
  // What the owner acts on: the row of the text table it was made from.
  std::int32_t id = 0;
  // A value for the owner; -1 when not given.
  std::int32_t parameter = -1;
  // 0.5 (dark) to 1.0 (lit).
  float brightness = 0.5f;
  // The line answers Left and Right.
  bool adjustable = false;
  // The row the text came from; -1 once the text was set directly.
  std::int32_t textId = -1;
};

class TextMenu {
 public:
  // Handler codes.
  enum Action : int { Choose = 1, Decrease = 2, Increase = 3 };
  using Handler = Qor::Delegate<void(int, TextMenuItem&)>;

  static constexpr float MinBrightness = 0.5f;
  static constexpr float MaxBrightness = 1.0f;
  // Brightness gained or lost per second.
  static constexpr float BrightnessRate = 3.0f;

  // Drops the presses pending for the menu's keys (see DiscardPendingPresses).
  TextMenu();

  // A line with row n of the "GUI" table, placeholders replaced, id n.
  void AddItem(std::int32_t row);
  // A line with row n of the table as it stands, id n, and the parameter.
  void AddItemWithParameter(std::int32_t row, std::int32_t parameter);
  // The first line made from row n reads the row again, placeholders replaced.
  void RefreshText(std::int32_t row);
  // The first line with the id gets the text, placeholders replaced; it no longer
  // follows its row.
  void SetItemText(std::int32_t id, const std::string& text);
  void SetAdjustable(std::int32_t id);
  // The first line with the id's parameter; 0 when there is none.
  std::int32_t GetParameter(std::int32_t id) const;

  // Drops the presses pending for Enter, the arrows and keypad Enter and the mouse
  // button's presses made so far, and takes the cannon keys held now as held before:
  // only a later press of them chooses.
  void DiscardPendingPresses();

  // Brightness, mouse hover and click, Up and Down, Left and Right on an adjustable
  // line, and choosing by Enter or a press of a cannon key.
  void Update(float elapsed);
  // Draws the lines through the menu's camera; nothing for an empty menu.
  void Render(KRenderer* renderer) const;

  void SetHandler(Handler handler) { handler_ = handler; }
  void SetCentre(std::int32_t x, std::int32_t y) {
    centreX_ = x;
    centreY_ = y;
  }
  void SetWidth(std::int32_t width) { width_ = width; }
  void SetHeight(std::int32_t height) { height_ = height; }

  const std::vector<TextMenuItem>& Items() const { return items_; }
  std::int32_t Selected() const { return selected_; }
  std::int32_t Hovered() const { return hovered_; }
  bool IsChosen() const { return chosen_; }
  // The owner acts on a choice and clears it (and the button-released flag) with it.
  void ClearChosen() {
    chosen_ = false;
    buttonReleased_ = false;
  }
  // What the owner acts on: the selected line's id; -1 when nothing is selected.
  std::int32_t ChosenLine() const;

  // Layout, shared by Update and Render: the column's height and the top of the line of
  // item i.
  std::int32_t Height() const;
  std::int32_t LineTop(std::int32_t i) const;

 private:
  TextMenuItem* FindItem(std::int32_t id);
  const TextMenuItem* FindItem(std::int32_t id) const;
  void AppendItem(std::int32_t row, std::string text, std::int32_t parameter);
  bool HasItem(std::int32_t index) const { return index >= 0 && index < static_cast<std::int32_t>(items_.size()); }

  // Widths and heights are the "GUI" font's at scale 1 (0 without the font).
  std::int32_t TextWidth(KFont* font, std::int32_t i) const;
  // The downward offset of item i's text within its line.
  std::int32_t TextOffset(KFont* font, std::int32_t i) const;
  // The width of the mouse area of adjustable lines.
  std::int32_t AdjustableWidth(KFont* font) const;

  // Twice the x of the column's middle on a screen of that width: the column is centred
  // on the screen, and the centre x is the middle of the play field's width.
  std::int32_t DoubledMiddle(std::int32_t screenWidth) const;

  void UpdateBrightness(float elapsed);
  // Positions are screen pixels; middle2 is the doubled middle of the column.
  std::int32_t ItemAt(KFont* font, std::int32_t middle2, int x, int y) const;
  void UpdateHover(KFont* font, std::int32_t middle2, int x, int y);
  // A click when the button went down since the last update: seen down after it was
  // seen up, or pressed (and maybe let go again) as the input's events tell.
  void UpdateClick(IGameHost& host, std::int32_t middle2, int x);
  bool Clicked(IGameHost& host);
  void UpdateUpDown(Korvo::KInput& input);
  // True when Left or Right was handed to the handler: the update ends there.
  bool UpdateLeftRight(Korvo::KInput& input);
  void UpdateChoice(Korvo::KInput& input);
  // True when one of the cannon keys went down since the last look.
  bool CannonKeyPressed();
  void ChooseSelected();
  void CallHandler(int code, std::int32_t index);

  std::int32_t lineHeight_ = 40;
  Handler handler_;
  std::vector<TextMenuItem> items_;
  std::int32_t centreX_ = 400;
  std::int32_t centreY_ = 300;
  // 0: the widest line, 2 x its text width + 50.
  std::int32_t width_ = 0;
  // 0: (number of items + 1) x line height - 10.
  std::int32_t height_ = 0;
  std::int32_t selected_ = 0;
  std::int32_t hovered_ = -1;
  bool buttonReleased_ = false;
  bool chosen_ = false;
  // The host's count of left-button presses at the last update; presses made before
  // the menu came are taken as seen.
  std::uint32_t buttonPressesSeen_ = 0;
  // Holding a cannon key chooses only once.
  CannonKeys cannonKeys_;
};
