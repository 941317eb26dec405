#pragma once
// The combo box: a read-only edit field showing the chosen item, a drop button beside
// it, and a list box that opens below the field. While open the list lives in the GUI
// root, so that it may reach past the combo box; the combo box owns it all the same and
// takes it along when it goes. A choice closes the list, shows the item and reports
// 0xA000 (p1 the index, p2 the item's data).

#include <cstdint>
#include <string>

#include "gui/core/GUIComponent.h"

namespace GUI {

class GUIEdit;
class GUIButton;
class GUIListBox;

template <class Base, class Edit, class Button, class ListBox>
class AbstractComboBox : public Base {
 public:
  AbstractComboBox();
  // An open list is closed and goes with the combo box.
  ~AbstractComboBox() override;
  using Component::ProcessEvent;

  virtual void OpenList();
  virtual void CloseList();
  virtual void AddItem(const std::string& text, std::intptr_t data);
  virtual void RemoveAllItems();
  virtual std::string GetItemText(std::int32_t index) const;
  virtual std::string GetSelectedItemText() const;
  virtual void SelectItem(std::int32_t index);
  void Update(float elapsed) override;
  // The outputs of the field, the button, the list and the combo box itself.
  bool ProcessEvent(const OutputEvent& event) override;

  bool IsOpen() const { return open_; }
  bool IsArmed() const { return armed_; }
  std::int32_t UserValue() const { return userValue_; }
  void SetUserValue(std::int32_t value) { userValue_ = value; }
  Edit* Field() const { return field_; }
  Button* DropButton() const { return button_; }
  ListBox* List() const { return list_; }

 protected:
  bool OnEvent(const ComponentEvent& event) override;
  // The copy's items, selection and user value become this one's.
  void CopyComboFrom(const AbstractComboBox& from);

 private:
  void LayOutParts();
  // Neither the combo box, nor inside it, nor owned by it.
  bool IsOutside(const Component* component) const;
  void OnDeleting(const OutputEvent* event);
  void OnListDeleting(const OutputEvent* event);
  // Takes the list out of the root, hidden, without moving the focus.
  void DetachList();
  bool OnWheel(const ComponentEvent& event);

  std::int32_t userValue_ = 0;
  Button* button_ = nullptr;
  Edit* field_ = nullptr;
  ListBox* list_ = nullptr;
  bool open_ = false;
  bool armed_ = true;
};

class GUIComboBox : public AbstractComboBox<GUIComponent, GUIEdit, GUIButton, GUIListBox> {
 public:
  static constexpr const char* kFactoryName = "Combobox";

  GUIComboBox();

  Korvo::ICloneAble* Clone() override;
  // The font of the combo box, its parts and its list; rows and field stay 20 high.
  virtual void ApplyFont(KFont* font);
  // The section also goes to the list.
  void SetSection(int index, const Korvo::SectionData& section) override;
  // The closed list is in no tree: its part (font, sections, items' and bar's) goes here.
  void DropRendererResources() override;
};

}  // namespace GUI
