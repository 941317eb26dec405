#include "game/app/VQSkywarden.h"

#include <cstdlib>
#include <ctime>

#include "gui/core/GUIComponentDisplayer.h"
#include "gui/factory/GUIClasses.h"

VQSkywarden::VQSkywarden() : guiLoader(StartGUI()) {
  SetThemeLoader(ThemeLoader(&guiLoader, &GUI::Loader::Init));
  Init("VQ Skywarden.assetproject", "Qor Games\\VQ Skywarden");
  std::srand(static_cast<unsigned>(std::time(nullptr)));
}

GUIComponentDisplayer* VQSkywarden::StartGUI() {
  GUI::RegisterClasses();
  return &GetDisplayer();
}

void VQSkywarden::GetStartupParameters(Qor::Gamebase::StartupParameters* parameters) {
  parameters->width = 800;
  parameters->height = 600;
  parameters->caption = "VQ Skywarden";
  parameters->fixedSize = 1;
  parameters->iconId = IconResource;
}

bool VQSkywarden::InitGame() {
  if (!LoadPlugins()) return false;
  SetDefaultBindings();
  PrepareLoadedAssets();
  renderer->SetState(RenderStateType::MinFilter, static_cast<int>(RenderStateValue::FilterPoint), 0);
  renderer->SetState(RenderStateType::MagFilter, static_cast<int>(RenderStateValue::FilterPoint), 0);
  renderer->SetState(RenderStateType::MipFilter, static_cast<int>(RenderStateValue::FilterPoint), 0);
  Material material;
  material.ambient = 0xFF808080;
  renderer->SetMaterial(&material);
  return true;
}

void VQSkywarden::SetDefaultBindings() {
  // The digit keys 1, 2 and 3 fire the three cannons unless the settings bind them.
  for (int action = 0; action < 3; ++action)
    if (GetBinding(action) == 0) SetBinding(action, input->MapScanCode(2 + action));
}

void VQSkywarden::ExitGame() {
  while (!States().States().empty()) {
    const std::size_t before = States().States().size();
    States().PopState();
    if (States().States().size() == before) break;
  }
}
