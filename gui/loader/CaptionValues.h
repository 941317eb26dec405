#pragma once
// Named values inside captions: "[name]" stands for the value of name in the value
// registry. Values may hold further "[...]" names, which are expanded in turn; since
// values come from the console and from other programs, one expansion is bounded in
// the number of replacements and in the length of the text it builds.

#include <cstddef>
#include <functional>
#include <string>

namespace GUI {

// At most this many names are replaced in one caption.
constexpr int kMaxCaptionReplacements = 64;
// A replacement that would make the caption longer than this is not made.
constexpr std::size_t kMaxCaptionLength = 4096;

struct CaptionExpansion {
  std::string text;
  // The expansion stopped at a bound; the rest of the text is left as it stood.
  bool cut = false;
};

// Replaces each "[name]" of text, searching again from the start after every
// replacement, by valueOf (name); a "[" without a "]" after it ends the expansion. With
// a visit, it is called with each name and the text as it stands before that name is
// replaced.
CaptionExpansion ExpandCaptionValues(std::string text, const std::function<std::string(const std::string&)>& valueOf,
                                     const std::function<void(const std::string&, const std::string&)>& visit = {});

}  // namespace GUI
