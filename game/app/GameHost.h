#pragma once
// What the game's states and its text menu ask of the program around them: input, fonts,
// key bindings, the value registry, the display mode and the scores of this run. The
// application is the host of the running game; tests install hosts of their own.

#include <cstdint>
#include <string>

#include "engine/assets/Animation.h"

namespace Korvo {
class KInput;
}
namespace Qor::Gamebase {
class LocalRegistry;
}
class KFont;
class KRenderer;

// The high score and the score of the last finished game; they live as long as the
// program runs and are never saved.
struct GameScores {
  int high = 0;
  int last = 0;
};

class IGameHost {
 public:
  virtual ~IGameHost() = default;

  // The input plug-in's object; never null while a state runs.
  virtual Korvo::KInput& Input() = 0;
  // Presses of the left mouse button that the input's events have delivered so far,
  // counted also when the button was let go again before a frame read it.
  virtual std::uint32_t LeftButtonPresses() const = 0;
  // The renderer, or null before one is loaded.
  virtual KRenderer* Renderer() = 0;
  // The loaded font of that name, or null (the asset layer logs it).
  virtual KFont* Font(const char* name) = 0;
  // Column 0 of the row of the "GUI" text table; empty when the table or row is missing.
  virtual std::string GuiText(int row) const = 0;
  // The key bound to a cannon action (0, 1, 2); 0 when none.
  virtual int GetBinding(int action) const = 0;
  virtual void SetBinding(int action, int key) = 0;
  // The value registry ("FX.Volume", "Music.Volume", and the menus' placeholders).
  virtual Qor::Gamebase::LocalRegistry& Values() = 0;
  virtual bool ToggleFullscreen() = 0;
  virtual GameScores& Scores() = 0;
  // The animation table the units run over; may be null.
  virtual const Korvo::AnimationTable* Animations() const = 0;
};

// The installed host, or null before one is installed. Installing null removes it.
IGameHost* GameHost();
void SetGameHost(IGameHost* host);
