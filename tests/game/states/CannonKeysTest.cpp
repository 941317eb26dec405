// The cannon keys as looked at once a frame, through an input plug-in whose key ids are
// not its scan codes: presses are reported by scan code, held keys by key id.
#include "game/states/CannonKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/support/FakeGameHost.h"

namespace {

constexpr int IdOffset = 100;

// Key ids are the scan codes plus 100; Press and Release take key ids.
class OffsetInput : public GameTest::ScriptedInput {
 public:
  int MapScanCode(int scanCode) override { return scanCode + IdOffset; }
  bool KeyPressed(int scanCode) override { return pressed.erase(scanCode + IdOffset) != 0; }
};

class OffsetHost : public GameTest::FakeGameHost {
 public:
  Korvo::KInput& Input() override { return offsetInput; }
  OffsetInput offsetInput;
};

// One step of a case: 'P' press, 'R' release, 'T' take up, 'B' bind the key anew (to the
// case's second key, held down), or 'L' a look with what it must find.
struct Step {
  char action;
  bool wentDown = false;
  bool held = false;
};

struct KeyCase {
  const char* what;
  int key;
  std::vector<Step> steps;
};

TEST(CannonKeys, PressesAndHeldKeysAsSeenByEachLook) {
  constexpr int Key = 2 + IdOffset, Other = 5 + IdOffset, Unmapped = 7;
  const KeyCase cases[] = {
      {"a press let go before the look", Key, {{'P'}, {'R'}, {'L', true, false}, {'L', false, false}}},
      {"a key held over several looks", Key, {{'P'}, {'L', true, true}, {'L', false, true}, {'R'}, {'L', false, false}}},
      {"let go and pressed again between looks", Key, {{'P'}, {'L', true, true}, {'R'}, {'P'}, {'L', true, true}}},
      {"held when taken up", Key,
       {{'P'}, {'T'}, {'L', false, false}, {'L', false, false}, {'R'}, {'L', false, false}, {'P'}, {'L', true, true}}},
      {"held when taken up, let go and pressed again before the look", Key,
       {{'P'}, {'T'}, {'R'}, {'P'}, {'L', true, true}}},
      {"a held key bound anew", Key, {{'B'}, {'L', false, false}, {'R'}, {'L', false, false}, {'P'}, {'L', true, true}}},
      {"a key id that no scan code maps to goes down when a look finds it down", Unmapped,
       {{'P'}, {'L', true, true}, {'R'}, {'L', false, false}, {'P'}, {'R'}, {'L', false, false}}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    OffsetHost host;
    host.bindings = {{0, c.key}};
    CannonKeys keys;
    keys.TakeUp(host);
    int key = c.key;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      switch (step.action) {
        case 'P': host.offsetInput.Press(key); break;
        case 'R': host.offsetInput.Release(key); break;
        case 'T': keys.TakeUp(host); break;
        case 'B':
          key = Other;
          host.offsetInput.Press(key);
          host.bindings[0] = key;
          break;
        default:
          keys.Look(host);
          EXPECT_EQ(keys.WentDown(0), step.wentDown) << "step " << i;
          EXPECT_EQ(keys.Held(0), step.held) << "step " << i;
          EXPECT_FALSE(keys.WentDown(1)) << "step " << i;
          break;
      }
    }
  }
}

TEST(CannonKeys, ScanCodesAreFoundThroughTheInputsMapping) {
  OffsetInput input;
  EXPECT_EQ(ScanCodeOfKey(input, 2 + IdOffset), 2);
  EXPECT_EQ(ScanCodeOfKey(input, 255 + IdOffset), 255);
  EXPECT_EQ(ScanCodeOfKey(input, 7), 0);
  EXPECT_EQ(ScanCodeOfKey(input, 0), 0);
}

}  // namespace
