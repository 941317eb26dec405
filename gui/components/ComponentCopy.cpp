/*
 * Carries a component's look and place over to a freshly built clone through the setters; the
 * caller adds whatever its own class holds.
 */
#include "gui/components/ComponentCopy.h"

namespace GUI {

void CopySkinnedState(const GUIComponent& from, GUIComponent& to) {
  for (int i = 0; i < kSkinSectionCount; ++i) to.SetSection(i, *from.SkinSection(i));
  for (const auto& custom : from.GetCustomSections()) to.SetCustomSection(custom.first, custom.second);
  // Removing all bits while adding the original's replaces the word, so bits set by the copy's
  // constructor do not linger.
  to.ModifyEdge(from.Edge(), ~0u);
  to.ModifyStyle(from.Style(), ~0u);
  to.ModifyFlags(from.Flags() & ~kRuntimeFlags, ~0u);
  to.SetCaption(from.GetCaption());
  to.SetTextAlignment(from.TextAlignment());
  to.SetFont(from.GetFont());
  for (int i = 0; i < kColourCount; ++i) to.SetColour(i, from.GetColour(i));
  to.SetID(from.ID());
  to.SetPosition(from.X(), from.Y());
  to.SetSize(from.Width(), from.Height());
}

}  // namespace GUI
