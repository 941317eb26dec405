/*
 * Parses XML text into a tree of XMLElement. The load methods end in LoadText, which converts
 * UTF-16 input and runs Parse; Parse looks for angle brackets, gathers the text between them in
 * pending_ and hands tags to ParseTag. SplitTag turns a tag into an element, and PlaceElement
 * hangs it under current_, the innermost open element, or closes that. The tree belongs to top_
 * until LoadText moves it into document_, where Include also puts the nodes of other files. The
 * set of included paths and the include depth are shared by the whole process.
 */
#include "base/data/XML.h"

#include <set>
#include <utility>

#include "base/io/FileStream.h"
#include "base/io/LittleEndian.h"
#include "base/log/DebugLog.h"
#include "base/text/Utf.h"

namespace Qor::Strings {
namespace {

constexpr std::string_view cdataOpen = "![CDATA[";
// The '>' is left out because Parse cuts it off the tag.
constexpr std::string_view cdataClose = "]]";
constexpr std::string_view doctypeOpen = "!DOCTYPE ";

// Paths that an "xs:include" has pulled in (or is pulling in) anywhere in the process.
std::set<std::string>& IncludedPaths() {
  static std::set<std::string> paths;
  return paths;
}

// An include is parsed by an XML object of its own, so the depth is counted outside them.
int& IncludeDepth() {
  static int depth = 0;
  return depth;
}

std::string Text(std::string_view view) { return std::string(view); }

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// UTF-16 little-endian bytes (an odd last byte is ignored) as UTF-8.
std::string Utf16LeToUtf8(std::string_view bytes) {
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = LittleEndian::Load16(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 2 * i);
  }
  return Utf16ToUtf8(units);
}

// Before each tag the text collected since the last one loses its surrounding blanks and
// then its trailing line feeds and carriage returns.
void TrimBeforeTag(std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  // Line feeds go first, then returns: "hi\r\n" becomes "hi", while "hi \n" keeps the blank before
  // its line feed.
  std::size_t end = text.find_last_not_of(' ') + 1;
  while (end > first && text[end - 1] == '\n') --end;
  while (end > first && text[end - 1] == '\r') --end;
  text.erase(end);
  text.erase(0, first);
}

// At the end of the document only blanks and line breaks may be left over.
bool IsBlankText(const std::string& text) { return text.find_first_not_of(" \r\n") == std::string::npos; }

// Position of the '>' that ends a tag starting at start, or npos when the text ends first.
// A CDATA section may hold '<' and '>' up to its "]]". Sets unclosed when a '<' comes first.
std::size_t FindTagEnd(std::string_view text, std::size_t start, bool& unclosed) {
  std::size_t pos = start;
  if (StartsWith(text.substr(start), cdataOpen)) {
    // Brackets inside the section are passed over by starting the search at its "]]".
    pos = text.find(cdataClose, start + cdataOpen.size());
    if (pos == std::string_view::npos) return pos;
    pos += 1;
  }
  pos = text.find_first_of("<>", pos);
  unclosed = pos != std::string_view::npos && text[pos] == '<';
  return pos;
}

// Strips one enclosing pair of double quotes, then one of single quotes.
std::string_view Unquote(std::string_view text) {
  // The order matters: "'a'" loses both pairs, but '"a"' keeps its double quotes.
  for (char quote : {'"', '\''}) {
    if (text.size() >= 2 && text.front() == quote && text.back() == quote) text = text.substr(1, text.size() - 2);
  }
  return text;
}

// One attribute, tag[begin, end): name=value.
bool ParseAttribute(std::string_view tag, std::size_t begin, std::size_t end, XMLElement& element) {
  std::size_t equals = tag.find('=', begin);
  if (equals == std::string_view::npos) {
    DebugLogF("no param set (kein '=') ");
    return false;
  }
  // The search runs to the end of the tag, so in "a b c=1" the attribute b finds the '=' of c; its
  // own end at 3 lies before that '=' at 5.
  if (equals >= end) {
    DebugLogF("no param set ('=' zuweit weg)");
    return false;
  }
  std::string_view name = Unquote(tag.substr(begin, equals - begin));
  std::string_view value = Unquote(tag.substr(equals + 1, end - equals - 1));
  element.SetAttribute(Text(name), DecodeEntities(Text(value)));
  return true;
}

// Splits a tag's text into the element name and its attributes. Only the blank separates,
// and not inside single or double quotes.
std::unique_ptr<XMLElement> SplitTag(std::string_view tag) {
  std::unique_ptr<XMLElement> element;
  std::size_t begin = 0;
  // Remembers which quote is open, so the apostrophe in title="it's" does not end the value.
  char quote = 0;
  for (std::size_t i = 0; i < tag.size(); ++i) {
    char c = tag[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    if (c != ' ') continue;
    if (!element) {
      element = std::make_unique<XMLElement>(Text(tag.substr(0, i)));
    } else if (!ParseAttribute(tag, begin, i, *element)) {
      return nullptr;
    }
    while (i + 1 < tag.size() && tag[i + 1] == ' ') ++i;
    // A run of blanks counts as one separator. After a trailing blank begin equals the size, so
    // "br " has no attribute left to parse at the end.
    begin = i + 1;
  }
  if (quote) {
    DebugLogF("Parse error - no closing '\"'");
    return nullptr;
  }
  if (!element) return std::make_unique<XMLElement>(Text(tag));
  if (begin < tag.size() && !ParseAttribute(tag, begin, tag.size(), *element)) return nullptr;
  return element;
}

}  // namespace

// A tag without its marker characters, which become flags. The text is a view of the buffer being
// parsed and must not outlive it.
struct XML::Tag {
  std::string_view text;
  bool declaration = false;
  bool closing = false;
  bool empty = false;
};

XML::XML() : declaration_(std::make_unique<XMLElement>()) {}

XML::~XML() = default;

void XML::Clear() {
  document_.DeleteChildren();
  declaration_ = std::make_unique<XMLElement>();
  doctype_.clear();
}

XMLElement* XML::FindElement(const std::string& name) const {
  for (const std::unique_ptr<XMLElement>& child : document_.Children()) {
    if (XMLElement* found = child->FindElement(name)) return found;
  }
  return nullptr;
}

bool XML::Load(IIOStream& stream) {
  Clear();
  if (!stream.IsOpen()) {
    DebugLogF("XML::Load stream is not open");
    return false;
  }
  std::uint64_t size = stream.GetSize();
  if (size > MaxFileSize) {
    stream.Close();
    DebugLogF("XML::Load %llu bytes is more than an XML text may have", static_cast<unsigned long long>(size));
    return false;
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // An empty stream is not read and parses to an empty document.
  std::uint32_t read = size ? stream.ReadBlock(bytes.data(), static_cast<std::uint32_t>(size)) : 0;
  stream.Close();
  if (read != size) {
    DebugLogF("XML::Load read only %u of %llu bytes", read, static_cast<unsigned long long>(size));
    return false;
  }
  return LoadText(bytes);
}

bool XML::LoadFile(const std::string& path) {
  IO::FileStream stream(path.c_str(), OS::OpenRead);
  if (!stream.IsOpen()) {
    Clear();
    DebugLogF("XML::LoadFile (%s) cannot be opened", path.c_str());
    return false;
  }
  if (Load(stream)) return true;
  DebugLogF("XML::LoadFile (%s) failed", path.c_str());
  return false;
}

bool XML::LoadMemory(const void* data, std::size_t size) {
  Clear();
  // Null data counts as empty text whatever size says, and loading succeeds.
  return LoadText(std::string_view(static_cast<const char*>(data), data ? size : 0));
}

bool XML::LoadText(std::string_view text) {
  current_ = nullptr;
  top_.reset();
  depth_ = 0;
  bool parsed;
  if (StartsWith(text, "\xFF\xFE")) {
    // The converted text must live until Parse returns, because tags are views into it.
    std::string utf8 = Utf16LeToUtf8(text.substr(2));
    parsed = Parse(utf8);
  } else {
    parsed = Parse(text);
  }
  current_ = nullptr;
  if (!parsed) {
    top_.reset();
    return false;
  }
  // The top element joins document_ after parsing: CloseElement steps to the parent, and having
  // none until now makes current_ null when the top element closes.
  if (top_) document_.AddChild(std::move(top_));
  return true;
}

bool XML::Parse(std::string_view text) {
  pending_.clear();
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t open = text.find_first_of("<>", pos);
    pending_.append(text.substr(pos, open - pos));
    if (open == std::string_view::npos) break;
    pos = open + 1;
    if (text[open] == '>') {
      pending_ += '>';
      continue;
    }
    // Comments and DOCTYPE go their own way because they may hold brackets that would end a tag;
    // CDATA needs the open element and stays here.
    if (pos < text.size() && text[pos] == '!' && !StartsWith(text.substr(pos), cdataOpen)) {
      pos = ParseMarkupDeclaration(text, pos);
      continue;
    }
    bool unclosed = false;
    std::size_t close = FindTagEnd(text, pos, unclosed);
    if (close == std::string_view::npos) break;  // a tag left open by the end is dropped
    std::string_view tag = text.substr(pos, close - pos);
    if (unclosed) {
      DebugLogF("Parse Error: Tag not closed %.*s", static_cast<int>(tag.size()), tag.data());
      return false;
    }
    if (!ParseTag(tag)) {
      DebugLogF("Error parsing tag (%.*s)", static_cast<int>(tag.size()), tag.data());
      return false;
    }
    pending_.clear();
    pos = close + 1;
  }
  if (current_) {
    DebugLogF("Missing closing tag for %s", current_->Name().c_str());
    return false;
  }
  if (!IsBlankText(pending_)) {
    DebugLogF("TempTag Content is not empty");
    return false;
  }
  return true;
}

// A comment or DOCTYPE from the '!' to the first '>' outside square brackets becomes a node
// of the document element. Returns where scanning goes on.
std::size_t XML::ParseMarkupDeclaration(std::string_view text, std::size_t bang) {
  long depth = 0;
  for (std::size_t pos = bang; pos < text.size(); ++pos) {
    char c = text[pos];
    if (c == '[') ++depth;
    if (c == ']') --depth;
    // In a DOCTYPE with declarations in square brackets, the '>' of an inner declaration is met at
    // depth 1 and skipped.
    if (c != '>' || depth != 0) continue;
    std::string_view tag = text.substr(bang, pos - bang);
    if (StartsWith(tag, doctypeOpen)) doctype_ = Text(tag.substr(doctypeOpen.size()));
    document_.AddChild(std::make_unique<XMLElement>(std::string(), Text(tag)));
    return pos + 1;
  }
  return text.size();
}

bool XML::ParseTag(std::string_view text) {
  if (text.empty()) {
    DebugLogF("XML::ParseTag empty tag");
    return false;
  }
  // Trimmed before anything is placed, since FlushPending and CloseElement use this text.
  TrimBeforeTag(pending_);
  Tag tag{text};
  if (text.front() == '?') {
    tag.declaration = true;
    // Drops the '?' at both ends; a lone "?" gives an empty text and fails the test below.
    tag.text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string_view();
    if (!StartsWith(tag.text, "xml")) {
      DebugLogF("XML::ParseTag no xml signature");
      return false;
    }
  } else {
    tag.closing = text.front() == '/';
    if (tag.closing) tag.text.remove_prefix(1);
    // Tested after the leading slash is gone, so a lone "/" is closing but not empty.
    tag.empty = !tag.text.empty() && tag.text.back() == '/';
    if (tag.empty) tag.text.remove_suffix(1);
  }
  // Must come before SplitTag, which would split the section at its blanks.
  if (StartsWith(tag.text, cdataOpen)) return ParseCData(tag.text);
  std::unique_ptr<XMLElement> element = SplitTag(tag.text);
  return element && PlaceElement(tag, std::move(element));
}

bool XML::ParseCData(std::string_view tag) {
  // FindTagEnd takes the first '>' after "]]", so a section such as "x]] y" gets here and is
  // refused.
  if (!EndsWith(tag, cdataClose)) {
    DebugLogF("XML::ParseTag CDATA not closed correctly");
    return false;
  }
  if (!current_) {
    DebugLogF("XML::ParseTag CDATA without enclosing element");
    return false;
  }
  tag.remove_prefix(cdataOpen.size());
  tag.remove_suffix(cdataClose.size());
  current_->SetCData(Text(tag));
  return true;
}

bool XML::PlaceElement(const Tag& tag, std::unique_ptr<XMLElement> element) {
  if (tag.declaration) {
    declaration_->CopyFrom(*element);
    return true;
  }
  if (tag.closing && !tag.empty) {
    return CloseElement(*element);
  }
  XMLElement* placed;
  if (!current_) {
    top_ = std::move(element);
    placed = top_.get();
    // An element closed in its own tag does not become current_, as no closing tag will follow.
    if (!tag.empty) {
      current_ = placed;
      depth_ = 1;
    }
  } else if (tag.empty) {
    placed = current_->AddChild(std::move(element));
  } else {
    // The top element counts as depth 1, so at most MaxDepth elements are open at once.
    if (depth_ >= MaxDepth) {
      DebugLogF("XML::ParseTag elements nested deeper than %d", MaxDepth);
      return false;
    }
    // The text so far belongs to the parent and must be stored before the child becomes current_.
    FlushPending(*current_);
    placed = current_->AddChild(std::move(element));
    current_ = placed;
    ++depth_;
  }
  return Include(*placed);
}

bool XML::CloseElement(const XMLElement& element) {
  if (!current_) {
    DebugLogF("XML::ParseTag closing tag %s without an open element", element.Name().c_str());
    return false;
  }
  if (element.Name() != current_->Name()) {
    DebugLogF("mismatching closed tag! (%s != %s)", current_->Name().c_str(), element.Name().c_str());
    return false;
  }
  if (current_->Type() == XMLElement::TextContent && pending_.find_first_not_of(' ') != std::string::npos) {
    FlushPending(*current_);
  }
  current_ = current_->Parent();
  --depth_;
  return true;
}

// The text collected since the last tag is decoded and added to the element's content.
void XML::FlushPending(XMLElement& element) {
  // An element's text can come in pieces around its children, so it is appended rather than
  // replaced.
  element.SetContent(element.Content() + DecodeContent(pending_), false);
  pending_.clear();
}

// Paths are compared as written, so two spellings of one file are read twice. A path stays in the
// set after success, and later includes of it, from other documents too, add nothing.
bool XML::Include(const XMLElement& element) {
  if (element.Name() != "xs:include") return true;
  std::string path = element.GetAttribute("schemaLocation");
  if (path.empty()) return true;
  // The path joins the set before it is loaded, so a file that includes itself, directly or
  // through others, is read once.
  if (!IncludedPaths().insert(path).second) return true;
  bool loaded = false;
  XML included;
  if (IncludeDepth() < MaxIncludeDepth) {
    ++IncludeDepth();
    loaded = included.LoadFile(path);
    --IncludeDepth();
  } else {
    DebugLogF("XML::ParseTag includes nested deeper than %d", MaxIncludeDepth);
  }
  if (!loaded) {
    // Forgotten again so that a later include can retry it.
    IncludedPaths().erase(path);
    DebugLogF("xs::include (%s) failed", path.c_str());
    return false;
  }
  // The nodes go to the document level, not under the include element.
  document_.TakeChildren(included.document_);
  return true;
}

}  // namespace Qor::Strings
