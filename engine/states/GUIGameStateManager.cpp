/*
 * Logs the missing screen class outside the manager template's header.
 */
#include "engine/states/GUIGameStateManager.h"

#include "base/log/DebugLog.h"

namespace Korvo {

void LogMissingScreenClass() { Qor::DebugLogError("Screen is not a registered GUI class (add GUIScreen to project!)"); }

}  // namespace Korvo
