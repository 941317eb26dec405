// Builds a GUI class from an XML description and pokes it with component events.
//
// Input: an XML description, optionally followed by a NUL byte, two font bytes and event
// bytes. The root element's name picks the class when it is registered; any other name
// picks one of the registered classes from its characters. The component is built
// through the class table, given a font of fixed-size letters (the first font byte's low
// four bits are the letter width, the second's low five bits the height; 8 by 16 without
// a NUL), described by the element, given the items its "Item" children name (their
// "Caption"; nested ones become children in a tree, the lines of the text in an edit
// field) and added to a fresh root with the tests' recording renderer. It is then sent a
// short burst of events (from the bytes behind the font bytes, else from the whole
// input), updated and drawn once, and everything is deleted. The top bit of the first
// font byte gives the font only after the items are in.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "base/data/XML.h"
#include "base/data/XMLElement.h"
#include "base/plugin_border/Service.h"
#include "engine/states/CloneFactory.h"
#include "gui/controls/ComboBox.h"
#include "gui/controls/Edit.h"
#include "gui/controls/ListBox.h"
#include "gui/controls/ListControl.h"
#include "gui/controls/TreeControl.h"
#include "gui/core/Component.h"
#include "gui/core/ComponentEvent.h"
#include "gui/core/GUIComponentDisplayer.h"
#include "gui/factory/GUIClasses.h"
#include "tests/gui/FakeRenderer.h"

namespace {

// Every registered name; the progress bar lives in the game states' factory.
const char* const kClasses[] = {
    "Button", "Checkbox", "Combobox", "Dialog",      "GUI.Component", "Edit",       "Hottip",
    "Image",  "ImageList", "Label",   "Listbox",     "ListControl",   "GUI.ProgressBar", "PullIn",
    "RadioButton", "Scrollbar", "Screen", "Slider", "TreeControl",
};
constexpr std::size_t kClassCount = sizeof(kClasses) / sizeof(kClasses[0]);
constexpr std::size_t kMaxEvents = 64;
constexpr int kMaxItems = 256;

std::string PickClass(const std::string& name) {
  for (const char* c : kClasses)
    if (name == c) return name;
  std::uint32_t sum = 0;
  for (unsigned char ch : name) sum = sum * 31u + ch;
  return kClasses[sum % kClassCount];
}

GUI::ComponentEvent MakeEvent(const std::uint8_t* b) {
  GUI::ComponentEvent event;
  const std::int32_t x = static_cast<std::int8_t>(b[1]) * 4;
  const std::int32_t y = static_cast<std::int8_t>(b[2]) * 4;
  event.x = x;
  event.y = y;
  event.buttons = b[3] & 3;
  switch (b[0] % 12) {
    case 0: event.type = GUI::EventMouseMove; break;
    case 1: event.type = GUI::EventLeftDown; event.buttons |= GUI::kLeftButton; break;
    case 2: event.type = GUI::EventLeftUp; break;
    case 3: event.type = GUI::EventRightDown; event.buttons |= GUI::kRightButton; break;
    case 4: event.type = GUI::EventRightUp; break;
    case 5: event.type = GUI::EventWheel; event.param = (b[3] & 1) ? 1 : -1; break;
    case 6:
      event.type = GUI::EventKeyDown;
      event.key = b[1];
      event.param = b[2] & 3;
      break;
    case 7:
      event.type = GUI::EventKeyUp;
      event.key = b[1];
      event.param = b[2] & 3;
      break;
    case 8:
      event.type = GUI::EventKeyChar;
      event.key = b[1];
      event.param = b[2] & 3;
      break;
    case 9:
      event.type = GUI::EventSetSize;
      event.x = b[1] * 4;
      event.y = b[2] * 4;
      break;
    case 10: event.type = (b[3] & 1) ? GUI::EventFocusGained : GUI::EventFocusLost; break;
    default: event.type = (b[3] & 1) ? GUI::EventMouseEntered : GUI::EventMouseLeft; break;
  }
  return event;
}

// Hands the captions of the "Item" children of the element (depth first, at most
// kMaxItems in all) to the component's kind of list, or its text.
class ItemFeeder {
 public:
  explicit ItemFeeder(GUI::Component* component) : component_(component) {}

  void Feed(const Qor::Strings::XMLElement& element) {
    std::string text = component_->GetCaption();
    Walk(element, nullptr, &text);
    if (auto* edit = dynamic_cast<GUI::GUIEdit*>(component_)) edit->SetCaption(text);
  }

 private:
  void Walk(const Qor::Strings::XMLElement& element, GUI::TreeItem* parent, std::string* text) {
    for (const auto& child : element.Children()) {
      if (child->Name() != "Item" || count_ >= kMaxItems) continue;
      ++count_;
      GUI::TreeItem* added = Add(child->GetAttribute("Caption"), parent, text);
      Walk(*child, added, text);
    }
  }

  GUI::TreeItem* Add(const std::string& caption, GUI::TreeItem* parent, std::string* text) {
    if (auto* list = dynamic_cast<GUI::GUIListBox*>(component_)) list->AddItem(caption, count_);
    if (auto* images = dynamic_cast<GUI::GUIImageList*>(component_)) images->AddItem(caption, count_);
    if (auto* combo = dynamic_cast<GUI::GUIComboBox*>(component_)) combo->AddItem(caption, count_);
    if (auto* table = dynamic_cast<GUI::GUIListControl*>(component_)) {
      const std::int32_t row = table->AddRow(caption, count_);
      table->SetCellText(row, 1, caption + caption);
    }
    if (auto* tree = dynamic_cast<GUI::GUITreeCtrl*>(component_)) return tree->InsertItem(parent, caption, count_);
    if (dynamic_cast<GUI::GUIEdit*>(component_)) *text += "\n" + caption;
    return nullptr;
  }

  GUI::Component* component_;
  int count_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
  const std::size_t xmlSize = nul ? static_cast<std::size_t>(nul - data) : size;
  // Includes would read files named by the input.
  if (std::string_view(reinterpret_cast<const char*>(data), xmlSize).find("include") != std::string_view::npos)
    return 0;
  const std::size_t tail = nul ? size - xmlSize - 1 : 0;
  const std::uint8_t* fontBytes = tail >= 2 ? nul + 1 : nullptr;
  const std::uint8_t* events = fontBytes ? fontBytes + 2 : nul ? nul + 1 : data;
  const std::size_t eventSize = fontBytes ? tail - 2 : nul ? tail : size;
  GUITest::FakeFont font(fontBytes ? fontBytes[0] & 15 : 8, fontBytes ? fontBytes[1] & 31 : 16);
  const bool fontLast = fontBytes && (fontBytes[0] & 0x80);

  Qor::Strings::XML xml;
  if (!xml.LoadMemory(data, xmlSize)) return 0;
  const auto& top = xml.Document().Children();
  if (top.empty()) return 0;
  const Qor::Strings::XMLElement* element = top.back().get();

  GUITest::FakeRenderer renderer;
  {
    GUIComponentDisplayer root;
    root.SetRenderer(&renderer);
    root.SetDefaultFont(&font);
    root.Resize(800, 600);
    Korvo::CCloneFactory states;
    GUI::RegisterClasses(root, states);

    const std::string name = PickClass(element->Name());
    GUI::Component* component =
        GUI::CreateComponent(name == "GUI.ProgressBar" ? static_cast<const Korvo::CCloneFactory&>(states) : root, name);
    if (!component) return 0;
    if (!fontLast) component->SetFont(&font);
    component->ParseXML(element, Qor::GetEnvironment());
    ItemFeeder(component).Feed(*element);
    if (fontLast) component->SetFont(&font);
    root.Add(component);

    for (std::size_t i = 0; i + 4 <= eventSize && i / 4 < kMaxEvents; i += 4) {
      const GUI::ComponentEvent event = MakeEvent(events + i);
      // Mouse events with the top bit of their last byte go through the root's routing.
      if ((events[i + 3] & 0x80) && event.type <= GUI::EventNcRightUp)
        root.HandleEvent(&event);
      else
        component->HandleEvent(&event);
    }
    root.Update(0.016f);
    root.Display();
    root.FlushDeleted();
  }
  return 0;
}
