/*
 * Runs and draws a column of text lines. Each update fades the brightness, places the mouse on a
 * line, handles a click and then takes the keys, so mouse and keyboard move one shared selection.
 * Drawing and mouse hits use the same layout functions, so that a line is hit where it is drawn. A
 * choice sets a flag that holds back further choices until the owner clears it, while adjustments
 * go straight to the handler and leave the flag alone.
 */
#include "game/menu/TextMenu.h"

#include <algorithm>
#include <cmath>

#include "base/math/Matrix4.h"
#include "base/plugin_border/KInput.h"
#include "base/plugin_border/KRenderer.h"
#include "engine/camera/KCamera.h"
#include "engine/values/LocalRegistry.h"
#include "game/app/GameHost.h"
#include "game/states/PlayField.h"
#include "game/world/GameSound.h"

namespace {

constexpr char ButtonSound[] = "Button";

// The size of the screen the menu draws on and reads the mouse on: the renderer's, or
// the play field's without one.
struct ScreenSize {
  int width;
  int height;
};

ScreenSize MenuScreen(KRenderer* renderer) {
  // A renderer that reports a size of 0 counts as none, because BuildTransforms divides by both
  // sizes.
  if (renderer && renderer->Width() > 0 && renderer->Height() > 0) return {renderer->Width(), renderer->Height()};
  return {PlayField::Width, PlayField::Height};
}

// The transforms under which a point (x, y, 0) lands on screen pixel (x, y).
struct MenuTransforms {
  Qor::matrix4 view;
  Qor::matrix4 projection;
  Qor::matrix4 world;
};

MenuTransforms BuildTransforms(const ScreenSize& screen) {
  const float width = static_cast<float>(screen.width), height = static_cast<float>(screen.height);
  MenuTransforms transforms;
  Korvo::KCamera camera;
  // The camera stands at y = height with its up direction towards negative y, so view y becomes
  // height - y. On a screen 600 high, y = 150 gives 450, and the projection makes that 450 x 2 /
  // 600 - 1 = 0.5, a quarter of the way down from the top.
  camera.SetLookAt({0.0f, height, 10.0f}, {0.0f, height, 0.0f}, {0.0f, -5.0f, 0.0f});
  camera.UpdateView();
  transforms.view = camera.Combined();
  transforms.projection.at(0, 0) = 2.0f / width;
  transforms.projection.at(1, 1) = 2.0f / height;
  transforms.projection.at(2, 2) = 0.01f;
  transforms.projection.at(3, 0) = -1.0f;
  transforms.projection.at(3, 1) = -1.0f;
  transforms.projection.at(3, 3) = 1.0f;
  transforms.world.setIdentity();
  return transforms;
}

// The mouse position on the screen: unprojected through the menu's transforms when a
// renderer is there.
void MousePoint(IGameHost& host, const ScreenSize& screen, int& x, int& y) {
  Korvo::KInput& input = host.Input();
  float point[3] = {static_cast<float>(input.MouseX()), static_cast<float>(input.MouseY()), 0.0f};
  if (KRenderer* renderer = host.Renderer()) {
    const MenuTransforms transforms = BuildTransforms(screen);
    Viewport viewport;
    renderer->GetViewport(&viewport);
    renderer->Unproject(point, &viewport, &transforms.projection, &transforms.view, &transforms.world);
  }
  // Rounded rather than cut off, so that a float result such as 99.9999 still means pixel 100.
  x = static_cast<int>(std::lround(point[0]));
  y = static_cast<int>(std::lround(point[1]));
}

// Either key's press; both are taken, so that neither is left for later.
bool Pressed(Korvo::KInput& input, int scanCode, int otherScanCode) {
  const bool first = input.KeyPressed(scanCode);
  const bool second = input.KeyPressed(otherScanCode);
  return first || second;
}

// Row n of the "GUI" table; empty without a host.
std::string RowText(std::int32_t row) {
  IGameHost* host = GameHost();
  return host ? host->GuiText(row) : std::string();
}

// The text with the registry's values in its placeholders; as it stands without a host.
std::string Expanded(const std::string& text) {
  IGameHost* host = GameHost();
  return host ? ExpandPlaceholders(text, host->Values()) : text;
}

}  // namespace

void DiscardPresses(Korvo::KInput& input, std::initializer_list<int> scanCodes) {
  // Reading a press uses it up, which is the whole purpose here, so the result is ignored.
  for (int scanCode : scanCodes) input.KeyPressed(scanCode);
}

std::string ExpandPlaceholders(const std::string& text, const Qor::Gamebase::LocalRegistry& values) {
  return GUI::ExpandCaptionValues(text, [&values](const std::string& key) { return values.GetValue(key); }).text;
}

TextMenu::TextMenu() { DiscardPendingPresses(); }

void TextMenu::AddItem(std::int32_t row) { AppendItem(row, Expanded(RowText(row)), -1); }

void TextMenu::AddItemWithParameter(std::int32_t row, std::int32_t parameter) {
  // Placeholders stay in the text for now, but a later RefreshText of the same row replaces them.
  AppendItem(row, RowText(row), parameter);
}

void TextMenu::AppendItem(std::int32_t row, std::string text, std::int32_t parameter) {
  TextMenuItem item;
  item.text = std::move(text);
  item.id = row;
  item.parameter = parameter;
  item.textId = row;
  items_.push_back(std::move(item));
  if (selected_ == -1) selected_ = 0;
}

void TextMenu::RefreshText(std::int32_t row) {
  for (TextMenuItem& item : items_) {
    if (item.textId != row) continue;
    item.text = Expanded(RowText(row));
    return;
  }
}

void TextMenu::SetItemText(std::int32_t id, const std::string& text) {
  if (TextMenuItem* item = FindItem(id)) {
    item->text = Expanded(text);
    // RefreshText searches by textId, so this keeps the row's text from overwriting the given one.
    // The id stays, and the owner still finds the line by it.
    item->textId = -1;
  }
}

void TextMenu::SetAdjustable(std::int32_t id) {
  if (TextMenuItem* item = FindItem(id)) item->adjustable = true;
}

std::int32_t TextMenu::GetParameter(std::int32_t id) const {
  const TextMenuItem* item = FindItem(id);
  // A line added without a parameter gives -1, so 0 means either a stored 0 or no such line.
  return item ? item->parameter : 0;
}

// With duplicate ids the earliest line wins. The pointer leads into the vector and may dangle once
// another line is appended.
TextMenuItem* TextMenu::FindItem(std::int32_t id) {
  auto found = std::find_if(items_.begin(), items_.end(), [id](const TextMenuItem& item) { return item.id == id; });
  return found == items_.end() ? nullptr : &*found;
}

const TextMenuItem* TextMenu::FindItem(std::int32_t id) const { return const_cast<TextMenu*>(this)->FindItem(id); }

std::int32_t TextMenu::ChosenLine() const {
  if (!HasItem(selected_)) return -1;
  const std::int32_t id = items_[selected_].id;
  // A line whose own id is -1 is reported by its index, since -1 already stands for no selection.
  return id == -1 ? selected_ : id;
}

void TextMenu::DiscardPendingPresses() {
  IGameHost* host = GameHost();
  if (!host) return;
  Korvo::KInput& input = host->Input();
  DiscardPresses(input, {ScanCode::Enter, ScanCode::KeypadEnter, ScanCode::Up, ScanCode::ArrowUp, ScanCode::Down,
                         ScanCode::ArrowDown, ScanCode::Left, ScanCode::ArrowLeft, ScanCode::Right,
                         ScanCode::ArrowRight});
  cannonKeys_.TakeUp(*host);
  // buttonReleased_ is left as it is. In a new menu it is false, so a button already held down
  // does not click until it has been seen up.
  buttonPressesSeen_ = host->LeftButtonPresses();
}

std::int32_t TextMenu::Height() const {
  if (height_ != 0) return height_;
  // Three lines of 40 give 4 x 40 - 10 = 150.
  return (static_cast<std::int32_t>(items_.size()) + 1) * lineHeight_ - 10;
}

// With the centre at 300 and a height of 150, the first line starts at 300 - 75 + 25 = 250 and the
// next ones at 290 and 330. A height set by the owner shifts the start but not the spacing.
std::int32_t TextMenu::LineTop(std::int32_t i) const { return centreY_ - Height() / 2 + 25 + i * lineHeight_; }

std::int32_t TextMenu::TextWidth(KFont* font, std::int32_t i) const {
  return PlayField::TextWidth(font, items_[i].text);
}

std::int32_t TextMenu::TextOffset(KFont* font, std::int32_t i) const {
  // Text 16 high in a line of 40 gives (40 - 16) / 2 = 12. ItemAt adds the same offset, so the
  // mouse area follows the text.
  return (lineHeight_ - PlayField::TextHeight(font, items_[i].text)) / 2;
}

std::int32_t TextMenu::DoubledMiddle(std::int32_t screenWidth) const {
  // When the centre is half the play field's width, the first and last terms cancel and the
  // screen's width remains. Staying doubled keeps the half pixel of an odd width until the final
  // division.
  return 2 * centreX_ + screenWidth - PlayField::Width;
}

std::int32_t TextMenu::AdjustableWidth(KFont* font) const {
  if (width_ != 0) return width_;
  std::int32_t widest = 0;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(items_.size()); ++i)
    widest = std::max(widest, TextWidth(font, i));
  // The text is drawn at twice its size, so a widest text of 120 gives 2 x 120 + 50 = 290. All
  // lines are measured, not just the adjustable ones.
  return 2 * widest + 50;
}

void TextMenu::Update(float elapsed) {
  // Uses the selection and hover left by the previous update, and runs even without a host.
  UpdateBrightness(elapsed);
  IGameHost* host = GameHost();
  if (!host) return;
  Korvo::KInput& input = host->Input();
  const ScreenSize screen = MenuScreen(host->Renderer());
  int x = 0, y = 0;
  MousePoint(*host, screen, x, y);
  const std::int32_t middle2 = DoubledMiddle(screen.width);
  // Hover comes before the click because the click acts on the hovered line.
  UpdateHover(PlayField::TextFont(), middle2, x, y);
  UpdateClick(*host, middle2, x);
  UpdateUpDown(input);
  // After a handler call for Left or Right, Enter and the cannon keys stay unread until the next
  // update, so the keyboard does not adjust and choose in the same one.
  if (UpdateLeftRight(input)) return;
  UpdateChoice(input);
}

void TextMenu::UpdateBrightness(float elapsed) {
  const float change = BrightnessRate * elapsed;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(items_.size()); ++i) {
    float& brightness = items_[i].brightness;
    const bool lit = i == selected_ || i == hovered_;
    // At 3.0 per second, a step of 0.1 s changes a line by 0.3: a lit one goes from 0.5 to 0.8 and
    // then stops at 1.0 instead of 1.1.
    brightness = std::clamp(brightness + (lit ? change : -change), MinBrightness, MaxBrightness);
  }
}

std::int32_t TextMenu::ItemAt(KFont* font, std::int32_t middle2, int x, int y) const {
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(items_.size()); ++i) {
    const std::int32_t top = LineTop(i) + TextOffset(font, i);
    if (y < top || y >= top + lineHeight_ - 1) continue;
    const std::int32_t width = items_[i].adjustable ? AdjustableWidth(font) : 2 * TextWidth(font, i);
    // The right edge is excluded: a doubled middle of 800 and a width of 200 cover x from 300 to
    // 499. A width of 0 is never hit.
    if ((middle2 - width) / 2 <= x && x < (middle2 + width) / 2) return i;
  }
  return -1;
}

void TextMenu::UpdateHover(KFont* font, std::int32_t middle2, int x, int y) {
  const std::int32_t item = ItemAt(font, middle2, x, y);
  // The sound marks a change only. Moving off a line onto empty space counts as one too, with -1
  // as the new value.
  if (item == hovered_) return;
  PlayGameSound(ButtonSound);
  hovered_ = item;
}

bool TextMenu::Clicked(IGameHost& host) {
  // The counts are compared for inequality, so a wrap to 0 still shows as a press. Several presses
  // between two updates make a single click.
  const std::uint32_t presses = host.LeftButtonPresses();
  // A press since the last update came after the button was up, whatever the state now.
  const bool pressed = presses != buttonPressesSeen_;
  buttonPressesSeen_ = presses;
  const bool down = (host.Input().MouseButtons() & 1) != 0;
  const bool clicked = pressed || (down && buttonReleased_);
  // Stays false while the button is held, so holding it does not click again on each update.
  buttonReleased_ = !down;
  return clicked;
}

void TextMenu::UpdateClick(IGameHost& host, std::int32_t middle2, int x) {
  // Clicked is asked first, even with no line under the mouse, so that a press on empty space is
  // used up and cannot act on a line hovered later.
  if (!Clicked(host) || !HasItem(hovered_)) return;
  selected_ = hovered_;
  if (!items_[selected_].adjustable) {
    if (!chosen_) ChooseSelected();
    return;
  }
  PlayGameSound(ButtonSound);
  // Comparing doubled values needs no halving: with a doubled middle of 801, x = 400 decreases and
  // x = 401 increases.
  CallHandler(2 * x < middle2 ? Decrease : Increase, selected_);
}

void TextMenu::UpdateUpDown(Korvo::KInput& input) {
  const bool down = Pressed(input, ScanCode::Down, ScanCode::ArrowDown);
  const bool up = Pressed(input, ScanCode::Up, ScanCode::ArrowUp);
  const std::int32_t count = static_cast<std::int32_t>(items_.size());
  // The presses are already taken by now. Without lines, the remainders below would divide by
  // zero.
  if (count == 0) return;
  if (down) {
    PlayGameSound(ButtonSound);
    selected_ = (selected_ + 1) % count;
  }
  if (up) {
    PlayGameSound(ButtonSound);
    selected_ = (selected_ - 1 + count) % count;
  }
}

bool TextMenu::UpdateLeftRight(Korvo::KInput& input) {
  // Both are taken on every line, so that a press on another line does not act later.
  const bool left = Pressed(input, ScanCode::Left, ScanCode::ArrowLeft);
  const bool right = Pressed(input, ScanCode::Right, ScanCode::ArrowRight);
  if (!HasItem(selected_) || !items_[selected_].adjustable) return false;
  // With a handler, Left wins and a Right press of the same update is lost, as it was already
  // taken. Without one, only the sound plays and the update goes on to the choice keys.
  const bool handled = !handler_.IsEmpty();
  if (left) {
    PlayGameSound(ButtonSound);
    if (handled) {
      CallHandler(Decrease, selected_);
      return true;
    }
  }
  if (right) {
    PlayGameSound(ButtonSound);
    if (handled) {
      CallHandler(Increase, selected_);
      return true;
    }
  }
  return false;
}

void TextMenu::UpdateChoice(Korvo::KInput& input) {
  // Both sources are read before the test, so presses made while an earlier choice still waits are
  // used up instead of choosing later.
  const bool cannon = CannonKeyPressed();
  const bool enter = Pressed(input, ScanCode::KeypadEnter, ScanCode::Enter);
  if ((cannon || enter) && !chosen_ && HasItem(selected_)) ChooseSelected();
}

bool TextMenu::CannonKeyPressed() {
  IGameHost* host = GameHost();
  if (!host) return false;
  cannonKeys_.Look(*host);
  bool pressed = false;
  for (int cannon = 0; cannon < CannonKeys::Count; ++cannon) pressed = pressed || cannonKeys_.WentDown(cannon);
  return pressed;
}

void TextMenu::ChooseSelected() {
  // Set before the handler runs, so that a handler calling ClearChosen has the last word.
  chosen_ = true;
  PlayGameSound(ButtonSound);
  CallHandler(Choose, selected_);
}

void TextMenu::CallHandler(int code, std::int32_t index) {
  // The index is not checked here; the callers have tested it with HasItem. The handler gets the
  // stored item itself, so its changes last, but adding a line inside the handler can invalidate
  // that reference.
  if (!handler_.IsEmpty()) handler_(code, items_[index]);
}

void TextMenu::Render(KRenderer* renderer) const {
  if (!renderer || items_.empty()) return;
  renderer->SetState(RenderStateType::DepthTest, StateOff, 0);
  const ScreenSize screen = MenuScreen(renderer);
  const MenuTransforms transforms = BuildTransforms(screen);
  renderer->SetTransform(TransformType::View, &transforms.view);
  renderer->SetTransform(TransformType::Projection, &transforms.projection);
  renderer->SetTransform(TransformType::World, &transforms.world);
  renderer->SetBlendPreset(BlendPreset::Opaque);
  renderer->SetBlendPreset(BlendPreset::AlphaBlendTested);
  for (RenderStateType filter : {RenderStateType::MinFilter, RenderStateType::MagFilter, RenderStateType::MipFilter})
    renderer->SetState(filter, FilterPoint, 0);
  KFont* font = PlayField::TextFont();
  const std::int32_t middle2 = DoubledMiddle(screen.width);
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(items_.size()); ++i) {
    const TextMenuItem& item = items_[i];
    // Brightness becomes the alpha of white text: 0.5 x 255 is cut to 127, giving 0x7FFFFFFF, and
    // 1.0 gives 0xFFFFFFFF. A dark line is therefore half transparent, not grey.
    const KRenderer::Colour colour =
        (static_cast<KRenderer::Colour>(static_cast<int>(item.brightness * 255.0f)) << 24) | 0xFFFFFFu;
    // The width is doubled to match the scale of 2: text 100 wide with a doubled middle of 800
    // starts at (800 - 200) / 2 = 300.
    renderer->RenderTextScaled(font, (middle2 - 2 * TextWidth(font, i)) / 2,
                               LineTop(i) + TextOffset(font, i), item.text.c_str(), 2.0f, 2.0f, colour, colour,
                               colour, colour, 0.0f);
  }
  renderer->SetTransform(TransformType::World, &transforms.world);
}
