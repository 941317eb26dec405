// Loading a component from its description and saving it back.

#include <cctype>
#include <cstdlib>

#include "base/data/XMLElement.h"
#include "base/text/NumberText.h"
#include "gui/core/Component.h"
#include "gui/core/DescribedNumbers.h"

namespace GUI {

namespace {

// The keys by which a description overrides entries of the colour table, by index.
constexpr const char* kColourKeys[kColourCount] = {
    "Color.Scrollbar",      "Color.Background",         "Color.ActiveCaption",
    "Color.InactiveCaption", "Color.Menu",               "Color.Window",
    "Color.WindowFrame",     "Color.MenuText",           "Color.WindowText",
    "Color.CaptionText",     "Color.ActiveBorder",       "Color.InactiveBorder",
    "Color.AppWorkspace",    "Color.Highlight",          "Color.HighlightText",
    "Color.ButtonFace",      "Color.ButtonShadow",       "Color.GrayText",
    "Color.ButtonText",      "Color.InactiveCaptionText", "Color.ButtonHighlight",
    "Color.3dDarkShadow",    "Color.3dLight",            "Color.InfoText",
    "Color.InfoBack",        "Color.Hotlight",           "Color.GradientActiveCaption",
    "Color.GradientInactiveCaption", "Color.MenuHighlight", "Color.MenuBar",
    "Color.NCArea",          "Color.ThinBorder",         "Color.Cursor",
    "Color.HotlightText",
};

// Used for identifiers and bit words, where no geometric bound applies. Positions and sizes go
// through DescribedNumber instead, which keeps 64 bits until the clamp.
std::int32_t Number(const Qor::Strings::XMLElement& element, const char* key) {
  return Qor::StringToInt32(element.GetAttribute(key), 10);
}

// "FALSE", "NO" or "N" in any case.
bool IsNo(std::string value) {
  for (char& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return value == "FALSE" || value == "NO" || value == "N";
}

void SetNumber(Qor::Strings::XMLElement* element, const char* key, std::int64_t value) {
  element->SetAttribute(key, Qor::IntToString(value));
}

}  // namespace

// Returns false only for a null element; an attribute that is missing or malformed never fails the
// parse. Derived classes call this first and then read their own attributes, as GUIComponent does.
bool Component::ParseXML(const Qor::Strings::XMLElement* element, Qor::IEnvironment*) {
  if (!element) return false;
  const Qor::Strings::XMLElement& e = *element;
  SendToSelf(EventSetPosition, DescribedCoordinate(DescribedNumber(e, "X")),
             DescribedCoordinate(DescribedNumber(e, "Y")));
  // The presence of "W" alone picks both keys. A description with "W" and "Height" but no "H" gets
  // the height 0, because "Height" is then not looked at.
  const bool shortKeys = e.HasAttribute("W");
  SetSize(DescribedSize(DescribedNumber(e, shortKeys ? "W" : "Width")),
          DescribedSize(DescribedNumber(e, shortKeys ? "H" : "Height")));
  SetCaption(e.GetAttribute("Caption"));
  // strtol stops at the first character that is not a digit: "12abc" gives 12, while text without
  // leading digits gives 0.
  id_ = static_cast<std::int32_t>(std::strtol(e.GetAttribute("ID").c_str(), nullptr, 10));
  hottipId_ = Number(e, "HottipID");
  // The full mask replaces the whole edge word, so a missing "Edge" leaves the component without
  // an edge. "Style" below differs: without the attribute the present style stays.
  ModifyEdge(static_cast<std::uint32_t>(Number(e, "Edge")), ~0u);
  // The runtime bits are masked on both sides, so a description can neither set nor clear them.
  // For example "132" is 0x84, the tab stop and the focus; only 0x80 gets through.
  ModifyFlags(static_cast<std::uint32_t>(Number(e, "Flags")) & ~kRuntimeFlags, ~kRuntimeFlags);
  if (e.HasAttribute("Style")) ModifyStyle(static_cast<std::uint32_t>(Number(e, "Style")), ~0u);
  SetTextAlignment(Number(e, "TextAlignment"));
  // Only a plain no has an effect. Any other value, or none, keeps what "Flags" has just set, so
  // "Enabled" cannot lift a disabled bit given there.
  if (IsNo(e.GetAttribute("Enabled"))) SetEnabled(false);
  if (IsNo(e.GetAttribute("Visible"))) SetVisible(false);
  // The edge and the style came after the first SetSize, so the same size is set again to run the
  // size handling with both in place.
  SetSize(width_, height_);
  ParseColours(e);
  return true;
}

void Component::ParseColours(const Qor::Strings::XMLElement& element) {
  for (int i = 0; i < kColourCount; ++i) {
    if (!element.HasAttribute(kColourKeys[i])) continue;
    // The number is hexadecimal with the alpha in its top byte. It is read wider than 32 bits, so
    // FF102030, whose top bit is set, reaches the cast whole.
    SetColour(i, static_cast<std::uint32_t>(Qor::StringToInt(element.GetAttribute(kColourKeys[i]), 16)));
  }
}

void Component::SaveXML(Qor::Strings::XMLElement* element) const {
  if (!element) return;
  SetNumber(element, "ID", id_);
  SetNumber(element, "HottipID", hottipId_);
  // A class name already on the element stays, so a more specific name written beforehand is not
  // overwritten.
  if (element->GetAttribute("Class").empty()) element->SetAttribute("Class", "Component");
  SetNumber(element, "X", x_);
  SetNumber(element, "Y", y_);
  SetNumber(element, "Width", width_);
  SetNumber(element, "Height", height_);
  element->SetAttribute("Caption", caption_);
  // Written as a signed number: 0x80000000 becomes -2147483648, which the signed read in ParseXML
  // turns back into the same bits.
  SetNumber(element, "Edge", static_cast<std::int32_t>(edge_));
  SetNumber(element, "Style", static_cast<std::int32_t>(style_));
  // The word is written whole, runtime bits included; ParseXML masks those out when it reads the
  // number back.
  SetNumber(element, "Flags", static_cast<std::int32_t>(flags_));
  SetNumber(element, "TextAlignment", textAlignment_);
}

}  // namespace GUI
