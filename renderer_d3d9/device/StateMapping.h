#pragma once
// How the renderer's state codes become Direct3D 9 calls: which kind of device call a
// state type makes, with which device state, and the device value of each code that the
// type accepts.

#include <cstdint>

#include "base/plugin_border/KRenderer.h"

namespace Vellor {

enum class StateCallKind {
  RenderState,   // SetRenderState(state, value)
  StageState,    // SetTextureStageState(stage, state, value)
  SamplerState,  // SetSamplerState(stage, state, value)
  LightEnable,   // LightEnable(stage, value)
  ClearColour,   // no device call: the value is the colour Clear uses
};

struct StateCall {
  StateCallKind kind = StateCallKind::RenderState;
  std::uint32_t state = 0;  // D3DRENDERSTATETYPE, D3DTEXTURESTAGESTATETYPE or D3DSAMPLERSTATETYPE
  std::uint32_t value = 0;  // the device value
};

// The device call for SetState(type, value); false for a type or value that the table
// does not list.
bool MapState(RenderStateType type, int value, StateCall& out);

}  // namespace Vellor
