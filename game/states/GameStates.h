#pragma once
// The game's states by name in the clone factory of game states, through which the state
// events ("App.ChangeState", "App.PushState") make them.

// Registers "GSBonus", "GSGame", "GSMenu" and "GSOptions". The application calls it once
// at start-up: registrations made by static initialisers of a static library would be
// dropped by the linker.
void RegisterGameStates();
