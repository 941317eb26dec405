#pragma once
// Texts with numbered placeholders: PositionalFormat("%1% x 10 = %2%") % count % total.
// A placeholder is %[fill]index[:width[:precision]]% with an optional 'x' (hexadecimal)
// anywhere; "%%" is a percent sign. A negative width keeps only the last characters.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Qor {

class PositionalFormat {
 public:
  explicit PositionalFormat(std::string format) : format_(std::move(format)) {}

  // The text with every placeholder replaced; unusable placeholders render as nothing.
  std::string Render() const;
  std::string Str() const { return Render(); }

  friend PositionalFormat operator%(PositionalFormat formatter, std::int32_t value);
  friend PositionalFormat operator%(PositionalFormat formatter, std::uint32_t value);

 private:
  struct Placeholder;
  Placeholder Parse(const std::string& body) const;
  void Replace(const std::string& body, std::string& out) const;

  // The arguments in order; the first few are kept in place, so that a line of a few
  // numbers costs no more than its text.
  static constexpr std::size_t InlineArguments = 4;
  void AddArgument(std::int64_t value);
  // The argument of a 1-based placeholder number.
  std::int64_t Argument(std::size_t number) const;

  std::string format_;
  std::int64_t inlineArguments_[InlineArguments] = {};
  std::vector<std::int64_t> moreArguments_;
  std::size_t argumentCount_ = 0;
};

}  // namespace Qor
