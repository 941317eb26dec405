#pragma once
// A game host for the host tests of the states and the text menu: scripted keys and
// mouse (their events delivered when the test updates the input), a renderer that
// records the text lines and quads drawn, a font whose letters are 8 by 16 pixels,
// "GUI" rows given by the test, and bindings, values, scores and a count of the input's
// clicks of its own. It installs itself as the game host while it lives.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/plugin_border/IFont.h"
#include "engine/values/LocalRegistry.h"
#include "game/app/ButtonPressCounter.h"
#include "game/app/GameHost.h"
#include "tests/support/QueuedInput.h"
#include "tests/support/InertRenderer.h"

namespace GameTest {

// Keys held and presses not yet reported, as the input plug-in keeps them, and the
// events it posts for them, delivered to its listeners by Update.
class ScriptedInput : public QueuedInput {
 public:
  // A press: the key goes down and its press waits to be reported once.
  void Press(int key) {
    down.insert(key);
    pressed.insert(key);
    lastKey = key;
    Post(Korvo::InputKeyDown, key, 0, 0);
  }
  void Release(int key) {
    down.erase(key);
    Post(Korvo::InputKeyUp, key, 0, 0);
  }
  // The mouse buttons change: their state and a mouse event that carries it.
  void SetButtons(int value) {
    buttons = value;
    Post(Korvo::InputMouseMoved, mouseY, mouseX, value);
  }

  int ReadKey() override {
    const int key = lastKey;
    lastKey = 0;
    return key;
  }
  bool KeyPressed(int key) override { return pressed.erase(key) != 0; }
  int MapScanCode(int scanCode) override { return scanCode; }
  bool KeyDown(int key) override { return down.count(key) != 0; }
  int MouseX() override { return mouseX; }
  int MouseY() override { return mouseY; }
  Korvo::InputPoint* MousePosition(Korvo::InputPoint* out) override {
    out->x = mouseX;
    out->y = mouseY;
    return out;
  }
  int MouseButtons() override { return buttons; }
  const char* KeyName(int key) override {
    auto found = names.find(key);
    return found == names.end() ? "" : found->second.c_str();
  }

  std::set<int> down;
  std::set<int> pressed;
  int lastKey = 0;
  int mouseX = 0;
  int mouseY = 0;
  int buttons = 0;
  std::map<int, std::string> names;
};

// Every letter is 8 pixels wide and 16 high.
class FixedFont : public KFont {
 public:
  int TextWidth(const char* text) override { return text ? 8 * static_cast<int>(std::string(text).size()) : 0; }
  int TextHeight(const char*) override { return 16; }
};

// Records the scaled text lines and the flat quads, in the order drawn.
class TextRenderer : public InertRenderer {
 public:
  struct Line {
    KFont* font;
    int x, y;
    std::string text;
    float scaleX, scaleY;
    Colour colour;
  };
  struct Quad {
    int x, y, w, h;
    Colour colours[4];
  };
  std::vector<Line> lines;
  std::vector<Quad> quads;
  std::vector<BlendPreset> presets;

  int Width() override { return 800; }
  int Height() override { return 600; }
  void RenderTextScaled(KFont* font, int x, int y, const char* text, float scaleX, float scaleY, Colour colour1,
                        Colour, Colour, Colour, float) override {
    lines.push_back({font, x, y, text ? text : "", scaleX, scaleY, colour1});
  }
  void RenderQuad2d(int x, int y, int w, int h, Colour c1, Colour c2, Colour c3, Colour c4, float) override {
    quads.push_back({x, y, w, h, {c1, c2, c3, c4}});
  }
  void SetBlendPreset(BlendPreset preset) override { presets.push_back(preset); }
  // The first line drawn with this text, or null.
  const Line* FindLine(const std::string& text) const {
    for (const Line& line : lines)
      if (line.text == text) return &line;
    return nullptr;
  }
};

class FakeGameHost : public IGameHost {
 public:
  FakeGameHost() {
    buttonPresses.Attach(&input);
    SetGameHost(this);
  }
  ~FakeGameHost() override { SetGameHost(nullptr); }
  FakeGameHost(const FakeGameHost&) = delete;
  FakeGameHost& operator=(const FakeGameHost&) = delete;

  Korvo::KInput& Input() override { return input; }
  std::uint32_t LeftButtonPresses() const override { return buttonPresses.Count(); }
  KRenderer* Renderer() override { return &renderer; }
  // "GUI" is the fixed font unless the test takes it away.
  KFont* Font(const char* name) override { return hasFont && std::string(name) == "GUI" ? &font : nullptr; }
  std::string GuiText(int row) const override {
    auto found = rows.find(row);
    return found == rows.end() ? std::string() : found->second;
  }
  int GetBinding(int action) const override {
    auto found = bindings.find(action);
    return found == bindings.end() ? 0 : found->second;
  }
  void SetBinding(int action, int key) override { bindings[action] = key; }
  Qor::Gamebase::LocalRegistry& Values() override { return values; }
  bool ToggleFullscreen() override {
    ++fullscreenToggles;
    return true;
  }
  GameScores& Scores() override { return scores; }
  const Korvo::AnimationTable* Animations() const override { return nullptr; }

  ScriptedInput input;
  ButtonPressCounter buttonPresses;
  TextRenderer renderer;
  FixedFont font;
  bool hasFont = true;
  std::map<int, std::string> rows;
  std::map<int, int> bindings;
  Qor::Gamebase::LocalRegistry values;
  int fullscreenToggles = 0;
  GameScores scores;
};

}  // namespace GameTest
