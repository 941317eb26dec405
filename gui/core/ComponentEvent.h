#pragma once
// The records that travel through the GUI tree: what a component receives
// (ComponentEvent), the bits of a component's flag word, and the drag record. What a
// component reports is the engine's GUI::OutputEvent; its type codes are listed here
// so that the whole vocabulary is in one place.

#include <cstdint>

#include "engine/states/OutputEvent.h"

namespace GUI {

class Component;

// Positions are in the receiver's client coordinates, except the non-client events and
// the mouse events handed to the captured component, which carry window coordinates.
struct ComponentEvent {
  std::int32_t type = 0;
  std::int32_t buttons = 0;  // bit 0 left, bit 1 right
  std::int32_t x = 0;        // position, or width
  std::int32_t y = 0;        // position, or height
  std::intptr_t param = 0;   // a number or a pointer, by type
  std::uint16_t key = 0;     // DirectInput scan code
  Component* component = nullptr;
};

enum ComponentEventType : std::int32_t {
  EventMouseEntered = 1,
  EventMouseLeft = 2,
  EventMouseMove = 3,
  EventWheel = 4,  // param -1 one step down, +1 one step up
  EventLeftDown = 5,
  EventLeftUp = 6,
  EventNcMouseMove = 7,
  EventRightDown = 8,
  EventRightUp = 9,
  EventNcLeftDown = 10,
  EventNcLeftUp = 11,
  EventNcRightDown = 12,
  EventNcRightUp = 13,
  EventKeyDown = 32,  // param: the input event's value (bit 0x1 Ctrl, 0x2 Shift)
  EventKeyUp = 33,
  EventKeyChar = 34,  // character or repeat
  EventFocusGained = 48,
  EventFocusLost = 49,
  EventSetSize = 256,
  EventSetPosition = 257,
  EventClose = 258,
  EventAdded = 259,
  EventRemoved = 260,
  EventEnable = 261,  // param 1 enable, 0 disable
  EventSetClientSize = 262,
  EventSetCaption = 263,  // param: const char*
  EventStyleChanged = 264,
  EventFlagsChanged = 265,
  EventEdgeChanged = 266,
  EventCustomSectionSet = 267,  // param: the section id
  EventScreenResized = 512,
  EventDragQuery = 768,  // param: DragRecord*
  EventClick = 0x10000,
  EventDeleteYourself = 0x10200,  // param passed on with output 0x9101
};

// Mouse buttons of ComponentEvent::buttons.
constexpr std::int32_t kLeftButton = 0x1;
constexpr std::int32_t kRightButton = 0x2;

enum OutputEventType : std::int32_t {
  OutputMouseEntered = 0x1000,
  OutputMouseLeft = 0x1001,
  OutputLeftUp = 0x1002,  // p1 x, p2 y, p3 buttons, p4 param
  OutputLeftDown = 0x1003,
  OutputMouseMove = 0x1004,
  OutputRightUp = 0x1005,
  OutputRightDown = 0x1006,
  OutputWheel = 0x1007,  // p4 step
  OutputKeyDown = 0x1100,  // p1 key
  OutputKeyUp = 0x1101,
  OutputKeyChar = 0x1102,
  OutputListItemHovered = 0x1200,
  OutputOwnerDraw = 0x1300,  // p1 DrawContext*
  OutputOwnerDrawRow = 0x1301,
  OutputFocusLost = 0x2000,    // p1 the new focus or 0
  OutputFocusGained = 0x2001,  // p1 the previous focus or 0
  OutputCaptureGained = 0x2010,
  OutputCaptureLost = 0x2011,  // p1 the new capture or 0
  OutputAdded = 0x2020,
  OutputRemoved = 0x2021,
  OutputDragStarted = 0x2030,     // p1 DragRecord*
  OutputDroppedNowhere = 0x2031,  // p1 DragRecord*, sent by the drag source
  OutputDropped = 0x2032,         // p1 DragRecord*, sent by the drop target
  OutputDragObjectWanted = 0x2033,
  OutputButtonClicked = 0x3000,
  OutputButtonPushed = 0x3001,
  OutputButtonReleased = 0x3002,
  OutputSliderReleased = 0x4001,
  OutputSliderChanged = 0x4002,
  OutputEditChanged = 0x5000,
  OutputEditEnter = 0x5001,
  OutputScrolled = 0x6000,
  OutputListSelection = 0x7000,
  OutputListDoubleClick = 0x7001,
  OutputListEnter = 0x7002,
  OutputListCell = 0x7003,
  OutputListHeaderClicked = 0x7010,
  OutputTreeSelection = 0x8000,
  OutputTreeDoubleClick = 0x8001,
  OutputTreeExpanded = 0x8002,
  OutputTreeCollapsed = 0x8003,
  OutputTreeEnter = 0x8004,
  OutputLabelDoubleClick = 0x8100,
  OutputMoved = 0x9000,  // p1 x, p2 y
  OutputDeleting = 0x9100,
  OutputDeleteRequested = 0x9101,  // p1 the request's value
  OutputComboSelection = 0xA000,
  OutputProgressChanged = 0xB000,
};

// The bits of a component's flag word.
enum ComponentFlag : std::uint32_t {
  FlagHidden = 0x1,
  FlagDisabled = 0x2,
  FlagFocus = 0x4,
  FlagMouseInside = 0x8,
  FlagMovable = 0x10,
  FlagMoving = 0x20,  // being moved or dragged
  FlagDeleted = 0x40,
  FlagTabStop = 0x80,
  FlagNoFocusOnClick = 0x400,
  FlagNoHitTest = 0x800,
  FlagCaptionFromTable = 0x1000,
  FlagCompositePart = 0x2000,
  FlagOwnerDraw = 0x4000,
  FlagDragSource = 0x8000,
  FlagDropTarget = 0x10000,
};

// Flags that only the event handling and deletion set: copies and descriptions leave them out.
constexpr std::uint32_t kRuntimeFlags = FlagFocus | FlagMouseInside | FlagMoving | FlagDeleted;

struct DragRecord {
  Component* source = nullptr;
  Component* object = nullptr;  // follows the mouse
  std::int32_t data = 0;        // the drag object's drag data at the drop
  std::int32_t x = 0;           // offset of the drag object from the mouse while set up
  std::int32_t y = 0;
};

}  // namespace GUI
