#include "game/states/PlayField.h"

#include "base/plugin_border/IFont.h"
#include "game/world/UnitWorld.h"

namespace PlayField {

void PlaceScenery(UnitWorld& world) {
  for (std::int32_t x : CannonX) world.cannons.push_back(CannonRecord{x, CannonShotY, CannonStock});
  for (std::int32_t i = 0; i < CannonCount; ++i) world.SpawnUnit("Cannon", CannonX[i], GroundTop, i);
  for (std::int32_t i = 0; i < CityCount; ++i) world.SpawnUnit("City", CityX[i], GroundTop, i);
}

void DrawSkyAndGround(KRenderer& renderer) {
  renderer.SetBlendPreset(BlendPreset::VertexColour);
  renderer.RenderQuad2d(0, 0, Width, GroundTop, SkyTop, SkyTop, SkyBottom, SkyBottom, 0.0f);
  renderer.RenderQuad2d(0, GroundTop, Width, Height - GroundTop, Ground, Ground, Ground, Ground, 0.0f);
}

int TextWidth(KFont* font, const std::string& text) { return font ? font->TextWidth(text.c_str()) : 0; }

int TextHeight(KFont* font, const std::string& text) { return font ? font->TextHeight(text.c_str()) : 0; }

void DrawLine(KRenderer& renderer, KFont* font, int x, int y, const std::string& text, float scaleX, float scaleY) {
  renderer.RenderTextScaled(font, x, y, text.c_str(), scaleX, scaleY, White, White, White, White, 0.0f);
}

}  // namespace PlayField
