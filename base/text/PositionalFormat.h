#pragma once
// Texts with numbered placeholders: PositionalFormat("%1% x 10 = %2%") % count % total.
// A placeholder is %[fill]index[:width[:precision]]% with an optional 'x' (hexadecimal)
// anywhere; "%%" is a percent sign. A negative width keeps only the last characters.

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

  std::string format_;
  std::vector<std::string> arguments_;
};

}  // namespace Qor
