#include "game/world/UnitEventSink.h"

namespace {

UnitEventSink::Handler& BoundHandler() {
  static UnitEventSink::Handler handler;
  return handler;
}

}  // namespace

void UnitEventSink::Bind(const Handler& handler) { BoundHandler() = handler; }

void UnitEventSink::Unbind(const Handler& handler) {
  if (BoundHandler() == handler) BoundHandler() = Handler();
}

bool UnitEventSink::IsBound() { return !BoundHandler().IsEmpty(); }

void UnitEventSink::Raise(int code, Unit* unit, int value) {
  // A copy: the handler may bind another one while it runs.
  const Handler handler = BoundHandler();
  if (!handler.IsEmpty()) handler(code, unit, value);
}
