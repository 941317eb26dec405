/*
 * Checks that a name/value registry stores a value before it tells its listeners, tells them in
 * the order they were added, and gives fixed results for names and numbers it can't read. The
 * recorders write into one shared log, so a single comparison covers call order, change kind and
 * stored value.
 */
#include "engine/values/LocalRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Qor::Gamebase::LocalRegistry;

// Records what it hears, with the value the registry holds at that moment.
struct Recorder {
  LocalRegistry* registry = nullptr;
  std::string tag;
  std::vector<std::string>* heard = nullptr;

  // Reading the value back here, during the call, is what proves the store came first: a later
  // store would log "first:0:FX.Volume=" with nothing after the sign.
  void OnChange(int kind, const std::string& name) {
    heard->push_back(tag + ":" + std::to_string(kind) + ":" + name + "=" + registry->GetValue(name));
  }
  LocalRegistry::Listener Listener() { return LocalRegistry::Listener(this, &Recorder::OnChange); }
};

TEST(LocalRegistry, ListenersHearNewAndRepeatedValuesInOrderAfterTheyAreStored) {
  LocalRegistry registry;
  std::vector<std::string> heard;
  Recorder first{&registry, "first", &heard};
  Recorder second{&registry, "second", &heard};
  registry.AddListener(first.Listener());
  registry.AddListener(second.Listener());
  registry.AddListener(first.Listener());  // equal delegate: not added twice

  registry.SetValue("FX.Volume", "80");
  registry.SetValue("FX.Volume", "80");  // same value: still a change of kind 1
  registry.SetValueInt("Music.Volume", -5);

  EXPECT_EQ(heard, (std::vector<std::string>{"first:0:FX.Volume=80", "second:0:FX.Volume=80", "first:1:FX.Volume=80",
                                             "second:1:FX.Volume=80", "first:0:Music.Volume=-5",
                                             "second:0:Music.Volume=-5"}));
}

TEST(LocalRegistry, ReadsUnknownAndNonNumericValuesAsEmptyOrZero) {
  LocalRegistry registry;
  registry.SetValue("FX.Volume", "abc");
  registry.SetValue("GUI.Language", "2");
  EXPECT_EQ(registry.GetValue("Music.Volume"), "");
  EXPECT_EQ(registry.GetValueInt("Music.Volume"), 0);
  EXPECT_FALSE(registry.HasValue("Music.Volume"));
  // Text without a number reads as 0, just like the missing name above, so the result alone
  // doesn't tell the two apart.
  EXPECT_EQ(registry.GetValueInt("FX.Volume"), 0);
  EXPECT_EQ(registry.GetValueInt("GUI.Language"), 2);
  EXPECT_EQ(registry.GetValue("gui.language"), "");  // names are case-sensitive
}

}  // namespace
