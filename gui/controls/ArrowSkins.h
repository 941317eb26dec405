#pragma once
// Handing a control's arrow skins on to the arrow buttons of its vertical scroll bar:
// ArrowUp and its mouse-over, pushed and disabled faces go to the up button's button
// faces, the ArrowDown ones likewise to the down button.

#include <cstdint>

#include "gui/core/GUIComponent.h"

namespace GUI {

class GUIScrollBar;

// For an arrow section id: when from has the section with a texture, the matching
// button gets it as its face, shows pictures and loses its bevel; otherwise the
// button's matching face is cleared. Other ids change nothing.
void PassArrowSection(const GUIComponent& from, GUIScrollBar* bar, std::uint32_t id);

}  // namespace GUI
