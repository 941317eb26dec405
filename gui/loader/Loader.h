#pragma once
// Applies the GUI settings of the asset project to the GUI and keeps captions localised:
// builds the theme (34 colours from the system, overridable by the settings) and hands it
// to the root, records the custom section names of the theme, and fills captions from the
// text table and from named values of the value registry ("[name]"), doing them again
// when the language ("GUI.Language") or a value that a caption uses changes.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/data/XMLElement.h"
#include "base/plugin_border/Service.h"
#include "gui/core/Component.h"

class GUIComponentDisplayer;
namespace Qor::Database {
class Table;
}
namespace Qor::Gamebase {
class LocalRegistry;
}

namespace GUI {

class Loader : public Qor::Service::Service {
 public:
  explicit Loader(GUIComponentDisplayer* root);
  // Leaves the registry and takes its handler off every component it localised.
  ~Loader() override;
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  // Keeps a copy of the settings, the table and the registry, applies the theme and
  // listens to the registry (once, however often it runs).
  bool Init(const Qor::Strings::XMLElement* settings, Qor::Database::Table* table,
            Qor::Gamebase::LocalRegistry* registry);
  void ApplyTheme();
  void LocalizeAll();
  void LocalizeTree(Component* component);
  // The text table's row of the component's ID in its current column, values expanded.
  void LocalizeFromTextTable(Component* component, bool remember);
  // The template with its values expanded. With remember, a later change of a value it
  // names expands the same template again.
  void LocalizeCaption(Component* component, const std::string& text, bool remember);

  // The registry's listener.
  void OnRegistryChanged(int kind, const std::string& name);
  // The handler of output 0x9100 on every component it localised.
  void OnComponentDeleting(const OutputEvent* event);

  const Component::Colours& Colours() const { return colours_; }
  // Custom section ID -> image-section name given in the settings.
  const std::map<std::uint32_t, std::string>& CustomSectionNames() const { return customSectionNames_; }

 private:
  // The text with its values expanded; with remember, component is recorded under each
  // name, by kind.
  enum class Record { None, TextTable, Template };
  std::string Expand(Component* component, const std::string& text, Record record);
  void Watch(Component* component);
  void Forget(const Component* component);
  void ForgetTemplates(const Component* component);
  bool IsRecorded(const Component* component) const;
  // The template that the component's caption is expanded from, when one is kept.
  bool TemplateOf(const Component* component, std::string* text) const;
  void DetachFromComponents();

  // Value name -> component -> the template its caption is expanded from.
  std::map<std::string, std::map<Component*, std::string>> templates_;
  // Value name -> components whose text-table caption uses it.
  std::map<std::string, std::vector<Component*>> tableComponents_;
  std::map<std::uint32_t, std::string> customSectionNames_;
  Qor::Strings::XMLElement settings_;
  Qor::Database::Table* table_ = nullptr;
  Qor::Gamebase::LocalRegistry* registry_ = nullptr;
  Component::Colours colours_{};
  GUIComponentDisplayer* root_ = nullptr;
  // Components that carry the deletion handler.
  std::vector<Component*> watched_;
};

}  // namespace GUI
