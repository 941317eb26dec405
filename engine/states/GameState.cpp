/*
 * Converts state addresses to text and back, and posts state requests to the global queue.
 */
#include "engine/states/GameState.h"

#include "base/text/NumberText.h"

namespace Korvo {

std::string StateAddressText(Qor::EventParam address) { return Qor::IntToString(address); }

Qor::EventParam StateAddressOf(const std::string& text) {
  // Base 10 must match what StateAddressText writes: "4096" reads back as 4096.
  return static_cast<Qor::EventParam>(Qor::StringToInt(text, 10));
}

void PostStateRequest(const char* name, const std::string& text, const StateParams& params, Qor::EventParam param1) {
  Qor::tGlobalEvent event;
  event.text = text;
  event.params = params;
  event.param1 = param1;
  Qor::GetEventQueue()->PostEvent(name, event);
}

}  // namespace Korvo
