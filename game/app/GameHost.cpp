/*
 * Keeps a plain pointer to the installed host and never deletes it.
 */
#include "game/app/GameHost.h"

namespace {
IGameHost* installed = nullptr;
}

IGameHost* GameHost() { return installed; }
void SetGameHost(IGameHost* host) { installed = host; }
