// Feeds arbitrary bytes to the XML reader as a whole file held in memory.
#include <cstddef>
#include <cstdint>

#include "base/data/XML.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Qor::Strings::XML xml;
  if (xml.LoadMemory(data, size)) {
    if (Qor::Strings::XMLElement* element = xml.FindElement("a")) {
      element->GetAttribute("b");
      element->Clone();
    }
  }
  return 0;
}
