/*
 * Fills numbered placeholders in a format text with integers. Each operator% stores one more
 * argument, and Render then walks the text, passing what stands between two percent signs to
 * Replace, which has Parse split it into fields. Arguments are looked up only in Render, so one
 * may be used repeatedly or not at all.
 */
#include "base/text/PositionalFormat.h"

#include "base/text/NumberText.h"

namespace Qor {
namespace {

// Placeholder numbers stop growing here, which also bounds the padding a format text can ask for.
constexpr std::int32_t kMaxField = 9999;
// Differs from a blank given as fill: with 42, "%1:4%" pads on the right and "% 1:4%" on the left.
constexpr char kNoFill = '\0';

}  // namespace

struct PositionalFormat::Placeholder {
  std::int32_t index = 0, width = 0, precision = 0;
  char fill = kNoFill;
  bool hex = false;
};

// Works on a copy, so a named format stays unchanged and can be filled again.
PositionalFormat operator%(PositionalFormat formatter, std::int32_t value) {
  formatter.AddArgument(value);
  return formatter;
}

PositionalFormat operator%(PositionalFormat formatter, std::uint32_t value) {
  formatter.AddArgument(value);
  return formatter;
}

// Arguments are widened to 64 bits by value: in hexadecimal an int32 of -1 shows 16 F digits, a
// uint32 of 4294967295 only eight.
void PositionalFormat::AddArgument(std::int64_t value) {
  if (argumentCount_ < InlineArguments)
    inlineArguments_[argumentCount_] = value;
  else
    moreArguments_.push_back(value);
  ++argumentCount_;
}

// The number must lie between 1 and argumentCount_, which Replace checks; number 5 is the first in
// moreArguments_.
std::int64_t PositionalFormat::Argument(std::size_t number) const {
  return number <= InlineArguments ? inlineArguments_[number - 1] : moreArguments_[number - 1 - InlineArguments];
}

PositionalFormat::Placeholder PositionalFormat::Parse(const std::string& body) const {
  Placeholder result;
  std::int32_t* fields[] = {&result.index, &result.width, &result.precision};
  std::int32_t value = 0, field = 0;
  bool negative = false;
  auto endField = [&] {
    // Fields after the third are dropped.
    if (field < 3) *fields[field] = negative ? -value : value;
    value = 0;
    negative = false;
    ++field;
  };
  for (std::size_t p = 0; p < body.size(); ++p) {
    char c = body[p];
    if (c >= '1' && c <= '9') {
      // Values up to 999 take another digit, so none exceeds 9999.
      value = value > kMaxField / 10 ? kMaxField : value * 10 + (c - '0');
    } else if (c == '0') {
      // Only a leading 0 is a fill: "01:5" means fill '0', index 1, width 5, and turns -42 into
      // "-0042".
      if (p == 0) result.fill = '0';
      else value = value > kMaxField / 10 ? kMaxField : value * 10;
    } else if (c == '-') {
      negative = true;
    } else if (c == ':') {
      endField();
    } else if (c == 'x') {
      result.hex = true;
    } else if (p == 0) {
      result.fill = c;
    }
  }
  // The last field has no ':' to close it.
  endField();
  return result;
}

void PositionalFormat::Replace(const std::string& body, std::string& out) const {
  Placeholder placeholder = Parse(body);
  if (placeholder.index <= 0 || static_cast<std::size_t>(placeholder.index) > argumentCount_) return;
  const std::int64_t value = Argument(static_cast<std::size_t>(placeholder.index));
  bool keepLast = placeholder.width < 0;
  std::size_t width = static_cast<std::size_t>(keepLast ? -placeholder.width : placeholder.width);
  std::string text = placeholder.hex ? IntToHex(static_cast<std::uint64_t>(value), static_cast<unsigned>(width))
                                     : IntToString(value);
  if (text.size() < width) {
    std::size_t missing = width - text.size();
    if (placeholder.fill == kNoFill)
      text.append(missing, ' ');
    else if (placeholder.fill == '0' && !text.empty() && text[0] == '-')
      text.insert(1, missing, '0');
    else
      text.insert(0, missing, placeholder.fill);
  }
  // Width -2 cuts 12345 to "45"; a minus sign can be cut off too.
  if (keepLast && text.size() > width) text.erase(0, text.size() - width);
  out += text;
}

std::string PositionalFormat::Render() const {
  std::string out, body;
  bool inside = false;
  for (char c : format_) {
    if (c != '%') {
      (inside ? body : out) += c;
    } else if (!inside) {
      body.clear();
      inside = true;
    } else {
      // Text after an unpaired '%' stays in body and is not output: "50% off" renders as "50".
      if (body.empty()) out += '%';
      else Replace(body, out);
      inside = false;
    }
  }
  return out;
}

}  // namespace Qor
