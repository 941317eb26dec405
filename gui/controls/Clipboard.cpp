/*
 * Forwards each put and get to a replacement function when one is set, and otherwise to the
 * platform's own, deciding anew on every call.
 */
#include "gui/controls/Clipboard.h"

namespace GUI {

// The platform's clipboard, in Clipboard_win32.cpp and Clipboard_posix.cpp.
bool PlatformPutClipboardText(const std::string& text);
bool PlatformGetClipboardText(std::string* out);

namespace {

// Built on first use, so a call made during static initialization finds it ready.
ClipboardAccess& Current() {
  static ClipboardAccess access;
  return access;
}

}  // namespace

bool PutClipboardText(const std::string& text) {
  return Current().put ? Current().put(text) : PlatformPutClipboardText(text);
}

bool GetClipboardText(std::string* out) {
  if (!out) return false;
  return Current().get ? Current().get(out) : PlatformGetClipboardText(out);
}

void SetClipboardAccess(const ClipboardAccess& access) { Current() = access; }

}  // namespace GUI
