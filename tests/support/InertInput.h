/*
 * Gives tests an input device on which nothing is ever pressed or moved. It holds no state:
 * listeners are not kept and events are dropped, so posting one does not reach a listener added
 * before.
 */
#pragma once
// An input plug-in object that answers every call without effect; tests override what
// they need.

#include "base/plugin_border/KInput.h"

class InertInput : public Qor::Service::ServiceImpl<Korvo::KInput> {
 public:
  // Success lets start-up go on; a test of failing start-up overrides this.
  bool Init(Qor::IEnvironment*) override { return true; }
  void Exit() override {}
  int ReadKey() override { return 0; }
  bool KeyPressed(int) override { return false; }
  int MapScanCode(int) override { return 0; }
  bool KeyDown(int) override { return false; }
  bool ShiftDown() override { return false; }
  int MouseX() override { return 0; }
  int MouseY() override { return 0; }
  // The caller's point is returned unwritten, so it must be set beforehand.
  Korvo::InputPoint* MousePosition(Korvo::InputPoint* out) override { return out; }
  int MouseButtons() override { return 0; }
  const char* KeyName(int) override { return ""; }
  void Update(float) override {}
  void AddListener(Qor::IEventListener<Korvo::tInputEvent>*) override {}
  void RemoveListener(Qor::IEventListener<Korvo::tInputEvent>*) override {}
  void RemoveAllListeners() override {}
  void PostEvent(const Korvo::tInputEvent&) override {}
  bool SendEvent(const Korvo::tInputEvent&) override { return false; }
  void ProcessQueues() override {}
};
