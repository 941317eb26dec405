/*
 * Writes the state manager's warnings, so that its template header needs no logging include.
 */
#include "engine/states/GameStateManager.h"

#include "base/log/DebugLog.h"

namespace Korvo {

void LogUnknownState(const char* where, Qor::EventParam address) {
  // The temporary address text lives until the log call returns.
  Qor::DebugLogWarning("GameStateManager::%s No state at %s on the stack; request ignored", where,
                       StateAddressText(address).c_str());
}

void LogStateOnStack(const char* className) {
  Qor::DebugLogWarning("GameStateManager State %s is on the stack already; not pushed", className);
}

}  // namespace Korvo
