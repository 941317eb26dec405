#pragma once
// The main menu: the title over the play field's scenery, the last and the high score,
// and a text menu to start a game, open the options or quit. P starts a game, O opens
// the options and Escape quits as well.

#include <cstdint>

#include "base/plugin_border/KRenderer.h"
#include "engine/states/GameState.h"
#include "game/menu/TextMenu.h"
#include "game/world/UnitWorld.h"

class CGSMenu : public Korvo::GUIGameState<KRenderer> {
 public:
  // The name its instances carry; the state is registered as "GSMenu".
  static constexpr char ClassName[] = "GSMENU";
  static constexpr char Title[] = "Veloquent Skywarden";
  // Rows of the "GUI" text table, which are also the lines' ids.
  enum Line : std::int32_t { StartLine = 0, OptionsLine = 1, QuitLine = 2 };

  CGSMenu();
  // A copy has its own scenery when the original has one.
  CGSMenu(const CGSMenu& other);

  Korvo::ICloneAble* Clone() override { return new CGSMenu(*this); }
  void Init() override;
  void Render(KRenderer* renderer) override;
  void Update(float elapsed) override;

  const TextMenu& Menu() const { return menu_; }
  const UnitWorld& Scenery() const { return scenery_; }

 private:
  void PlaceScenery();
  void ActOn(std::int32_t line);
  void DrawTexts(KRenderer& renderer) const;

  TextMenu menu_;
  // Cannons and cities as in the game; never stepped.
  UnitWorld scenery_;
};
