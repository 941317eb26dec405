/*
 * Exercises the XML reader by feeding it small documents and checking the resulting XMLElement
 * tree, or the log line and cleared tree that a refused document leaves. Most tests go through
 * Load, which hands a string to LoadMemory; others use a MemoryStream or files written by the
 * XMLFiles fixture. Parsed nodes hang below Document(), and the tests reach them through
 * FindElement or the child and sibling links. Tests that expect a log line create their LogCapture
 * before the load, since the message is written while loading.
 */
#include "base/data/XML.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/io/MemoryStream.h"
#include "base/os/OS.h"
#include "tests/support/LogCapture.h"

namespace {

using Qor::Strings::XML;
using Qor::Strings::XMLElement;



// The size is passed along with the pointer, so text with zero bytes inside, such as the UTF-16
// test's, arrives whole.
bool Load(XML& xml, const std::string& text) { return xml.LoadMemory(text.data(), text.size()); }

// Follows the sibling links from the first child until null, so the result shows both the number
// of children and their order; an element without children gives an empty vector.
std::vector<std::string> ChildNames(const XMLElement& element) {
  std::vector<std::string> names;
  for (XMLElement* child = element.FirstChild(); child; child = Qor::Strings::NextSiblingElement(child)) {
    names.push_back(child->Name());
  }
  return names;
}

TEST(XML, ReadsTreeWithDeclarationAttributesAndOrderedChildren) {
  XML xml;
  ASSERT_TRUE(Load(xml,
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                   "<AssetProject name=\"Game\" version='2'>\r\n"
                   "  <AssetGroup name=\"Images\">\r\n"
                   "    <Image name=\"Logo\" file=\"logo.png\"/>\r\n"
                   "    <Image name=\"Back\" file=\"back.png\"/>\r\n"
                   "  </AssetGroup>\r\n"
                   "  <AssetGroup name=\"Sounds\"></AssetGroup>\r\n"
                   "</AssetProject>\r\n"));
  EXPECT_EQ(xml.Declaration().Name(), "xml");
  EXPECT_EQ(xml.Declaration().GetAttribute("encoding"), "utf-8");
  XMLElement* project = xml.FindElement("AssetProject");
  ASSERT_NE(project, nullptr);
  // A top-level element has the document node as its parent, not null.
  EXPECT_EQ(project->Parent(), &xml.Document());
  ASSERT_EQ(project->Attributes().size(), 2u);
  EXPECT_EQ(project->Attributes()[0].first, "name");
  EXPECT_EQ(project->Attributes()[1].first, "version");
  EXPECT_EQ(project->GetAttribute("version"), "2");
  EXPECT_EQ(ChildNames(*project), (std::vector<std::string>{"AssetGroup", "AssetGroup"}));
  XMLElement* images = project->FirstChild();
  EXPECT_EQ(ChildNames(*images), (std::vector<std::string>{"Image", "Image"}));
  EXPECT_EQ(Qor::Strings::NextSiblingElement(images->FirstChild())->GetAttribute("name"), "Back");
  // The line breaks and indentation between the child tags do not count as content.
  EXPECT_EQ(images->Content(), "");
  // Element names are matched with case, unlike entity names, which decode in either case.
  EXPECT_EQ(xml.FindElement("assetproject"), nullptr);
  // FindElement searches below the top level and returns the first match in document order: "Logo"
  // comes before "Back".
  EXPECT_EQ(xml.FindElement("Image")->GetAttribute("file"), "logo.png");
  // A missing attribute reads as an empty string, so GetAttribute alone cannot tell it from an
  // attribute that is present but empty.
  EXPECT_EQ(xml.FindElement("Image")->GetAttribute("missing"), "");
}

// Documents without an element load successfully, so a true result does not promise that
// FindElement has something to return.
TEST(XML, BlankTextOutsideElementsIsIgnored) {
  for (const std::string text : {"", "  \r\n\n \r\n", "<!-- c -->\n  \n", "<a/>\r\n \r\n"}) {
    XML xml;
    EXPECT_TRUE(Load(xml, text)) << text;
    // The expected result is derived from the text itself: just the last of the four inputs
    // contains an element.
    EXPECT_EQ(xml.FindElement("a") != nullptr, text.find("<a/>") != std::string::npos);
  }
}

TEST(XML, TopElementAsEmptyElementTag) {
  XML xml;
  ASSERT_TRUE(Load(xml, "<Root a=\"1\"/>"));
  XMLElement* root = xml.FindElement("Root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->FirstChild(), nullptr);
  EXPECT_EQ(root->GetAttribute("a"), "1");
}

struct ContentCase {
  const char* text;
  const char* content;
};

class XMLContent : public ::testing::TestWithParam<ContentCase> {};

// The text is wrapped in one element, so each case runs through the parser and its trimming, not
// just through DecodeEntities.
TEST_P(XMLContent, DecodesEntities) {
  XML xml;
  ASSERT_TRUE(Load(xml, std::string("<a>") + GetParam().text + "</a>"));
  EXPECT_EQ(xml.FindElement("a")->Content(), GetParam().content);
}

// The cases fix these rules: entity names ignore case, unknown ones such as &nbsp; stay as
// written, and outer blanks are trimmed. An ampersand whose entity has no semicolon cuts the text
// there, so "a &amp b" leaves "a ". Decoding makes one pass: "&amp;gt;" becomes "&gt;" and not
// ">".
INSTANTIATE_TEST_SUITE_P(Entities, XMLContent,
                         ::testing::Values(ContentCase{"ab &amp; c", "ab & c"}, ContentCase{"a &amp b", "a "},
                                           ContentCase{"&LT;x&Gt;", "<x>"}, ContentCase{"&apos;&quot;", "'\""},
                                           ContentCase{"&amp;gt;", "&gt;"}, ContentCase{"&amp;lt;", "&lt;"},
                                           ContentCase{"&nbsp;x", "&nbsp;x"}, ContentCase{"  spaced  ", "spaced"}));

// Content is collected in two pieces, before and after the child. "&amp;lt;" gives "&lt;" and
// "x&amp;amp;" gives "x&amp;". Decoding the joined text again when the second piece arrives would
// turn the first piece into "<".
TEST(XML, TextAroundChildrenIsDecodedOnce) {
  XML xml;
  ASSERT_TRUE(Load(xml, "<a>&amp;lt;<b></b>x&amp;amp;</a>"));
  EXPECT_EQ(xml.FindElement("a")->Content(), "&lt;x&amp;");
}

TEST(XML, EntityHelpersRoundTrip) {
  const std::string text = "<a href='x'>&amp; \"q\"";
  EXPECT_EQ(Qor::Strings::EncodeEntities("&<>'\""), "&amp;&lt;&gt;&apos;&quot;");
  EXPECT_EQ(Qor::Strings::DecodeEntities(Qor::Strings::EncodeEntities(text)), text);
  // The helper keeps an entity without a semicolon as it stands, whereas element content is cut at
  // that point. The "&" produced from "&AMP;" does not combine with the following "LT;" into a new
  // entity.
  EXPECT_EQ(Qor::Strings::DecodeEntities("&AMP;LT;&lt"), "&LT;&lt");
}

// Either quote character may enclose a value, and the other kind is then ordinary text inside it.
// Seven attributes are written but six are stored: the second "one" overwrites the value and keeps
// the first one's position.
TEST(XML, AttributesLoseQuotesAndKeepBlanksInsideThem) {
  XML xml;
  ASSERT_TRUE(Load(xml, "<a one='single' two=\"double\"  three=\"it's\" four='say \"hi\"' five=\"a b  c\" "
                        "six='a&amp;b' one='again'/>"));
  XMLElement* a = xml.FindElement("a");
  EXPECT_EQ(a->GetAttribute("one"), "again");
  EXPECT_EQ(a->Attributes()[0].first, "one");
  EXPECT_EQ(a->GetAttribute("two"), "double");
  EXPECT_EQ(a->GetAttribute("three"), "it's");
  EXPECT_EQ(a->GetAttribute("four"), "say \"hi\"");
  EXPECT_EQ(a->GetAttribute("five"), "a b  c");
  EXPECT_EQ(a->GetAttribute("six"), "a&b");
  EXPECT_EQ(a->Attributes().size(), 6u);
}

// The same value is placed last in an empty-element tag, before another attribute, and last in an
// opening tag, because the end of the value is found differently in each.
TEST(XML, LastAttributeIsDecodedLikeTheOthers) {
  for (const std::string text : {"<a x='a&amp;b'/>", "<a x='a&amp;b' y='1'/>", "<a x='a&amp;b'></a>"}) {
    XML xml;
    ASSERT_TRUE(Load(xml, text));
    EXPECT_EQ(xml.FindElement("a")->GetAttribute("x"), "a&b") << text;
  }
  XML xml;
  // One decoding pass here too: a second one would turn "&gt;" into ">".
  ASSERT_TRUE(Load(xml, "<a x=\"&amp;gt;\"/>"));
  EXPECT_EQ(xml.FindElement("a")->GetAttribute("x"), "&gt;");
}

// A CDATA section takes over the whole content: "before" and "after" are both dropped. Its text is
// neither decoded nor parsed, so the <b> inside creates no child.
TEST(XML, CDataReplacesContentWithoutDecoding) {
  XML xml;
  ASSERT_TRUE(Load(xml, "<a>before<![CDATA[<b>&amp;</b>]]>after</a>"));
  XMLElement* a = xml.FindElement("a");
  EXPECT_EQ(a->Content(), "<b>&amp;</b>");
  EXPECT_EQ(a->Type(), XMLElement::CDataContent);
  EXPECT_EQ(a->FirstChild(), nullptr);
}

// Comments become children of the document even when they stand inside an element. They come
// before root in the list because root is added only once its closing tag has been read. The '>'
// characters within the brackets of the DOCTYPE do not end it.
TEST(XML, CommentsAndDoctypeBecomeDocumentNodes) {
  XML xml;
  ASSERT_TRUE(Load(xml, "<!DOCTYPE root [<!ELEMENT root ANY>]>\n<root><!-- note -->text<!-- x > y --></root>"));
  EXPECT_EQ(xml.Doctype(), "root [<!ELEMENT root ANY>]");
  const auto& nodes = xml.Document().Children();
  ASSERT_EQ(nodes.size(), 4u);
  // The node keeps the "!DOCTYPE " prefix that Doctype() leaves out.
  EXPECT_EQ(nodes[0]->Content(), "!DOCTYPE root [<!ELEMENT root ANY>]");
  EXPECT_EQ(nodes[1]->Content(), "!-- note --");
  EXPECT_EQ(nodes[2]->Content(), "!-- x ");  // a '>' ends a comment
  EXPECT_EQ(nodes[3]->Name(), "root");
  EXPECT_EQ(nodes[3]->FirstChild(), nullptr);
  // What follows the '>' that ended the second comment is read as text of root and joined to
  // "text".
  EXPECT_EQ(nodes[3]->Content(), "text y -->");
}

TEST(XML, ReadsUtf16WithByteOrderMark) {
  const std::u16string text = u"<a t=\"\u00e4\">Gr\u00f6\u00dfe \U0001F600</a>";
  std::string bytes = "\xFF\xFE";
  // Each unit is written low byte first, which is the order the FF FE mark announces. The last
  // character before the closing tag takes two units, a surrogate pair, and must come out as one
  // four-byte UTF-8 sequence.
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  XML xml;
  ASSERT_TRUE(Load(xml, bytes));
  XMLElement* a = xml.FindElement("a");
  ASSERT_NE(a, nullptr);
  // The literal is split before "e" because a hex escape takes in as many hex digits as follow;
  // "\x9Fe" would be read as a single escape.
  EXPECT_EQ(a->Content(), "Gr\xC3\xB6\xC3\x9F" "e \xF0\x9F\x98\x80");
  EXPECT_EQ(a->GetAttribute("t"), "\xC3\xA4");
}

// CopyFrom replaces name, attributes and children but leaves the target where it is in its own
// tree. The copied children must point to the new parent, or walking upwards from them would end
// in the source element.
TEST(XML, ElementCopiesKeepTheirOwnPlace) {
  XMLElement root("root");
  XMLElement* first = root.AddChild(std::make_unique<XMLElement>("first", "x"));
  first->SetAttribute("k", "<v>");
  first->AddChild(std::make_unique<XMLElement>("leaf"));
  XMLElement* second = root.AddChild(std::make_unique<XMLElement>("second"));
  second->CopyFrom(*first);
  EXPECT_EQ(second->Parent(), &root);
  EXPECT_EQ(second->Name(), "first");
  EXPECT_EQ(second->GetAttribute("k"), "<v>");
  // Attribute values are stored encoded and decoded by GetAttribute, so code that reads
  // Attributes() directly sees "&lt;v&gt;" for "<v>".
  EXPECT_EQ(second->Attributes()[0].second, "&lt;v&gt;");
  ASSERT_NE(second->FirstChild(), nullptr);
  EXPECT_EQ(second->FirstChild()->Parent(), second);
  EXPECT_EQ(Qor::Strings::NextSiblingElement(first), second);
  EXPECT_EQ(Qor::Strings::NextSiblingElement(second), nullptr);
  std::unique_ptr<XMLElement> clone = root.Clone();
  // A clone is detached from any tree, while the parent links inside it lead to the clone and not
  // to the original root.
  EXPECT_EQ(clone->Parent(), nullptr);
  EXPECT_EQ(clone->FindElement("leaf")->Parent()->Parent(), clone.get());
}

struct FailureCase {
  const char* text;
  const char* message;
};

class XMLFailure : public ::testing::TestWithParam<FailureCase> {};

// Checks the return value, the message and the tree together. Inputs such as "<a/>text" and
// "<a></a></a>" contain a finished element before the error, so the last check shows that a failed
// load does not leave a partial tree behind.
TEST_P(XMLFailure, FailsWithLogLineAndNoTopElement) {
  LogCapture log;
  XML xml;
  EXPECT_FALSE(Load(xml, GetParam().text));
  log.ExpectLogged(GetParam().message);
  EXPECT_EQ(xml.FindElement("a"), nullptr);
}

// Covers unbalanced or empty tags, a wrong declaration, malformed attributes, text after the top
// element, and CDATA that stands outside an element or ends in "]]" without the '>'. A change to a
// parser message has to be repeated here.
INSTANTIATE_TEST_SUITE_P(
    BadInput, XMLFailure,
    ::testing::Values(FailureCase{"<a>", "Missing closing tag for a"},
                      FailureCase{"<a><b></c></a>", "mismatching closed tag! (b != c)"},
                      FailureCase{"<a><></a>", "XML::ParseTag empty tag"},
                      FailureCase{"<?foo?><a/>", "XML::ParseTag no xml signature"},
                      FailureCase{"<a x></a>", "no param set (kein '=') "},
                      FailureCase{"<a x y=1></a>", "no param set ('=' zuweit weg)"},
                      FailureCase{"<a x='1></a>", "Parse error - no closing '\"'"},
                      FailureCase{"<a><b</a>", "Parse Error: Tag not closed b"},
                      FailureCase{"<a/>text", "TempTag Content is not empty"},
                      FailureCase{"<![CDATA[x]]>", "XML::ParseTag CDATA without enclosing element"},
                      FailureCase{"<a><![CDATA[x]]y></a>", "XML::ParseTag CDATA not closed correctly"},
                      FailureCase{"</a>", "XML::ParseTag closing tag a without an open element"},
                      FailureCase{"<a></a></a>", "Error parsing tag (/a)"}));

// Tests both sides of the limit: MaxDepth + 1 open elements fail and exactly MaxDepth succeed. The
// second load uses the same XML object, so a failure must not leave a depth count behind.
TEST(XML, RefusesNestingBeyondTheLimit) {
  std::string deep;
  for (int i = 0; i < XML::MaxDepth + 1; ++i) deep += "<a>";
  for (int i = 0; i < XML::MaxDepth + 1; ++i) deep += "</a>";
  LogCapture log;
  XML xml;
  EXPECT_FALSE(Load(xml, deep));
  log.ExpectLogged("nested deeper");
  std::string allowed;
  for (int i = 0; i < XML::MaxDepth; ++i) allowed += "<a>";
  for (int i = 0; i < XML::MaxDepth; ++i) allowed += "</a>";
  EXPECT_TRUE(Load(xml, allowed));
}

TEST(XML, LoadsFromStreamAndClosesIt) {
  const std::string text = "<a>x</a>";
  Qor::MemoryStream stream;
  ASSERT_TRUE(stream.OpenMemory(text.data(), static_cast<std::uint32_t>(text.size()), 1));
  XML xml;
  ASSERT_TRUE(xml.Load(stream));
  EXPECT_FALSE(stream.IsOpen());
  EXPECT_EQ(xml.FindElement("a")->Content(), "x");
  // The first load closed the stream, so loading from it again fails.
  EXPECT_FALSE(xml.Load(stream));
}

// Claims more bytes than it delivers.
class ShortStream : public Qor::MemoryStream {
 public:
  std::uint64_t GetSize() override { return MemoryStream::GetSize() + 10; }
};

// The eight bytes delivered form a complete document, yet the load must fail because the stream
// announced 8 + 10 = 18. The size is compared before the text is accepted.
TEST(XML, TruncatedStreamFails) {
  const std::string text = "<a>x</a>";
  ShortStream stream;
  ASSERT_TRUE(stream.OpenMemory(text.data(), static_cast<std::uint32_t>(text.size()), 1));
  LogCapture log;
  XML xml;
  EXPECT_FALSE(xml.Load(stream));
  log.ExpectLogged("XML::Load read only 8 of 18 bytes");
}

// Files in a fresh temporary folder, removed afterwards.
class XMLFiles : public ::testing::Test {
 protected:
  // The folder name joins the test name and a counter value, so that tests or runs going on at the
  // same time do not work in one folder.
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() / (std::string("xmltest_") + info->name() + "_" +
                                                        std::to_string(Qor::OS::PerformanceCounter()));
    std::filesystem::create_directories(folder_);
  }
  // The overload with an error code does not throw on a file system error, so a folder that cannot
  // be removed does not fail the test.
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before its path is returned. Binary mode keeps line ends as given.
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(folder_ / name, std::ios::binary) << text;
    return PathOf(name);
  }
  // Puts the path below folder_ into the include, so it does not depend on which file contains it.
  std::string IncludeOf(const std::string& name) const {
    return "<xs:include schemaLocation=\"" + PathOf(name) + "\"/>";
  }

  std::filesystem::path folder_;
};

TEST_F(XMLFiles, LoadFileNamesTheFileOnFailure) {
  XML xml;
  EXPECT_TRUE(xml.LoadFile(Write("good.xml", "<a/>")));
  EXPECT_NE(xml.FindElement("a"), nullptr);
  LogCapture log;
  EXPECT_FALSE(xml.LoadFile(Write("bad.xml", "<a>")));
  log.ExpectLogged("XML::LoadFile (" + PathOf("bad.xml") + ") failed");
  // The element from good.xml is gone as well: a failed load does not keep the previous tree.
  EXPECT_EQ(xml.FindElement("a"), nullptr);
  EXPECT_FALSE(xml.LoadFile(PathOf("missing.xml")));
  log.ExpectLogged(PathOf("missing.xml"));
}

// The nodes of part.xml become children of the document, not of Main, and precede Main because
// that is added at its closing tag. The include element itself stays in the tree.
TEST_F(XMLFiles, IncludeMovesTheIncludedNodesIntoTheDocument) {
  Write("part.xml", "<!-- part --><Part n='1'/>");
  XML xml;
  ASSERT_TRUE(xml.LoadFile(Write("main.xml", "<Main>" + IncludeOf("part.xml") + "</Main>")));
  const auto& nodes = xml.Document().Children();
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[0]->Content(), "!-- part --");
  EXPECT_EQ(nodes[1]->Name(), "Part");
  EXPECT_EQ(nodes[1]->Parent(), &xml.Document());
  EXPECT_EQ(nodes[2]->Name(), "Main");
  EXPECT_NE(xml.FindElement("xs:include"), nullptr);
}

// A file is included once per load, but the file loaded directly does not count as included.
// Loading self.xml therefore includes it one time, and the include met inside that copy is
// skipped: two Self nodes result.
TEST_F(XMLFiles, SelfAndCyclicIncludesEnd) {
  std::string self = PathOf("self.xml");
  Write("self.xml", "<Self>" + IncludeOf("self.xml") + "</Self>");
  XML xml;
  ASSERT_TRUE(xml.LoadFile(self));
  EXPECT_EQ(xml.Document().Children().size(), 2u);

  Write("one.xml", "<One>" + IncludeOf("two.xml") + "</One>");
  Write("two.xml", "<Two>" + IncludeOf("one.xml") + "</Two>");
  ASSERT_TRUE(xml.LoadFile(PathOf("one.xml")));
  EXPECT_NE(xml.FindElement("Two"), nullptr);
  EXPECT_NE(xml.FindElement("One"), nullptr);
}

TEST_F(XMLFiles, FailedIncludeFailsTheLoad) {
  LogCapture log;
  XML xml;
  EXPECT_FALSE(xml.LoadFile(Write("main.xml", "<Main>" + IncludeOf("absent.xml") + "</Main>")));
  log.ExpectLogged("xs::include (" + PathOf("absent.xml") + ") failed");
  // A failed include may be tried again once the file exists.
  Write("absent.xml", "<Late/>");
  // The same XML object is used, so the failed path must not have been recorded as already
  // included; otherwise Late would be missing.
  EXPECT_TRUE(xml.LoadFile(PathOf("main.xml")));
  EXPECT_NE(xml.FindElement("Late"), nullptr);
}

TEST_F(XMLFiles, IncludeChainsEndAtTheNestingLimit) {
  // The files run from chain0 to chain(MaxIncludeDepth + 1), and the last holds no include.
  // Starting at chain0 needs MaxIncludeDepth + 1 nested includes and fails; starting at chain2
  // needs MaxIncludeDepth - 1 and succeeds.
  const int files = XML::MaxIncludeDepth + 2;
  for (int i = 0; i < files; ++i) {
    std::string next = "chain" + std::to_string(i + 1) + ".xml";
    Write("chain" + std::to_string(i) + ".xml", i + 1 < files ? "<Link>" + IncludeOf(next) + "</Link>" : "<End/>");
  }
  LogCapture log;
  XML xml;
  EXPECT_FALSE(xml.LoadFile(PathOf("chain0.xml")));
  log.ExpectLogged("includes nested deeper than");
  EXPECT_TRUE(xml.LoadFile(PathOf("chain2.xml")));
  EXPECT_NE(xml.FindElement("End"), nullptr);
}

}  // namespace
