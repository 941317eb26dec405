// An input plug-in whose initialisation always fails: the program must refuse to start.
#include "tests/support/InertInput.h"

namespace {

class FailingInput : public InertInput {
 public:
  bool Init(Qor::IEnvironment*) override { return false; }
};

}  // namespace

extern "C" __declspec(dllexport) Korvo::KInput* GetInterface() {
  static FailingInput input;
  return &input;
}
