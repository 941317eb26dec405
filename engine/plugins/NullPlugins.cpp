/*
 * Hands out shared static silent objects, which callers must not delete.
 */
#include "engine/plugins/NullPlugins.h"

namespace Korvo {

KNullSound* KNullSound::Instance() {
  static KNullSound sound;
  return &sound;
}

KNullMusic* KNullMusic::Instance() {
  static KNullMusic music;
  return &music;
}

}  // namespace Korvo
