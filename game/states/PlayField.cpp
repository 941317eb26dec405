#include "game/states/PlayField.h"

#include "base/plugin_border/IFont.h"
#include "base/text/PositionalFormat.h"
#include "game/app/GameHost.h"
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

namespace {
constexpr int ScoreLeft = 5;
constexpr int ScoreTop = 2;
}  // namespace

KFont* TextFont() {
  IGameHost* host = GameHost();
  return host ? host->Font("GUI") : nullptr;
}

int TextWidth(KFont* font, const std::string& text) { return font ? font->TextWidth(text.c_str()) : 0; }

int TextHeight(KFont* font, const std::string& text) { return font ? font->TextHeight(text.c_str()) : 0; }

void DrawLine(KRenderer& renderer, KFont* font, int x, int y, const std::string& text, float scaleX, float scaleY) {
  renderer.RenderTextScaled(font, x, y, text.c_str(), scaleX, scaleY, White, White, White, White, 0.0f);
}

void DrawCentredLine(KRenderer& renderer, KFont* font, int y, const std::string& text) {
  DrawLine(renderer, font, Width / 2 - TextWidth(font, text), y, text);
}

void DrawScores(KRenderer& renderer, KFont* font, std::int32_t score, std::int32_t high) {
  DrawLine(renderer, font, ScoreLeft, ScoreTop, (Qor::PositionalFormat("SCORE %01:6%") % score).Str());
  DrawCentredLine(renderer, font, ScoreTop, (Qor::PositionalFormat("HI %01:6%") % high).Str());
}

}  // namespace PlayField
