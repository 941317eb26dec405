#pragma once
// The XML reader: one top element with nested elements and attributes, text with the five
// predefined entities, CDATA sections, comments, a DOCTYPE, a declaration, UTF-16 LE files
// with a byte-order mark, and "xs:include" of further files.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/data/XMLElement.h"

namespace Qor {
class IIOStream;
}

namespace Qor::Strings {

class XML {
 public:
  // Elements may nest this deep; deeper input is refused.
  static constexpr int MaxDepth = 256;
  // Included files may include further files this deep.
  static constexpr int MaxIncludeDepth = 16;

  XML();
  ~XML();
  XML(const XML&) = delete;
  XML& operator=(const XML&) = delete;

  // Files larger than this are refused.
  static constexpr std::uint64_t MaxFileSize = 256u << 20;

  // Reads the whole stream, closes it and parses what it read.
  bool Load(IIOStream& stream);
  // Opens the file for reading and loads it.
  bool LoadFile(const std::string& path);
  // Parses the bytes of a whole file held in memory.
  bool LoadMemory(const void* data, std::size_t size);
  void Clear();

  // The first element of that name in document order, the document element excluded.
  XMLElement* FindElement(const std::string& name) const;
  // Owns everything parsed: comment and DOCTYPE nodes, then the top element.
  XMLElement& Document() { return document_; }
  const XMLElement& Document() const { return document_; }
  // Name "xml" and the attributes of the <?xml ...?> declaration.
  XMLElement& Declaration() { return *declaration_; }
  const XMLElement& Declaration() const { return *declaration_; }
  const std::string& Doctype() const { return doctype_; }

 private:
  struct Tag;

  bool LoadText(std::string_view text);
  bool Parse(std::string_view text);
  std::size_t ParseMarkupDeclaration(std::string_view text, std::size_t bang);
  bool ParseTag(std::string_view tag);
  bool ParseCData(std::string_view tag);
  bool PlaceElement(const Tag& tag, std::unique_ptr<XMLElement> element);
  bool CloseElement(const XMLElement& element);
  void FlushPending(XMLElement& element);
  bool Include(const XMLElement& element);

  XMLElement document_;
  std::unique_ptr<XMLElement> declaration_;
  std::string doctype_;
  XMLElement* current_ = nullptr;
  std::unique_ptr<XMLElement> top_;
  int depth_ = 0;
  std::string pending_;
};

}  // namespace Qor::Strings
