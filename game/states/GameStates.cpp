#include "game/states/GameStates.h"

#include "engine/states/CloneFactory.h"
#include "game/states/CGSBonus.h"
#include "game/states/CGSGame.h"
#include "game/states/CGSMenu.h"
#include "game/states/CGSOptions.h"

void RegisterGameStates() {
  Korvo::CCloneFactory& factory = Korvo::GlobalCloneFactory();
  factory.Register("GSBonus", &Korvo::CreateInstance<CGSBonus>);
  factory.Register("GSGame", &Korvo::CreateInstance<CGSGame>);
  factory.Register("GSMenu", &Korvo::CreateInstance<CGSMenu>);
  factory.Register("GSOptions", &Korvo::CreateInstance<CGSOptions>);
}
