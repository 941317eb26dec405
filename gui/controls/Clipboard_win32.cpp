/*
 * Moves 8-bit text to and from the Windows clipboard as zero-terminated CF_TEXT blocks. A scoped
 * opener holds the clipboard open for the length of each operation, so early returns close it as
 * well.
 */
#include <windows.h>

#include <cstring>

#include "base/log/DebugLog.h"
#include "gui/controls/Clipboard.h"

namespace GUI {

namespace {

// Opened with no owner window; closed when it goes.
class OpenedClipboard {
 public:
  OpenedClipboard() : open_(OpenClipboard(nullptr) != FALSE) {
    if (!open_) Qor::DebugLogWarning("Clipboard: cannot be opened (error %lu)", GetLastError());
  }
  ~OpenedClipboard() {
    if (open_) CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool IsOpen() const { return open_; }

 private:
  bool open_;
};

}  // namespace

bool PlatformPutClipboardText(const std::string& text) {
  OpenedClipboard clipboard;
  if (!clipboard.IsOpen()) return false;
  EmptyClipboard();
  // SetClipboardData needs a movable block. The extra byte holds the final zero: "abc" takes 4
  // bytes.
  HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, text.size() + 1);
  if (!block) {
    Qor::DebugLogWarning("Clipboard: no memory for %u bytes of text", static_cast<unsigned>(text.size() + 1));
    return false;
  }
  void* bytes = GlobalLock(block);
  if (!bytes) {
    GlobalFree(block);
    Qor::DebugLogWarning("Clipboard: the text block cannot be locked");
    return false;
  }
  std::memcpy(bytes, text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  // Once taken, the block belongs to the system, so it is freed here only when the call fails.
  if (!SetClipboardData(CF_TEXT, block)) {
    GlobalFree(block);
    Qor::DebugLogWarning("Clipboard: the text was not taken (error %lu)", GetLastError());
    return false;
  }
  return true;
}

bool PlatformGetClipboardText(std::string* out) {
  // Asked before opening, so that a clipboard without text gives a plain false and no warning.
  if (!IsClipboardFormatAvailable(CF_TEXT)) return false;
  OpenedClipboard clipboard;
  if (!clipboard.IsOpen()) return false;
  // The clipboard keeps owning this block: it is copied and unlocked while the clipboard is open,
  // but not freed.
  HANDLE block = GetClipboardData(CF_TEXT);
  if (!block) {
    Qor::DebugLogWarning("Clipboard: no text block (error %lu)", GetLastError());
    return false;
  }
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  if (!bytes) {
    Qor::DebugLogWarning("Clipboard: the text block cannot be locked");
    return false;
  }
  // The text ends at its zero, and never past the block.
  const SIZE_T size = GlobalSize(block);
  const void* end = std::memchr(bytes, 0, size);
  const std::size_t length = end ? static_cast<std::size_t>(static_cast<const char*>(end) - bytes) : size;
  out->assign(bytes, length);
  GlobalUnlock(block);
  return true;
}

}  // namespace GUI
