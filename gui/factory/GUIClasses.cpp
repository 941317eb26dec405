/*
 * Fills the clone factories with the GUI's classes and creates components by class name. A
 * constant table gives each class a name, a creator function and the factory it belongs to, and
 * RegisterClasses walks that table from top to bottom. CreateComponent finds only names that the
 * factory it is given knows, so registration has to run before it.
 */
#include "gui/factory/GUIClasses.h"

#include "base/log/DebugLog.h"
#include "gui/components/Label.h"
#include "gui/components/ProgressBar.h"
#include "gui/components/Screen.h"
#include "gui/controls/Button.h"
#include "gui/controls/CheckBox.h"
#include "gui/controls/ComboBox.h"
#include "gui/controls/Dialog.h"
#include "gui/controls/Edit.h"
#include "gui/controls/Hottip.h"
#include "gui/controls/ListBox.h"
#include "gui/controls/ListControl.h"
#include "gui/controls/PullIn.h"
#include "gui/controls/ScrollBar.h"
#include "gui/controls/Slider.h"
#include "gui/controls/TreeControl.h"
#include "gui/core/GUIComponent.h"
#include "gui/core/GUIComponentDisplayer.h"

namespace GUI {

namespace {

// Chooses the argument of RegisterClasses that receives an entry: Root the first, GameStates the
// second.
enum class Factory { Root, GameStates };

// One row of the table; a new class needs only a new row to be registered.
struct Registration {
  const char* name;
  Korvo::CCloneFactory::Creator creator;
  Factory factory;
};

// In the order in which they run.
const Registration kRegistrations[] = {
    {GUIButton::kFactoryName, &GUIButton::Create, Factory::Root},
    {GUICheckBox::kFactoryName, &GUICheckBox::Create, Factory::Root},
    {GUIComboBox::kFactoryName, &Korvo::CreateInstance<GUIComboBox>, Factory::Root},
    {GUIDialog::kFactoryName, &GUIDialog::Create, Factory::Root},
    {GUIComponent::kFactoryName, &GUIComponent::Create, Factory::Root},
    {GUIEdit::kFactoryName, &Korvo::CreateInstance<GUIEdit>, Factory::Root},
    {GUIHottip::kFactoryName, &GUIHottip::Create, Factory::Root},
    {GUIImage::kFactoryName, &Korvo::CreateInstance<GUIImage>, Factory::Root},
    {GUIImageList::kFactoryName, &Korvo::CreateInstance<GUIImageList>, Factory::Root},
    {GUILabel::kFactoryName, &Korvo::CreateInstance<GUILabel>, Factory::Root},
    {GUIListBox::kFactoryName, &Korvo::CreateInstance<GUIListBox>, Factory::Root},
    {GUIListControl::kFactoryName, &GUIListControl::Create, Factory::Root},
    {GUIProgressBar::kFactoryName, &Korvo::CreateInstance<GUIProgressBar>, Factory::GameStates},
    {GUIPullIn::kFactoryName, &GUIPullIn::Create, Factory::Root},
    {GUIRadioButton::kFactoryName, &GUIRadioButton::Create, Factory::Root},
    {GUIScrollBar::kFactoryName, &GUIScrollBar::Create, Factory::Root},
    {GUIScreen::kFactoryName, &Korvo::CreateInstance<GUIScreen>, Factory::Root},
    {GUISlider::kFactoryName, &GUISlider::Create, Factory::Root},
    {GUITreeCtrl::kFactoryName, &GUITreeCtrl::Create, Factory::Root},
};

}  // namespace

void RegisterClasses(Korvo::CCloneFactory& guiFactory, Korvo::CCloneFactory& stateFactory) {
  // In this table only the progress bar goes to stateFactory, so these entries do not make its
  // name known to guiFactory.
  for (const Registration& r : kRegistrations)
    (r.factory == Factory::Root ? guiFactory : stateFactory).Register(r.name, r.creator);
}

// The displayer serves as the GUI factory here, and the global clone factory takes the GameStates
// entries.
void RegisterClasses() { RegisterClasses(GetDisplayer(), Korvo::GlobalCloneFactory()); }

Component* CreateComponent(const Korvo::CCloneFactory& factory, const std::string& name) {
  Korvo::ICloneAble* object = factory.Create(name);
  // The cast gives null both when nothing was created and when the object is not a Component, so
  // one path handles both failures.
  auto* component = dynamic_cast<Component*>(object);
  if (component) return component;
  // An object of another class would leak if it were not deleted here; deleting null does nothing.
  // On success the object is handed to the caller instead.
  delete object;
  Qor::DebugLogWarning("GUI::CreateComponent %s is not a registered GUI class", name.c_str());
  return nullptr;
}

}  // namespace GUI
