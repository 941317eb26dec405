#pragma once
// A node of an XML tree: name, text content, ordered attributes and ordered children.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Qor::Strings {

// Replaces & < > ' and the double quote by their entities.
std::string EncodeEntities(const std::string& text);
// Turns the five entities (names compared without regard to case) back into their characters;
// an "&amp;" is turned into "&" last, so "&amp;gt;" gives "&gt;".
std::string DecodeEntities(const std::string& text);
// Element text: each run from an '&' to the next ';' is decoded with DecodeEntities (an
// unknown entity stays as written); an '&' without a ';' behind it drops the rest of the text.
std::string DecodeContent(const std::string& text);

class XMLElement {
 public:
  enum ContentType : std::int32_t { TextContent = 0, CDataContent = 1 };
  using Attribute = std::pair<std::string, std::string>;

  explicit XMLElement(std::string name = std::string(), std::string content = std::string());
  virtual ~XMLElement();
  XMLElement(const XMLElement&) = delete;
  XMLElement& operator=(const XMLElement&) = delete;

  std::string Name() const { return name_; }
  std::string Content() const { return content_; }
  std::int32_t Type() const { return type_; }
  XMLElement* Parent() const { return parent_; }

  // decode false: the text as it is; decode true: through DecodeContent. The type becomes
  // text content.
  void SetContent(const std::string& text, bool decode);
  // Content taken from a CDATA section: kept as written.
  void SetCData(std::string text);

  bool HasAttribute(const std::string& name) const;
  // The decoded value, "" when there is no such attribute.
  std::string GetAttribute(const std::string& name) const;
  // The first attribute of that name gets the value; a new name is appended.
  void SetAttribute(const std::string& name, const std::string& value);
  // Values are stored entity-encoded.
  const std::vector<Attribute>& Attributes() const { return attributes_; }

  const std::vector<std::unique_ptr<XMLElement>>& Children() const { return children_; }
  XMLElement* FirstChild() const;
  // Appends the child and makes this element its parent; returns it.
  XMLElement* AddChild(std::unique_ptr<XMLElement> child);
  // Moves every child of from, in order, behind the children of this element.
  void TakeChildren(XMLElement& from);
  // First element of that name depth-first, this element first; null when none.
  XMLElement* FindElement(const std::string& name);
  // A detached deep copy.
  std::unique_ptr<XMLElement> Clone() const;
  // Takes name, type, content and attributes of other and appends clones of its children.
  // The parent stays as it is.
  void CopyFrom(const XMLElement& other);
  void DeleteChildren();

 private:
  friend XMLElement* NextSiblingElement(const XMLElement* element);

  std::string content_;
  std::int32_t type_ = TextContent;
  XMLElement* parent_ = nullptr;
  std::size_t indexInParent_ = 0;
  std::vector<Attribute> attributes_;
  std::vector<std::unique_ptr<XMLElement>> children_;
  std::string name_;
};

// The element behind element in its parent's children; null for the last child or a detached element.
XMLElement* NextSiblingElement(const XMLElement* element);

}  // namespace Qor::Strings
