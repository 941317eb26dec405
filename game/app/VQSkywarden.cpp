#include "game/app/VQSkywarden.h"

#include <cstdlib>
#include <utility>

#include "engine/assets/FrameAssets.h"
#include "game/app/GameSeed.h"
#include "game/states/CGSMenu.h"
#include "game/states/GameStates.h"
#include "gui/core/GUIComponentDisplayer.h"
#include "gui/factory/GUIClasses.h"

namespace {

// The digit keys 1, 2 and 3.
constexpr int FirstCannonScanCode = 2;
constexpr int CannonCount = 3;

}  // namespace

VQSkywarden::VQSkywarden() : guiLoader(StartGUI()) { Start(); }

VQSkywarden::VQSkywarden(Korvo::IFrameClock& clock, Korvo::IMessagePump& pump, Korvo::IPluginBinder& binder,
                         Korvo::IWindowSystem& windows, std::unique_ptr<Korvo::IAppWindow> window)
    : CKFrameApp(clock, pump, binder, windows, std::move(window)), guiLoader(StartGUI()) {
  Start();
}

// States still on the stack (a run that ended without the quit sequence) leave while
// their host is there.
VQSkywarden::~VQSkywarden() {
  ExitGame();
  if (GameHost() == this) SetGameHost(nullptr);
}

GUIComponentDisplayer* VQSkywarden::StartGUI() {
  GUI::RegisterClasses();
  return &GetDisplayer();
}

void VQSkywarden::Start() {
  RegisterGameStates();
  SetThemeLoader(ThemeLoader(&guiLoader, &GUI::Loader::Init));
  Init("VQ Skywarden.assetproject", "Qor Games\\VQ Skywarden");
  std::srand(GameSeed());
  buttonPresses.Follow(*Qor::GetEnvironment());
  SetGameHost(this);
}

void VQSkywarden::GetStartupParameters(Qor::Gamebase::StartupParameters* parameters) {
  parameters->width = 800;
  parameters->height = 600;
  parameters->caption = "VQ Skywarden";
  parameters->fixedSize = 1;
  parameters->iconId = IconResource;
}

// Frames come at the display's pace (vertical sync) rather than as many as the machine
// can draw; asked for before the plug-ins load, so that the device is made with it.
bool VQSkywarden::InitGame() {
  SetVerticalSync(true);
  if (!LoadPlugins()) return false;
  SetDefaultBindings();
  PrepareLoadedAssets();
  SetRendererStates();
  ChooseCursor(Korvo::FrameAssets::Section("Cursor"));
  RestartReplaySequence();
  // The first state goes on the stack at once, not through a state event.
  States().PushState(new CGSMenu());
  return true;
}

void VQSkywarden::SetDefaultBindings() {
  for (int action = 0; action < CannonCount; ++action)
    if (GetBinding(action) == 0) SetBinding(action, input->MapScanCode(FirstCannonScanCode + action));
}

// Point sampling on texture stage 0, and a grey ambient material.
void VQSkywarden::SetRendererStates() {
  const int point = static_cast<int>(RenderStateValue::FilterPoint);
  renderer->SetState(RenderStateType::MinFilter, point, 0);
  renderer->SetState(RenderStateType::MagFilter, point, 0);
  renderer->SetState(RenderStateType::MipFilter, point, 0);
  Material material;
  material.ambient = 0xFF808080;
  renderer->SetMaterial(&material);
}

void VQSkywarden::ChooseCursor(const Korvo::SectionData& cursor) {
  if (cursor.texture)
    ShowSpriteCursor(cursor, cursor.width / 2, cursor.height / 2);
  else
    ShowSystemCursor();
}

void VQSkywarden::ExitGame() {
  while (!States().IsEmpty()) States().PopState();
}

KFont* VQSkywarden::Font(const char* name) { return static_cast<KFont*>(Korvo::FrameAssets::Font(name)); }

std::string VQSkywarden::GuiText(int row) const {
  Qor::Database::Table* table = TextTable();
  return table && table->Has(row) ? table->Get(row, 0) : std::string();
}
