/*
 * Fills captions by expanding value names against the registry and records, under each name met,
 * which component used it. OnRegistryChanged looks up the changed name in those records and runs
 * the same localising methods again, which renew the records as they go. A component enters
 * watched_ with its first record and leaves it, together with its records, when its deletion event
 * arrives; the destructor takes the handler off the rest. Init has to come before localising,
 * since it supplies the table and the registry.
 */
#include "gui/loader/Loader.h"

#include <algorithm>

#include "base/data/DatabaseTable.h"
#include "base/log/DebugLog.h"
#include "base/text/NumberText.h"
#include "engine/values/LocalRegistry.h"
#include "gui/core/GUIComponent.h"
#include "gui/core/GUIComponentDisplayer.h"
#include "gui/core/SystemColours.h"
#include "gui/loader/CaptionValues.h"

namespace GUI {

namespace {

constexpr char kLanguageValue[] = "GUI.Language";
// Index of the last entry of kThemeKeys, "Color.HOTLIGHTTEXT", counted from 0.
constexpr int kHotlightText = 33;
// A system colour index; "Color.HIGHLIGHTTEXT" has the same place, 14, in kThemeKeys.
constexpr int kSystemHighlightText = 14;

// The settings keys of the theme colours, by entry.
constexpr const char* kThemeKeys[kColourCount] = {
    "Color.SCROLLBAR",         "Color.BACKGROUND",         "Color.ACTIVECAPTION",
    "Color.INACTIVECAPTION",   "Color.MENU",               "Color.WINDOW",
    "Color.WINDOWFRAME",       "Color.MENUTEXT",           "Color.WINDOWTEXT",
    "Color.CAPTIONTEXT",       "Color.ACTIVEBORDER",       "Color.INACTIVEBORDER",
    "Color.APPWORKSPACE",      "Color.HIGHLIGHT",          "Color.HIGHLIGHTTEXT",
    "Color.BTNFACE",           "Color.BTNSHADOW",          "Color.GRAYTEXT",
    "Color.BTNTEXT",           "Color.INACTIVECAPTIONTEXT", "Color.BTNHIGHLIGHT",
    "Color.THREEDDKSHADOW",    "Color.THREEDDLIGHT",       "Color.INFOTEXT",
    "Color.INFOBK",            "Color.HOTLIGHT",           "Color.GRADIENTACTIVECAPTION",
    "Color.GRADIENTINACTIVECAPTION", "Color.MENUHILIGHT",  "Color.MENUBAR",
    "Color.NC_AREA",           "Color.THIN_BORDER",        "Color.CURSOR",
    "Color.HOTLIGHTTEXT",
};

// Ties the end of a settings attribute to the ID under which ApplyTheme stores its value:
// "Slider.Top" is read from "CustomSection.Slider.Top" and stored under SectionSliderTop.
struct CustomSectionKey {
  const char* name;  // after "CustomSection."
  std::uint32_t id;
};

// In the order in which the settings are read.
constexpr CustomSectionKey kCustomSectionKeys[] = {
    {"Button", SectionButton},
    {"ButtonMouseOver", SectionButtonMouseOver},
    {"ButtonPushed", SectionButtonPushed},
    {"ButtonDisabled", SectionButtonDisabled},
    {"ToggleMinus", SectionToggleMinus},
    {"TogglePlus", SectionTogglePlus},
    {"ArrowUp", SectionArrowUp},
    {"ArrowUpMouseOver", SectionArrowUpMouseOver},
    {"ArrowUpPushed", SectionArrowUpPushed},
    {"ArrowUpDisabled", SectionArrowUpDisabled},
    {"ArrowDown", SectionArrowDown},
    {"ArrowDownMouseOver", SectionArrowDownMouseOver},
    {"ArrowDownPushed", SectionArrowDownPushed},
    {"ArrowDownDisabled", SectionArrowDownDisabled},
    {"ArrowLeft", SectionArrowLeft},
    {"ArrowLeftMouseOver", SectionArrowLeftMouseOver},
    {"ArrowLeftPushed", SectionArrowLeftPushed},
    {"ArrowLeftDisabled", SectionArrowLeftDisabled},
    {"ArrowRight", SectionArrowRight},
    {"ArrowRightMouseOver", SectionArrowRightMouseOver},
    {"ArrowRightPushed", SectionArrowRightPushed},
    {"ArrowRightDisabled", SectionArrowRightDisabled},
    {"CheckboxChecked", SectionCheckboxChecked},
    {"CheckboxUnchecked", SectionCheckboxUnchecked},
    {"CheckboxCheck", SectionCheckboxCheck},
    {"RadioChecked", SectionRadioChecked},
    {"RadioUnchecked", SectionRadioUnchecked},
    {"Slider", SectionSlider},
    {"Slider.Top", SectionSliderTop},
    {"Slider.VCenter", SectionSliderVCenter},
    {"Slider.Bottom", SectionSliderBottom},
    {"Slider.Left", SectionSliderLeft},
    {"Slider.HCenter", SectionSliderHCenter},
    {"Slider.Right", SectionSliderRight},
};

// Names the text calls for: at least one "[" with a "]" after it.
bool NamesValues(const std::string& text) {
  // The closing bracket is sought from the opening one on, as in the expansion itself: "a]b["
  // names nothing, while "[]" counts as a name, an empty one.
  const std::size_t open = text.find('[');
  return open != std::string::npos && text.find(']', open) != std::string::npos;
}

// Takes out every entry equal to component and keeps the order of the others; an absent one
// changes nothing. Only the address is compared.
template <class List>
void Erase(List& list, const Component* component) {
  list.erase(std::remove(list.begin(), list.end(), component), list.end());
}

}  // namespace

Loader::Loader(GUIComponentDisplayer* root) : root_(root) {}

// The registry of the last Init and the components in watched_ must still exist here, because both
// are called to take the handlers off.
Loader::~Loader() {
  if (registry_) registry_->RemoveListener(Qor::Gamebase::LocalRegistry::Listener(this, &Loader::OnRegistryChanged));
  DetachFromComponents();
}

bool Loader::Init(const Qor::Strings::XMLElement* settings, Qor::Database::Table* table,
                  Qor::Gamebase::LocalRegistry* registry) {
  // CopyFrom keeps the children it has: a second Init must not pile them up.
  settings_.DeleteChildren();
  const Qor::Strings::XMLElement empty;
  settings_.CopyFrom(settings ? *settings : empty);
  table_ = table;
  registry_ = registry;
  // Reads settings_, so it has to follow the copy above.
  ApplyTheme();
  if (registry_) registry_->AddListener(Qor::Gamebase::LocalRegistry::Listener(this, &Loader::OnRegistryChanged));
  return true;
}

// Builds the theme in layers: defaults, then the hot-light exception, then the settings, so a
// colour given in the settings wins over both.
void Loader::ApplyTheme() {
  // The root's defaults, except that the hot-light text is the highlight text.
  colours_ = DefaultColours();
  colours_[kHotlightText] = ArgbFromSystem(SystemColour(kSystemHighlightText));
  // Colours are hexadecimal text: "FF8000" becomes 0x00FF8000, so digits left out at the front,
  // those of the alpha byte included, count as zero.
  for (int i = 0; i < kColourCount; ++i)
    if (settings_.HasAttribute(kThemeKeys[i]))
      colours_[static_cast<std::size_t>(i)] =
          static_cast<std::uint32_t>(Qor::StringToInt(settings_.GetAttribute(kThemeKeys[i]), 16));
  // Only names present in the settings are stored; whoever reads the map must expect IDs without
  // an entry.
  for (const CustomSectionKey& key : kCustomSectionKeys) {
    const std::string attribute = std::string("CustomSection.") + key.name;
    if (settings_.HasAttribute(attribute)) customSectionNames_[key.id] = settings_.GetAttribute(attribute);
  }
  if (root_) root_->GetColours() = colours_;
}

void Loader::LocalizeAll() {
  if (!root_ || !table_) return;
  // A copy of the list, so the loop stays valid if setting a caption changes the root's children.
  const std::vector<Component*> topLevel = root_->Children();
  for (Component* component : topLevel)
    if (!component->HasFlag(FlagDeleted)) LocalizeTree(component);
}

void Loader::LocalizeTree(Component* component) {
  // Without a text table nothing in the tree is renewed, captions kept as templates included.
  if (!component || !table_) return;
  // A caption is renewed from what it was made of: the text table, or the template
  // kept for it; a caption not yet localised is its own template when it names values.
  // What the user typed is no template: it stays as it is, caret and all.
  if (component->HasFlag(FlagCaptionFromTable)) {
    LocalizeFromTextTable(component, true);
  } else if (!component->CaptionIsUserText()) {
    // TemplateOf overwrites text only when a template is kept; otherwise the caption itself is
    // tested for names. A caption "HP 20" made from "HP [hp]" is thus expanded from "HP [hp]"
    // again.
    std::string text = component->GetCaption();
    if (TemplateOf(component, &text) || NamesValues(text)) LocalizeCaption(component, text, true);
  }
  const std::vector<Component*> children = component->Children();
  for (Component* child : children) LocalizeTree(child);
}

// With remember, the component is listed under each name its row holds. A row without names leaves
// no record; a language change reaches such a caption through LocalizeAll.
void Loader::LocalizeFromTextTable(Component* component, bool remember) {
  if (!component || !table_) return;
  const std::string row = table_->Get(component->ID(), 0);
  component->SetCaption(Expand(component, row, remember ? Record::TextTable : Record::None));
}

// Old templates are dropped before Expand stores the new one: when "[a]" gives way to "[b]", a
// later change of a would otherwise bring the old caption back. For the same reason text must not
// refer into templates_, where it could be destroyed before Expand reads it; the callers here pass
// copies.
void Loader::LocalizeCaption(Component* component, const std::string& text, bool remember) {
  if (!component) return;
  // A new template replaces what the component's caption was made from before.
  if (remember && NamesValues(text)) ForgetTemplates(component);
  component->SetCaption(Expand(component, text, remember ? Record::Template : Record::None));
}

// Expands and records in one pass. The visit runs for each replacement, so names met inside values
// are recorded too: "[a]" with the value "[b]" puts the component under both a and b. Without a
// registry the text comes back with its brackets and nothing is recorded.
std::string Loader::Expand(Component* component, const std::string& text, Record record) {
  if (!registry_) return text;
  const auto valueOf = [this](const std::string& name) { return registry_->GetValue(name); };
  const auto visit = [this, component, record, &text](const std::string& name, const std::string&) {
    if (record == Record::None) return;
    Watch(component);
    if (record == Record::TextTable) {
      std::vector<Component*>& list = tableComponents_[name];
      // A name that occurs twice, or a caption localised again, would otherwise list the component
      // twice.
      Erase(list, component);
      list.push_back(component);
    } else {
      // The whole template: a caption naming several values is renewed from its start
      // whichever of them changes.
      templates_[name][component] = text;
    }
  };
  const CaptionExpansion expansion = ExpandCaptionValues(text, valueOf, visit);
  if (expansion.cut)
    Qor::DebugLogWarning("GUI::Loader Values of caption (%s) expanded only up to the limit", text.c_str());
  return expansion.text;
}

void Loader::OnRegistryChanged(int, const std::string& name) {
  if (name == kLanguageValue && table_) {
    // The value is the column number in decimal: "2" selects column 2. It must be set before
    // LocalizeAll, which reads the rows from the current column.
    table_->SetCurrentColumn(registry_ ? Qor::StringToInt32(registry_->GetValue(kLanguageValue), 10) : 0);
    LocalizeAll();
  }
  // Copies: localising records again, and a handler may delete a component meanwhile.
  auto tableUsers = tableComponents_.find(name);
  if (tableUsers != tableComponents_.end()) {
    const std::vector<Component*> components = tableUsers->second;
    for (Component* component : components)
      if (IsRecorded(component)) LocalizeFromTextTable(component, true);
  }
  auto templateUsers = templates_.find(name);
  if (templateUsers != templates_.end()) {
    const std::map<Component*, std::string> components = templateUsers->second;
    for (const auto& entry : components)
      if (IsRecorded(entry.first)) LocalizeCaption(entry.first, entry.second, true);
  }
}

void Loader::OnComponentDeleting(const OutputEvent* event) {
  if (!event || !event->sender) return;
  // Both the records and the entry in watched_ must go, or a later value change or the destructor
  // would call a deleted component.
  Forget(event->sender);
  Erase(watched_, event->sender);
}

// Called for each name expanded; the search keeps it to one handler and one entry per component.
void Loader::Watch(Component* component) {
  if (std::find(watched_.begin(), watched_.end(), component) != watched_.end()) return;
  component->AddHandler(OutputDeleting, Component::Handler(this, &Loader::OnComponentDeleting));
  watched_.push_back(component);
}

void Loader::Forget(const Component* component) {
  for (auto& entry : tableComponents_) Erase(entry.second, component);
  ForgetTemplates(component);
}

void Loader::ForgetTemplates(const Component* component) {
  // The cast only matches the key type of the map; nothing is changed through the pointer. Names
  // stay as keys even when their last component is gone.
  for (auto& entry : templates_) entry.second.erase(const_cast<Component*>(component));
}

// The first name found will do, since each name of one expansion stores the same whole template.
// On false, text is left untouched.
bool Loader::TemplateOf(const Component* component, std::string* text) const {
  for (const auto& entry : templates_) {
    const auto found = entry.second.find(const_cast<Component*>(component));
    if (found == entry.second.end()) continue;
    *text = found->second;
    return true;
  }
  return false;
}

// Tells whether a pointer from a copied list may still be used: OnComponentDeleting takes deleted
// components out of watched_. The pointer is not followed.
bool Loader::IsRecorded(const Component* component) const {
  return std::find(watched_.begin(), watched_.end(), component) != watched_.end();
}

void Loader::DetachFromComponents() {
  // Handlers come off before the list is cleared, as the list alone tells which components carry
  // one.
  for (Component* component : watched_)
    component->RemoveHandler(OutputDeleting, Component::Handler(this, &Loader::OnComponentDeleting));
  watched_.clear();
  templates_.clear();
  tableComponents_.clear();
}

}  // namespace GUI
