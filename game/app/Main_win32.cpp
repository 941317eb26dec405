// The program's entry and its one application object, built before the entry runs.
#include <windows.h>

#include "base/services/ServiceNames.h"
#include "game/app/VQSkywarden.h"

namespace {
VQSkywarden application;
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  auto* registry =
      dynamic_cast<Qor::Gamebase::Framework*>(Qor::GetEnvironment()->GetService(Qor::ServiceName::Application));
  if (!registry) return 1;
  registry->GetStartupParameters(&registry->Startup());
  return registry->Run();
}
