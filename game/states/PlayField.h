#pragma once
// The play field shared by the game and the main menu: its geometry, the scenery of
// cannons and cities on the ground line, the sky and the ground, and the large text
// lines drawn over it with the "GUI" font.

#include <cstdint>
#include <string>

#include "base/plugin_border/KRenderer.h"

class UnitWorld;

namespace PlayField {

constexpr std::int32_t Width = 800;
constexpr std::int32_t Height = 600;
// The sky ends and the ground begins here.
constexpr std::int32_t GroundTop = 530;
constexpr std::int32_t CannonCount = 3;
constexpr std::int32_t CityCount = 6;
constexpr std::int32_t CannonStock = 10;
// Shooting points of the cannons (and where their stocks are drawn).
constexpr std::int32_t CannonShotY = 560;
constexpr std::int32_t CannonX[CannonCount] = {75, 400, 725};
constexpr std::int32_t CityX[CityCount] = {156, 237, 318, 481, 562, 643};

constexpr KRenderer::Colour SkyTop = 0xFF1FE2FF;
constexpr KRenderer::Colour SkyBottom = 0xFF4AB1BF;
constexpr KRenderer::Colour Ground = 0xFF40C040;
constexpr KRenderer::Colour White = 0xFFFFFFFF;

// The three cannon records with full stocks, then the "Cannon" and "City" units.
void PlaceScenery(UnitWorld& world);
// Blend preset 2, the sky as a vertical gradient and the ground.
void DrawSkyAndGround(KRenderer& renderer);

// The game host's "GUI" font, which every text of the game is drawn with; null without
// a host or the font.
KFont* TextFont();
// The font's width of the text at scale 1; 0 without a font.
int TextWidth(KFont* font, const std::string& text);
int TextHeight(KFont* font, const std::string& text);
// A white text line at (x, y), scaled (2 by 2 unless given), at depth 0.
void DrawLine(KRenderer& renderer, KFont* font, int x, int y, const std::string& text, float scaleX = 2.0f,
              float scaleY = 2.0f);
// A 2 by 2 line centred on the field.
void DrawCentredLine(KRenderer& renderer, KFont* font, int y, const std::string& text);
// The top line: the score at the left, the high score centred.
void DrawScores(KRenderer& renderer, KFont* font, std::int32_t score, std::int32_t high);

}  // namespace PlayField
