#pragma once
// What the clones of the display controls copy from their original: geometry, ID, edge,
// style and flag words (without the run-time flags), caption, text alignment, font,
// colours and the skin.

#include "gui/core/GUIComponent.h"

namespace GUI {

void CopySkinnedState(const GUIComponent& from, GUIComponent& to);

}  // namespace GUI
