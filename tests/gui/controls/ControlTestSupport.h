#pragma once
// The fixture of the control tests: a fresh root with the recording renderer, a log of
// every output that reaches the root, and the mouse driven through the root the way
// the input plug-in drives it (each change of the buttons arrives with a move).

#include <cstdint>
#include <vector>

#include "gui/core/ComponentEvent.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/RootFixture.h"

namespace GUITest {

class ControlTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    root->AddListener(&outputs);
  }
  void TearDown() override {
    root->RemoveListener(&outputs);
    RootTest::TearDown();
  }

  // The mouse at (x, y) in root coordinates with the buttons held.
  void MouseAt(std::int32_t x, std::int32_t y, std::int32_t buttons = 0) {
    const GUI::ComponentEvent move = Mouse(GUI::EventMouseMove, x, y, buttons);
    root->HandleEvent(&move);
  }
  void Wheel(std::int32_t x, std::int32_t y, std::int32_t notches) {
    const GUI::ComponentEvent wheel = Mouse(GUI::EventWheel, x, y, 0, notches);
    root->HandleEvent(&wheel);
  }
  static void Key(GUI::Component* c, std::uint16_t key, bool down = true) {
    GUI::ComponentEvent event;
    event.type = down ? GUI::EventKeyDown : GUI::EventKeyUp;
    event.key = key;
    c->HandleEvent(&event);
  }

  // The types of the outputs in [first, last] that sender posted, in order.
  std::vector<std::int32_t> Outputs(const GUI::Component* sender, std::int32_t first = GUI::OutputButtonClicked,
                                    std::int32_t last = GUI::OutputButtonReleased) const {
    std::vector<std::int32_t> types;
    for (const GUI::OutputEvent& e : outputs.events)
      if (e.sender == sender && e.type >= first && e.type <= last) types.push_back(e.type);
    return types;
  }

  OutputLog outputs;
};

}  // namespace GUITest
