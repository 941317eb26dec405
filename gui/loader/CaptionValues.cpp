/*
 * Replaces bracketed names one at a time, rescanning from the start each time, so names inside
 * values are expanded too and a value that names itself runs until a bound stops it.
 */
#include "gui/loader/CaptionValues.h"

namespace GUI {

CaptionExpansion ExpandCaptionValues(std::string text, const std::function<std::string(const std::string&)>& valueOf,
                                     const std::function<void(const std::string&, const std::string&)>& visit) {
  CaptionExpansion result;
  for (int replaced = 0;; ++replaced) {
    const std::size_t open = text.find('[');
    if (open == std::string::npos) break;
    const std::size_t close = text.find(']', open);
    if (close == std::string::npos) break;
    if (replaced == kMaxCaptionReplacements) {
      result.cut = true;
      break;
    }
    const std::string name = text.substr(open + 1, close - open - 1);
    const std::string value = valueOf(name);
    // Length after the swap, brackets included: 10 characters with "[ab]" replaced by 5 give 10 -
    // 4 + 5 = 11.
    if (text.size() - (close + 1 - open) + value.size() > kMaxCaptionLength) {
      result.cut = true;
      break;
    }
    if (visit) visit(name, text);
    text.replace(open, close + 1 - open, value);
  }
  result.text = std::move(text);
  return result;
}

}  // namespace GUI
