// The count of left-button presses taken from the input plug-in's events: what counts
// as a press, when it is counted, and which input object it listens to.
#include "game/app/ButtonPressCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/services/Environment.h"
#include "base/services/ServiceNames.h"
#include "tests/game/support/FakeGameHost.h"

namespace {

using GameTest::ScriptedInput;

bool Listens(const ScriptedInput& input, const ButtonPressCounter& counter) {
  const auto& listeners = input.Listeners();
  return std::find(listeners.begin(), listeners.end(), &counter) != listeners.end();
}

// Mouse events carry the buttons, bit 0 the left one.
TEST(ButtonPressCounter, CountsEachTimeTheLeftButtonGoesDown) {
  struct Case {
    std::vector<int> buttons;
    std::uint32_t presses;
  } cases[] = {
      {{1, 0}, 1},       {{1, 0, 1, 0}, 2}, {{1, 1, 1}, 1}, {{0, 0}, 0},
      {{2, 0, 4, 0}, 0}, {{2, 3, 2, 3}, 2}, {{3, 1, 0}, 1},
  };
  for (const Case& c : cases) {
    ScriptedInput input;
    ButtonPressCounter counter;
    counter.Attach(&input);
    for (int value : c.buttons) input.SetButtons(value);
    // Keys are no clicks.
    input.Press(57);
    input.Release(57);
    // Counted as the input delivers its events, once a frame.
    EXPECT_EQ(counter.Count(), 0u);
    input.Update(0.0f);
    EXPECT_EQ(counter.Count(), c.presses) << ::testing::PrintToString(c.buttons);
  }
}

TEST(ButtonPressCounter, FollowsTheObjectRegisteredAsInput) {
  Qor::Service::Environment environment;
  ScriptedInput first, second;
  {
    ButtonPressCounter counter;
    counter.Follow(environment);
    environment.SetService(Qor::ServiceName::Input, &first);
    EXPECT_TRUE(Listens(first, counter));
    first.SetButtons(1);
    first.Update(0.0f);
    EXPECT_EQ(counter.Count(), 1u);

    // Another name is no input; the input's removal ends the listening.
    environment.SetService(Qor::ServiceName::Sound, &second);
    EXPECT_FALSE(Listens(second, counter));
    environment.RemoveService(Qor::ServiceName::Sound);
    environment.RemoveService(Qor::ServiceName::Input);
    EXPECT_FALSE(Listens(first, counter));

    // A counter that starts following finds the input registered already; a press of
    // a new object is counted although the old one's button was left down.
    environment.SetService(Qor::ServiceName::Input, &second);
    ButtonPressCounter late;
    late.Follow(environment);
    EXPECT_TRUE(Listens(second, counter));
    EXPECT_TRUE(Listens(second, late));
    second.SetButtons(1);
    second.Update(0.0f);
    EXPECT_EQ(counter.Count(), 2u);
    EXPECT_EQ(late.Count(), 1u);
  }
  // Gone, the counters listen to neither the input nor the registry.
  EXPECT_TRUE(second.Listeners().empty());
  environment.RemoveService(Qor::ServiceName::Input);
  environment.SetService(Qor::ServiceName::Input, &first);
  EXPECT_TRUE(first.Listeners().empty());
  environment.RemoveService(Qor::ServiceName::Input);
}

}  // namespace
