/*
 * Checks that the silent sound and music objects are shared single instances that accept their
 * calls without any device behind them.
 */
#include "engine/plugins/NullPlugins.h"

#include <gtest/gtest.h>

namespace {

TEST(NullPlugins, SilentObjectsAnswerEveryCallWithSuccess) {
  Korvo::KSound* sound = Korvo::KNullSound::Instance();
  EXPECT_EQ(sound, Korvo::KNullSound::Instance());
  EXPECT_TRUE(sound->Init(Qor::GetEnvironment(), 16));
  EXPECT_TRUE(sound->SetVolume(100, 1));
  // Even a null sound is accepted.
  EXPECT_TRUE(sound->Play(nullptr, 0));
  EXPECT_TRUE(sound->StopAll());
  EXPECT_TRUE(sound->Exit());
  // Service messages are the exception: they are answered with false.
  EXPECT_FALSE(sound->OnServiceMessage("x.y", nullptr));

  Korvo::KMusic* music = Korvo::KNullMusic::Instance();
  EXPECT_EQ(music, Korvo::KNullMusic::Instance());
  EXPECT_TRUE(music->Init(Qor::GetEnvironment(), nullptr));
  EXPECT_TRUE(music->SetVolume(80));
  EXPECT_TRUE(music->Exit());
}

}  // namespace
