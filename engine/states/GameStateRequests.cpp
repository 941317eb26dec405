/*
 * Reads a state request's text in one left-to-right scan into a class name and key/value
 * parameters, and words the log lines for requests that cannot be carried out.
 */
#include "engine/states/GameStateRequests.h"

#include "base/log/DebugLog.h"
#include "base/text/StringUtil.h"

namespace Korvo {

void ParseStateText(const std::string& text, std::string& className, StateParams& params) {
  className = text;
  std::size_t open = text.find('(');
  if (open == std::string::npos) return;
  className = text.substr(0, open);
  std::size_t close = text.find(')', open + 1);
  if (close == std::string::npos) return;
  std::size_t start = open + 1;
  // In 'GSGame(Level=3,Mode=hard)' close is 24: the first piece ends at the comma at 14, the
  // second at 24, and start becomes 25, which ends the loop. For 'Name()' the single piece is
  // empty and skipped.
  while (start <= close) {
    std::size_t comma = text.find(',', start);
    std::size_t end = comma == std::string::npos || comma > close ? close : comma;
    std::string piece = Qor::TrimBlanks(text.substr(start, end - start));
    std::size_t equals = piece.find('=');
    // Splits at the first '=', so 'A=b=c' stores 'b=c' under 'A'; a repeated key keeps its last
    // value.
    if (equals != std::string::npos) params[piece.substr(0, equals)] = piece.substr(equals + 1);
    start = end + 1;
  }
}

void LogChangeWithoutState() { Qor::DebugLogError("KFrameApp: ChangeState event without set state encountered!"); }

void LogUnregisteredState(const char* request, const std::string& className) {
  Qor::DebugLogWarning("KFrameApp: Trying to %s unregistered state %s", request, className.c_str());
}

void LogUnknownRequestState(const char* request, Qor::EventParam address) {
  Qor::DebugLogWarning("KFrameApp: %s names no state on the stack (%s); ignored", request,
                       StateAddressText(address).c_str());
}

}  // namespace Korvo
