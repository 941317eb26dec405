#include "game/world/Unit.h"

#include "game/world/UnitControllers.h"

// Out of line, where the controller's class is complete.
Unit::Unit() = default;
Unit::~Unit() = default;
Unit::Unit(Unit&&) noexcept = default;
Unit& Unit::operator=(Unit&&) noexcept = default;
