/*
 * Escapes and unescapes the five predefined entities and implements the tree node that stores such
 * text. Attribute values pass through EncodeEntities on the way in and DecodeEntities on the way
 * out, while element content is decoded once, in SetContent, and kept plain. A parent owns its
 * children through unique_ptr; each child holds a plain pointer back and its own position.
 * AddChild is where both are set, so TakeChildren, Clone and CopyFrom go through it, and
 * NextSiblingElement relies on the result.
 */
#include "base/data/XMLElement.h"

#include <cstring>

namespace Qor::Strings {
namespace {

struct Entity {
  const char* name;  // between '&' and ';', upper case
  char character;
};

// "&amp;" comes last: what another entity would read in its result is never decoded again.
constexpr Entity entities[] = {{"LT", '<'}, {"GT", '>'}, {"APOS", '\''}, {"QUOT", '"'}, {"AMP", '&'}};

// ASCII only and independent of the locale, so the bytes of UTF-8 sequences pass unchanged.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The entity that starts at text[pos] (an '&'), or null.
const Entity* EntityAt(const std::string& text, std::size_t pos) {
  for (const Entity& entity : entities) {
    std::size_t length = std::strlen(entity.name);
    // The ';' must sit right behind the name: for "&lt;" at 0 the length is 2 and the index 3.
    // Testing this first also keeps the comparison below inside the text.
    if (pos + length + 1 >= text.size() || text[pos + length + 1] != ';') continue;
    std::size_t i = 0;
    while (i < length && UpperAscii(text[pos + 1 + i]) == entity.name[i]) ++i;
    if (i == length) return &entity;
  }
  // Numeric references such as "&#65;" end here too, so callers copy them as written.
  return nullptr;
}

const char* EntityFor(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '\'': return "&apos;";
    case '"': return "&quot;";
    default: return nullptr;
  }
}

}  // namespace

// Expects plain text: an entity already present is escaped again, "&lt;" becoming "&amp;lt;".
std::string EncodeEntities(const std::string& text) {
  if (text.find_first_of("&<>'\"") == std::string::npos) return text;
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    const char* entity = EntityFor(c);
    if (entity) {
      out += entity;
    } else {
      out += c;
    }
  }
  return out;
}

// One pass over the input that never looks at its own output. In "&amp;lt;" the match at 0 appends
// '&' and moves i to 4, the loop steps to 5, and "lt;" is copied, giving "&lt;".
std::string DecodeEntities(const std::string& text) {
  std::size_t amp = text.find('&');
  if (amp == std::string::npos) return text;
  std::string out(text, 0, amp);
  out.reserve(text.size());
  for (std::size_t i = amp; i < text.size(); ++i) {
    const Entity* entity = text[i] == '&' ? EntityAt(text, i) : nullptr;
    if (entity) {
      out += entity->character;
      i += std::strlen(entity->name) + 1;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string DecodeContent(const std::string& text) {
  if (text.find('&') == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  std::size_t open = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '&') {
      // Only the first '&' opens a run; later ones stay inside it. In "a & b &lt; c" the run is "&
      // b &lt;", which decodes to "& b <".
      if (open == std::string::npos) open = i;
    } else if (c == ';' && open != std::string::npos) {
      out += DecodeEntities(text.substr(open, i + 1 - open));
      open = std::string::npos;
    } else if (open == std::string::npos) {
      out += c;
    }
  }
  return out;
}

XMLElement::XMLElement(std::string name, std::string content) : content_(std::move(content)), name_(std::move(name)) {}

XMLElement::~XMLElement() = default;

void XMLElement::SetContent(const std::string& text, bool decode) {
  type_ = TextContent;
  content_ = decode ? DecodeContent(text) : text;
}

void XMLElement::SetCData(std::string text) {
  content_ = std::move(text);
  type_ = CDataContent;
}

bool XMLElement::HasAttribute(const std::string& name) const {
  for (const Attribute& attribute : attributes_) {
    if (attribute.first == name) return true;
  }
  return false;
}

std::string XMLElement::GetAttribute(const std::string& name) const {
  for (const Attribute& attribute : attributes_) {
    if (attribute.first == name) return DecodeEntities(attribute.second);
  }
  return std::string();
}

// Takes the plain value. Passing one read from Attributes() would encode it twice; GetAttribute
// returns the matching form.
void XMLElement::SetAttribute(const std::string& name, const std::string& value) {
  for (Attribute& attribute : attributes_) {
    if (attribute.first == name) {
      attribute.second = EncodeEntities(value);
      return;
    }
  }
  attributes_.emplace_back(name, EncodeEntities(value));
}

XMLElement* XMLElement::FirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }

XMLElement* XMLElement::AddChild(std::unique_ptr<XMLElement> child) {
  child->parent_ = this;
  // Read before push_back, so it is the slot the child is about to get. The returned pointer
  // outlives growth of the vector, which moves the owners and not the elements.
  child->indexInParent_ = children_.size();
  children_.push_back(std::move(child));
  return children_.back().get();
}

// Positions continue behind the present children: with two here, three moved ones get 2, 3 and 4.
void XMLElement::TakeChildren(XMLElement& from) {
  if (&from == this) return;
  std::vector<std::unique_ptr<XMLElement>> moved;
  moved.swap(from.children_);
  for (std::unique_ptr<XMLElement>& child : moved) AddChild(std::move(child));
}

XMLElement* XMLElement::FindElement(const std::string& name) {
  if (name_ == name) return this;
  for (const std::unique_ptr<XMLElement>& child : children_) {
    if (XMLElement* found = child->FindElement(name)) return found;
  }
  return nullptr;
}

std::unique_ptr<XMLElement> XMLElement::Clone() const {
  auto copy = std::make_unique<XMLElement>(name_, content_);
  copy->type_ = type_;
  // Copied in stored form, since SetAttribute would encode the values a second time.
  copy->attributes_ = attributes_;
  for (const std::unique_ptr<XMLElement>& child : children_) copy->AddChild(child->Clone());
  return copy;
}

void XMLElement::CopyFrom(const XMLElement& other) {
  // Without this check the loop below would append to the very vector it walks and invalidate its
  // iterators.
  if (&other == this) return;
  name_ = other.name_;
  type_ = other.type_;
  content_ = other.content_;
  attributes_ = other.attributes_;
  for (const std::unique_ptr<XMLElement>& child : other.children_) AddChild(child->Clone());
}

void XMLElement::DeleteChildren() { children_.clear(); }

// Constant time through the stored position, which holds because children are only appended or
// cleared all together.
XMLElement* NextSiblingElement(const XMLElement* element) {
  const XMLElement* parent = element ? element->parent_ : nullptr;
  if (!parent) return nullptr;
  std::size_t next = element->indexInParent_ + 1;
  return next < parent->children_.size() ? parent->children_[next].get() : nullptr;
}

}  // namespace Qor::Strings
