/*
 * Keeps the clipboard text in one store for the process, so nothing passes to or from other
 * programs.
 */
#include "gui/controls/Clipboard.h"

namespace GUI {

namespace {

struct ProcessClipboard {
  // Tells an empty text that was put from no text.
  bool full = false;
  std::string text;
};

ProcessClipboard& Store() {
  static ProcessClipboard store;
  return store;
}

}  // namespace

bool PlatformPutClipboardText(const std::string& text) {
  Store().full = true;
  Store().text = text;
  return true;
}

bool PlatformGetClipboardText(std::string* out) {
  if (!Store().full) return false;
  *out = Store().text;
  return true;
}

}  // namespace GUI
