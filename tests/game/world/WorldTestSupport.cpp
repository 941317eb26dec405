/*
 * Builds the world the unit tests run in and records what it draws and raises. SetUp loads the
 * project text, then the assets, then hands the loader an image section for each name, since no
 * renderer is there to make them; TearDown undoes this in reverse. The recorders copy what they
 * are given, so tests can compare it after the call.
 */
#include "tests/game/world/WorldTestSupport.h"

#include <algorithm>
#include <cstdint>

namespace WorldTest {

using namespace Korvo::Asset;

void WorldFixture::SetUp() {
  ASSERT_TRUE(GetAssetLoader()->LoadProjectText(Project, "world.assetproject"));
  ASSERT_TRUE(builder.LoadAssets(nullptr, AssetBuilder::Folders{}));
  for (const SectionShape& shape : Sections) {
    auto object = std::make_unique<KAssetImageSection>();
    object->section.width = shape.width;
    object->section.height = shape.height;
    object->section.flags = shape.flags;
    object->section.left = 0.25f;
    object->section.right = 0.5f;
    object->section.top = 0.0f;
    object->section.bottom = 1.0f;
    IAssetLoader* loader = GetAssetLoader();
    for (std::int32_t i = 0; i < loader->Count(AssetImageSection); ++i)
      if (std::string(loader->Attribute(AssetImageSection, i, "Name")) == shape.name) loader->SetData(AssetImageSection, i, object.get());
    // The loader holds only a raw pointer; this list owns the section and keeps it alive until the
    // fixture ends.
    sectionObjects.push_back(std::move(object));
  }
  world.SetAnimationTable(&builder.Animations());
}

void WorldFixture::TearDown() {
  world.Units().clear();
  IAssetLoader* loader = GetAssetLoader();
  // The sections die with the fixture, so the loader must let go of them or it would keep dangling
  // pointers.
  for (std::int32_t i = 0; i < loader->Count(AssetImageSection); ++i) loader->SetData(AssetImageSection, i, nullptr);
  builder.ReleaseAssets();
}

void WorldFixture::Run(float seconds) {
  // Run(0.05f) steps 0.02, 0.02 and 0.01. The small limit stops rounding residue from causing one
  // more step.
  for (; seconds > 1e-6f; seconds -= UnitWorld::TickSeconds) world.Step(std::min(seconds, UnitWorld::TickSeconds));
}

int WorldFixture::CountType(const std::string& type) const {
  return static_cast<int>(std::count_if(world.Units().begin(), world.Units().end(),
                                        [&](const Unit& unit) { return unit.type == type; }));
}

// Returns the first match in list order, dead units included, or null if there is none.
Unit* WorldFixture::FindType(const std::string& type) {
  for (Unit& unit : world.Units())
    if (unit.type == type) return &unit;
  return nullptr;
}

void WorldRenderer::RenderQuad2dCorners(const float corners[8], const float texCoords[8], Colour, Colour, Colour,
                                        Colour, float) {
  Sprite sprite;
  std::copy(corners, corners + 8, sprite.corners);
  std::copy(texCoords, texCoords + 8, sprite.texCoords);
  sprites.push_back(sprite);
}

EventLog::EventLog() { UnitEventSink::Bind(UnitEventSink::Handler(this, &EventLog::OnUnitEvent)); }

// Unbinding names this log's own handler, so a log that ends after being replaced leaves the newer
// binding in place.
EventLog::~EventLog() { UnitEventSink::Unbind(UnitEventSink::Handler(this, &EventLog::OnUnitEvent)); }

int EventLog::Count(int code) const {
  return static_cast<int>(
      std::count_if(events.begin(), events.end(), [&](const Event& event) { return event.code == code; }));
}

}  // namespace WorldTest
