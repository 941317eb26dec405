#pragma once
// A font made by a renderer, as the program measures text with it. The renderer owns
// the font and draws with it; the operations are shared with separately built
// plug-ins: keep them in this order.

namespace Interface {

class IFont {
 public:
  // 0 for a null or empty text.
  virtual int TextWidth(const char* text) { return 0; }
  // A null text measures the font's tallest letters.
  virtual int TextHeight(const char* text) { return 0; }
  // Pixels between two letters.
  virtual int LetterSpacing() { return 0; }
  virtual ~IFont() = default;
};

}  // namespace Interface

// The renderer's font; the renderer's own implementation derives from it.
class KFont : public Interface::IFont {};
