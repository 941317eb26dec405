#pragma once
// The application frame's lookups of loaded assets by name (image sections, fonts, sounds,
// animations) and the time-driven advance of tile animations, all through the
// "AssetLoader" service.

#include <string>

#include "base/plugin_border/SectionData.h"
#include "engine/assets/Animation.h"

namespace Korvo::FrameAssets {

// The section of the ImageSection asset; an empty section (all fields 0) when it is
// unknown (logged) or there is no asset loader (not logged).
SectionData Section(const char* name);
// The "Font" data of the Font asset, or null with a log line.
void* Font(const char* name);
// The "Sound" data of the Sound asset (what the sound plug-in plays), or null with a log line.
void* Sound(const char* name);
// The start of the Animation asset's animation; id 0 with a log line when it is unknown.
AnimationPosition AnimationPos(const char* name);
// The section of the position's current frame.
SectionData AnimationSection(const AnimationTable& table, const AnimationPosition& position);
// Advances every animated tile of every Tileset asset by the elapsed seconds.
void UpdateTileAnimations(const AnimationTable& table, float elapsedSeconds);
// Sets every animated tile's position to the start of its animation.
void PrepareTileAnimations();

}  // namespace Korvo::FrameAssets
