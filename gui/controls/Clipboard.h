#pragma once
// The system clipboard as the edit field uses it: put an 8-bit text, and get the 8-bit
// text when there is one. Windows uses its clipboard in the CF_TEXT format; the host
// build keeps the text in the process. Tests replace both operations.

#include <string>

namespace GUI {

struct ClipboardAccess {
  bool (*put)(const std::string& text) = nullptr;
  bool (*get)(std::string* text) = nullptr;
};

// False when the clipboard cannot be opened or takes no text.
bool PutClipboardText(const std::string& text);
// False when the clipboard cannot be opened or holds no text; out is left alone then.
bool GetClipboardText(std::string* out);
// Replaces the operations; a null entry restores the platform's.
void SetClipboardAccess(const ClipboardAccess& access);

}  // namespace GUI
