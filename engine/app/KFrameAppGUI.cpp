// The application's side of the GUI: drawing each state's screen through the GUI root,
// its per-frame update, the assets it takes, and the state manager as its listener.

#include <cstring>

#include "base/data/XMLElement.h"
#include "base/services/ServiceNames.h"
#include "engine/app/KFrameApp.h"
#include "engine/assets/AssetBuilder.h"
#include "engine/assets/FrameAssets.h"
#include "engine/assets/KAsset.h"

namespace Korvo {

namespace {

// The attributes of the GUI settings element that name the edge pieces of window frames,
// by skin index.
constexpr const char* kEdgeKeys[] = {"EdgeTopLeft",    "EdgeTop",    "EdgeTopRight", "EdgeLeft",
                                     "EdgeRight",      "EdgeBottomLeft", "EdgeBottom", "EdgeBottomRight"};

// The GUI settings element (the first GUIComponent group), or null.
Qor::Strings::XMLElement* GUISettings() {
  Asset::IAssetLoader* loader = Asset::FindAssetLoader();
  return loader ? loader->Element(Asset::AssetGUIComponent, -1) : nullptr;
}

}  // namespace

IGUIRoot* CKFrameApp::GUIRoot() {
  return dynamic_cast<IGUIRoot*>(Qor::GetEnvironment()->GetService(Qor::ServiceName::GUI));
}

void CKFrameApp::Render(KRenderer* target) {
  target->Clear(true, true);
  target->SetState(RenderStateType::DepthWrite, 0, 0);
  IGUIRoot* gui = GUIRoot();
  if (gui) {
    gui->SetRenderer(target);
    gui->Resize(renderFrame.width, renderFrame.height);
    gui->DisplayBackground();
  }
  Viewport saved;
  target->GetViewport(&saved);
  drawnScreens.clear();
  // A state that leaves the stack while it is drawn stays alive until the walk is over.
  stateManager.ForEachState([&](StateManager::State* state) {
    target->SetViewport(&saved);
    if (!gui) {
      state->Render(target);
      return;
    }
    // A state is drawn inside its screen, by the screen's owner draw.
    auto* screened = dynamic_cast<StateManager::ScreenState*>(state);
    if (GUI::Component* screen = screened ? screened->GetScreen() : nullptr) {
      gui->DisplayTopLevel(screen);
      drawnScreens.push_back(screen);
    }
  });
  if (gui) gui->DisplayOtherTopLevel(drawnScreens, saved);
  target->SetViewport(&saved);
}

void CKFrameApp::Update(float elapsed) {
  if (IGUIRoot* gui = GUIRoot()) gui->Update(elapsed);
}

void CKFrameApp::ReleaseGUIRendererResources() {
  IGUIRoot* gui = GUIRoot();
  if (!gui) return;
  gui->DropRendererResources();
  gui->SetRenderer(nullptr);
}

void CKFrameApp::PrepareLoadedAssets() {
  if (!Asset::FindAssetLoader()) return;
  if (const Qor::Strings::XMLElement* settings = GUISettings()) {
    textTable = database.GetTable(settings->GetAttribute("TextTable"));
    if (!themeLoader.IsEmpty()) themeLoader(settings, textTable, this);
    // The fonts and sections are the renderer's: without one there is nothing to apply yet.
    if (renderer) ApplyGUIAssets();
  }
  FrameAssets::PrepareTileAnimations();
}

void CKFrameApp::OnAssetsLoaded(int kind, const char* name, const char* message, Qor::IService*) {
  if (kind != Qor::ServiceMessageDelivered || !name || !message) return;
  if (std::strcmp(name, Qor::ServiceName::GUI) != 0 || std::strcmp(message, "AssetsLoaded") != 0) return;
  ApplyGUIAssets();
}

void CKFrameApp::ApplyGUIAssets() {
  const Qor::Strings::XMLElement* settings = GUISettings();
  IGUIRoot* gui = GUIRoot();
  if (!settings || !gui) return;
  gui->SetDefaultFont(static_cast<KFont*>(FrameAssets::Font(settings->GetAttribute("Font").c_str())));
  for (int index = 0; index < static_cast<int>(sizeof(kEdgeKeys) / sizeof(kEdgeKeys[0])); ++index)
    if (settings->HasAttribute(kEdgeKeys[index]))
      gui->SetDefaultSection(index, FrameAssets::Section(settings->GetAttribute(kEdgeKeys[index]).c_str()));
}

Qor::EnvironmentListener CKFrameApp::EnvironmentHandler() {
  return Qor::EnvironmentListener(this, &CKFrameApp::OnEnvironmentEvent);
}

void CKFrameApp::OnEnvironmentEvent(int kind, const char* name, const char* message, Qor::IService* service) {
  if (!name || std::strcmp(name, Qor::ServiceName::GUI) != 0) return;
  if (kind == Qor::ServiceRegistered) AttachStatesToGUI(dynamic_cast<IGUIRoot*>(service));
  if (kind == Qor::ServiceRemoved) DetachStatesFromGUI();
  OnAssetsLoaded(kind, name, message, service);
}

void CKFrameApp::AttachStatesToGUI(IGUIRoot* gui) {
  if (!gui) return;
  DetachStatesFromGUI();
  guiOutputs = gui->OutputProducer();
  if (guiOutputs) guiOutputs->AddListener(&stateManager);
}

void CKFrameApp::DetachStatesFromGUI() {
  if (guiOutputs) guiOutputs->RemoveListener(&stateManager);
  guiOutputs = nullptr;
}

}  // namespace Korvo
