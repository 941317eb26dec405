// Game states drawn inside their screens by the root: a state that leaves the stack
// while it renders lives until its drawing is over, however the screen came to be drawn.

#include <gtest/gtest.h>

#include "engine/states/CloneFactory.h"
#include "engine/states/GUIGameStateManager.h"
#include "gui/components/Screen.h"
#include "tests/gui/RootFixture.h"

namespace {

using Manager = Korvo::GUIGameStateManager<KRenderer>;

// Pops itself in its first render and keeps writing to itself afterwards.
class LeavingState : public Manager::ScreenState {
 public:
  explicit LeavingState(int* destroyed) : destroyed_(destroyed) {}
  ~LeavingState() override { ++*destroyed_; }
  Korvo::ICloneAble* Clone() override { return nullptr; }
  void Render(KRenderer*) override {
    GetManager()->PopState(this);
    ++renders_;
    EXPECT_EQ(*destroyed_, 0) << "deleted while it renders";
  }

 private:
  int* destroyed_;
  int renders_ = 0;
};

class StateScreenDraw : public GUITest::RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    root->Register("Screen", &Korvo::CreateInstance<GUI::GUIScreen>);
    state = new LeavingState(&destroyed);
    manager.PushState(state);
    screen = state->GetScreen();
    ASSERT_NE(screen, nullptr);
    screen->SetSize(800, 600);
  }

  int destroyed = 0;
  Manager manager;
  LeavingState* state = nullptr;
  GUI::Component* screen = nullptr;

  // Draws once: the state renders, pops itself and is deleted after it; the screen goes
  // with it, and the next frame draws nothing of either.
  template <class Draw>
  void ExpectDeletedAfterDrawing(Draw draw) {
    draw();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(manager.IsEmpty());
    EXPECT_TRUE(root->Children().empty()) << "the screen went with its state";
    root->Display();
    EXPECT_EQ(destroyed, 1);
  }
};

TEST_F(StateScreenDraw, InsideTheManagersWalkAsTheFrameDraws) {
  ExpectDeletedAfterDrawing([&] { manager.ForEachState([&](Manager::State*) { root->DisplayTopLevel(screen); }); });
}

TEST_F(StateScreenDraw, AsAnyOtherTopLevelComponent) {
  ExpectDeletedAfterDrawing([&] { root->DisplayTopLevel(screen); });
}

TEST_F(StateScreenDraw, WithTheWholeTree) {
  ExpectDeletedAfterDrawing([&] { root->Display(); });
}

}  // namespace
