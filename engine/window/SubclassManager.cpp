/*
 * Runs a window message through the chain: Dispatch calls the front handler, and each handler
 * decides by calling Callnext whether the next one sees the message. current_ holds one name for
 * each Dispatch in progress, so a message sent from inside a handler keeps its own place. Places
 * are kept as names, not iterators, because handlers may edit the list while they run.
 */
#include "engine/window/SubclassManager.h"

#include <algorithm>

#include "base/log/DebugLog.h"

namespace Korvo {

using Qor::DebugLogError;

std::vector<SubclassManager::Handler>::iterator SubclassManager::Find(const std::string& name) {
  return std::find_if(handlers_.begin(), handlers_.end(), [&](const Handler& h) { return h.name == name; });
}

bool SubclassManager::AddHandler(const char* name, void* userData, SubclassFunction function) {
  auto found = Find(name);
  if (found != handlers_.end()) {
    // A name added again keeps its place in the chain; only its data and function are replaced.
    found->userData = userData;
    found->function = function;
  } else {
    // New handlers go to the front: after adding A and then B, a message meets B, then A, then the
    // default procedure.
    handlers_.insert(handlers_.begin(), Handler{name, userData, function});
  }
  return true;
}

bool SubclassManager::RemoveHandler(const char* name) {
  if (Find(name) == handlers_.end()) return true;
  // Callnext finds its place by looking up the running handler's name, so unlinking that handler
  // in the middle of a message would lose the rest of the chain.
  if (depth_ > 0)
    pendingRemovals_.push_back(name);
  else
    Unlink(name);
  return true;
}

void SubclassManager::Unlink(const std::string& name) {
  auto found = Find(name);
  if (found != handlers_.end()) handlers_.erase(found);
}

MessageResult SubclassManager::CallHandler(const Handler& handler, WindowHandle window, unsigned message,
                                           std::uintptr_t wParam, std::intptr_t lParam) {
  // A copy: the handler may change the list while it runs.
  const Handler call = handler;
  ++depth_;
  MessageResult result = call.function(call.userData, window, message, wParam, lParam);
  // Only the outermost call gets here with 0: with one Callnext inside a Dispatch, depth_ goes 1,
  // 2, 1, 0, and the waiting removals are done once, at the end.
  if (--depth_ == 0) {
    std::vector<std::string> removals;
    removals.swap(pendingRemovals_);
    for (const std::string& name : removals) Unlink(name);
  }
  return result;
}

MessageResult SubclassManager::Dispatch(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                        std::intptr_t lParam) {
  if (handlers_.empty()) return defaultProcedure_(nullptr, window, message, wParam, lParam);
  const std::size_t before = current_.size();
  current_.push_back(handlers_.front().name);
  MessageResult result = CallHandler(handlers_.front(), window, message, wParam, lParam);
  if (!current_.empty()) current_.pop_back();
  if (current_.size() != before) DebugLogError("SubclassManager: Handler list size corrupted!");
  return result;
}

MessageResult SubclassManager::Callnext(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                        std::intptr_t lParam) {
  if (current_.empty()) {
    DebugLogError("SubclassManager: Ran out of current handlers! This should never happen!");
    return 0;
  }
  auto found = Find(current_.back());
  if (found == handlers_.end()) {
    DebugLogError("SubclassManager: Callnext - List is empty! This should never happen!");
    return 0;
  }
  if (found + 1 == handlers_.end()) return defaultProcedure_(nullptr, window, message, wParam, lParam);
  const Handler& next = *(found + 1);
  // Overwrites the entry instead of pushing one, so the single pop in Dispatch balances its push
  // however many handlers the message passes.
  current_.back() = next.name;
  return CallHandler(next, window, message, wParam, lParam);
}

}  // namespace Korvo
