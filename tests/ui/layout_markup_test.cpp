// Layout documents parsed in place: encodings, what is skipped, entities,
// the attribute limit, the element table and every parse error.
#include <gtest/gtest.h>

#include <string>

#include "support/test_skin.h"
#include "ui/layout_markup.h"
#include "ui/skin_state.h"

namespace {

using SkinUI::CLayoutMarkup;
using SkinUI::CLayoutMarkupNode;
using SkinUI::MarkupEncoding;

// Returns the node's name as a std::wstring so it can be compared directly.
std::wstring Name(const CLayoutMarkupNode& node) { return node.GetName(); }

// Reads the attribute into a 256-character buffer. "(absent)" stands for a false return, so a
// missing attribute can be told apart from an empty value.
std::wstring Value(const CLayoutMarkupNode& node, const wchar_t* name) {
  wchar_t buffer[256];
  return node.GetAttributeValue(name, buffer, 256) ? buffer : L"(absent)";
}

TEST(LayoutMarkup, Utf8WithOrWithoutMarkDeclarationAndCommentsSkipped) {
  const std::string body =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
      "<!-- the main window -->\n"
      "<Window size=\"600,400\" caption=\"0,0,0,36\">\n"
      "  <!-- <Label name=\"title\" text=\"old\" /> -->\n"
      "  <VerticalLayout>\n"
      "    <Label name=\"title\" text=\"Pellux视频工具箱\"/>\n"
      "    <Button name=\"close\" />\n"
      "  </VerticalLayout >\n"
      "  <Font id=\"0\" name=\"微软雅黑\" size=\"12\"/>\n"
      "</Window>\n";
  // The same text with and without the UTF-8 byte order mark must give the same tree.
  for (const std::string& bytes : {body, "\xEF\xBB\xBF" + body}) {
    CLayoutMarkup markup;
    // On failure only the error message's length is printed.
    ASSERT_TRUE(markup.LoadFromMemory(bytes.data(), bytes.size())) << markup.GetLastErrorMessage().size();
    EXPECT_TRUE(markup.IsValid());
    const CLayoutMarkupNode root = markup.GetRoot();
    EXPECT_EQ(Name(root), L"Window");
    // The declaration's version and encoding do not count as root attributes, which leaves only
    // size and caption.
    EXPECT_EQ(root.GetAttributeCount(), 2);
    EXPECT_EQ(Value(root, L"size"), L"600,400");
    EXPECT_EQ(Value(root, L"caption"), L"0,0,0,36");
    EXPECT_FALSE(root.GetParent().IsValid());
    EXPECT_FALSE(root.GetSibling().IsValid());

    const CLayoutMarkupNode layout = root.GetChild();
    EXPECT_EQ(Name(layout), L"VerticalLayout");  // the commented-out label is no element
    EXPECT_FALSE(layout.HasAttributes());
    const CLayoutMarkupNode label = layout.GetChild();
    EXPECT_EQ(Name(label), L"Label");
    // Multibyte UTF-8 in attribute values is decoded into wide characters.
    EXPECT_EQ(Value(label, L"text"), L"Pellux视频工具箱");
    EXPECT_EQ(Name(label.GetSibling()), L"Button");
    EXPECT_FALSE(label.GetSibling().GetSibling().IsValid());
    EXPECT_EQ(Name(label.GetSibling().GetParent()), L"VerticalLayout");
    EXPECT_FALSE(label.HasChildren());
    // "</VerticalLayout >" with a space before > still closes the layout, so Font becomes its
    // sibling under Window.
    EXPECT_EQ(Name(layout.GetSibling()), L"Font");
    EXPECT_EQ(Value(layout.GetSibling(), L"name"), L"微软雅黑");
    EXPECT_EQ(Name(layout.GetSibling().GetParent()), L"Window");
  }
}

TEST(LayoutMarkup, Utf16OnlyWithAByteOrderMark) {
  const std::wstring text = L"<Window text=\"视频\"/>";
  std::string little = "\xFF\xFE", big = "\xFE\xFF";
  // Each character is written as two bytes after its byte order mark: low then high for
  // little-endian, high then low for big-endian.
  for (wchar_t c : text) {
    little += static_cast<char>(c & 0xFF), little += static_cast<char>(c >> 8);
    big += static_cast<char>(c >> 8), big += static_cast<char>(c & 0xFF);
  }
  for (const std::string& bytes : {little, big}) {
    CLayoutMarkup markup;
    // Given Utf16, the byte order mark chooses which byte order is read. Both forms yield the same
    // text.
    ASSERT_TRUE(markup.LoadFromMemory(bytes.data(), bytes.size(), MarkupEncoding::Utf16));
    EXPECT_EQ(Value(markup.GetRoot(), L"text"), L"视频");
  }
  CLayoutMarkup markup;
  // The same bytes without the two mark bytes are refused, leave no table and set an error
  // message.
  const std::string bare = little.substr(2);
  EXPECT_FALSE(markup.LoadFromMemory(bare.data(), bare.size(), MarkupEncoding::Utf16));
  EXPECT_FALSE(markup.IsValid());
  EXPECT_FALSE(markup.GetLastErrorMessage().empty());
}

TEST(LayoutMarkup, EntitiesAreDecodedInPlace) {
  CLayoutMarkup markup;
  ASSERT_TRUE(markup.Load(
      L"<Label a=\"x &amp; y\" b=\"&lt;&gt;&quot;&apos;\" c=\"&copy; &amp &;\" d=\"&amp;&amp;\" "
      L"e = \"  spaced\tvalue  \"/>"));
  const CLayoutMarkupNode label = markup.GetRoot();
  ASSERT_EQ(label.GetAttributeCount(), 5);  // what decoding freed is not read as pairs
  EXPECT_EQ(Value(label, L"a"), L"x & y");
  EXPECT_EQ(Value(label, L"b"), L"<>\"'");
  EXPECT_EQ(Value(label, L"c"), L"&copy; &amp &;");  // unknown or unfinished: as written
  EXPECT_EQ(Value(label, L"d"), L"&&");
  EXPECT_EQ(Value(label, L"e"), L"  spaced\tvalue  ");  // whitespace kept
  // Attributes keep their document order, so index 4 is the fifth, e.
  EXPECT_EQ(std::wstring(label.GetAttributeName(4)), L"e");
}

TEST(LayoutMarkup, OnlySixtyFourAttributesAreSeen) {
  std::wstring text = L"<Control";
  // Adds 65 attributes, a0 to a64, each with its own index as value.
  for (int i = 0; i < 65; ++i) text += L" a" + std::to_wstring(i) + L"=\"" + std::to_wstring(i) + L"\"";
  text += L"/>";
  CLayoutMarkup markup;
  ASSERT_TRUE(markup.Load(text));
  const CLayoutMarkupNode node = markup.GetRoot();
  // Only the first 64 are stored, so a64 cannot be found.
  EXPECT_EQ(node.GetAttributeCount(), 64);
  EXPECT_EQ(std::wstring(node.GetAttributeName(63)), L"a63");
  EXPECT_EQ(std::wstring(node.GetAttributeValue(63)), L"63");
  EXPECT_EQ(std::wstring(node.GetAttributeName(64)), L"");  // outside the range: empty
  EXPECT_EQ(std::wstring(node.GetAttributeValue(-1)), L"");
  EXPECT_EQ(Value(node, L"a64"), L"(absent)");
  EXPECT_EQ(Value(node, L"A0"), L"(absent)");  // names match exactly

  wchar_t small[4];
  // The buffer size counts the terminator: 3 holds "10", 2 holds only "1", and 0 holds nothing, so
  // the read fails.
  ASSERT_TRUE(node.GetAttributeValue(L"a10", small, 3));
  EXPECT_EQ(std::wstring(small), L"10");
  ASSERT_TRUE(node.GetAttributeValue(L"a10", small, 2));  // cut to fit, still terminated
  EXPECT_EQ(std::wstring(small), L"1");
  EXPECT_FALSE(node.GetAttributeValue(L"a10", small, 0));
}

TEST(LayoutMarkup, ErrorsWithTheirLocation) {
  // nested has kMaxDepth levels and loads, while tooDeep adds one more and fails. tooDeepAt is
  // "a>" plus eleven "</a>" plus "</a", which is 2 + 44 + 3 = 49 characters: the location cut to
  // its limit.
  std::wstring nested, tooDeep, tooDeepAt = L"a>";
  for (int i = 0; i < 11; ++i) tooDeepAt += L"</a>";
  tooDeepAt += L"</a";  // 49 characters
  for (int i = 0; i < CLayoutMarkup::kMaxDepth; ++i) nested = L"<a>" + nested + L"</a>";
  tooDeep = L"<a>" + nested + L"</a>";
  // Closing tags must match exactly: a longer name, a shorter name or crossed nesting fails at the
  // tag, while spaces before > are accepted. An empty text, an unfinished comment and a top-level
  // element left open inside its text all load.
  const struct {
    std::wstring text;
    const wchar_t* message;  // null: loads
    const wchar_t* location;
  } cases[] = {
      {L"<Window><Button text='x'/></Window>", L"Expected attribute value", L"'x'/></Window>"},
      {L"<Window></Windowx>", L"Unmatched closing tag", L"x>"},
      {L"<Window><Button></Window></Button>", L"Unmatched closing tag", L"Window></Button>"},
      {L"<Window></Windo>", L"Unmatched closing tag", L"Windo>"},
      {L"<Window></Window  >", nullptr, nullptr},
      {L"<Window/></Window>", L"Unmatched closing tag", L"</Window>"},
      {L"<a b=\"1>", L"Error while parsing attribute string", L""},
      {L"<a b>", L"Error while parsing attributes", L">"},
      {L"<a =\"1\">", L"Error while parsing attributes", L"=\"1\">"},
      {L"<a b=\"1\"", L"Expected start-tag closing", L""},
      {L"<a b=\"1\" / >", L"Expected start-tag closing", L"/ >"},
      {L"text", L"Expected start tag", L"text"},
      {L"< a/>", L"Error parsing element name", L" a/>"},
      {L"<a>text", nullptr, nullptr},  // the top level may end inside its text
      {L"<a><b>text", L"Expected end-tag start", L""},
      {L"<a><b/>", L"Expected start tag", L""},
      {L"<a><b/>x</a>", L"Expected start tag", L"x</a>"},
      {L"", nullptr, nullptr},
      {L"<!-- unfinished", nullptr, nullptr},
      {nested, nullptr, nullptr},
      {tooDeep, L"Elements nested too deeply", tooDeepAt.c_str()},
  };
  for (const auto& c : cases) {
    // The pointer difference gives the case's index, which labels any failure.
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    CLayoutMarkup markup;
    const bool loaded = markup.Load(c.text);
    // A case with no message must load and leave the last error empty.
    if (!c.message) {
      EXPECT_TRUE(loaded);
      EXPECT_EQ(markup.GetLastErrorMessage(), L"");
      continue;
    }
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(markup.IsValid());  // no partial table
    EXPECT_FALSE(markup.GetRoot().IsValid());
    EXPECT_EQ(markup.GetLastErrorMessage(), c.message);
    // The location is the text still unread where parsing stopped, for example from the single
    // quote onwards.
    EXPECT_EQ(markup.GetLastErrorLocation(), c.location);
    // No location, however far from the end, exceeds 49 characters.
    EXPECT_LE(markup.GetLastErrorLocation().size(), 49u);
  }
}

TEST(LayoutMarkup, EmptyDocumentHasNoRoot) {
  CLayoutMarkup markup;
  // Whitespace, a declaration and a comment load successfully but produce no element.
  ASSERT_TRUE(markup.Load(L"  <?xml version=\"1.0\"?> <!-- nothing --> "));
  EXPECT_FALSE(markup.GetRoot().IsValid());
  // The invalid root answers with an empty name, zero attributes and an invalid child, rather than
  // failing.
  EXPECT_EQ(Name(markup.GetRoot()), L"");
  EXPECT_EQ(markup.GetRoot().GetAttributeCount(), 0);
  EXPECT_FALSE(markup.GetRoot().GetChild().IsValid());
}

TEST(LayoutMarkup, TableGrowsByHalfPlusFiveHundredAndStaysLinked) {
  std::wstring text = L"<List>";
  const int items = 3000;
  for (int i = 0; i < items; ++i)
    text += L"<Item n=\"" + std::to_wstring(i) + L"\"><Sub v=\"" + std::to_wstring(i) + L"\"/></Item>";
  text += L"</List>";
  CLayoutMarkup markup;
  ASSERT_TRUE(markup.Load(text));
  // Sentinel, list, 3000 items and 3000 subs: 0 -> 500 -> 1250 -> 2375 -> 4062 -> 6593.
  EXPECT_EQ(markup.ElementCapacity(), 6593u);
  int n = 0;
  // Walks every item by sibling links and checks values, parent names and single children, so
  // links made before each growth still hold afterwards.
  for (CLayoutMarkupNode item = markup.GetRoot().GetChild(); item.IsValid(); item = item.GetSibling(), ++n) {
    ASSERT_EQ(Value(item, L"n"), std::to_wstring(n));
    ASSERT_EQ(Value(item.GetChild(), L"v"), std::to_wstring(n));
    ASSERT_EQ(Name(item.GetChild().GetParent()), L"Item");
    ASSERT_FALSE(item.GetChild().GetSibling().IsValid());
  }
  EXPECT_EQ(n, items);
}

class LayoutMarkupFromSkin : public testing::Test {
 protected:
  // Opens the test skin as an archive read from bytes held in skin_, which keeps them for the
  // whole test. TearDown releases the archive and clears the folder path again.
  void SetUp() override {
    skin_ = TestSkin::Bytes();
    SkinUI::SetSkinFolderPath(L"unused");
    SkinUI::SetArchiveFromMemory(skin_.data(), skin_.size());
    ASSERT_TRUE(SkinUI::OpenSkinArchive());
  }
  void TearDown() override {
    SkinUI::ReleaseSkinArchive();
    SkinUI::SetSkinFolderPath(L"");
  }
  std::string skin_;
};

TEST_F(LayoutMarkupFromSkin, ReaderErrorsBecomeTheLastError) {
  CLayoutMarkup markup;
  ASSERT_TRUE(markup.LoadFromFile(L"MainWnd.xml"));
  EXPECT_EQ(Value(markup.GetRoot(), L"size"), L"600,400");

  // A file at the size limit loads even though its comments leave no element.
  ASSERT_TRUE(markup.LoadFromFile(L"limit.xml"));  // 4 MiB of comments: no element
  EXPECT_FALSE(markup.GetRoot().IsValid());

  const struct {
    const wchar_t* name;
    const wchar_t* message;
  } failures[] = {{L"over-limit.xml", L"File too large"},
                  {L"empty.xml", L"File is empty"},
                  {L"missing.xml", L"Could not find ziped file"}};
  // Reader failures (too large, empty, not in the archive) each set the reader's message with no
  // location and leave no table.
  for (const auto& f : failures) {
    EXPECT_FALSE(markup.LoadFromFile(f.name)) << f.message;
    EXPECT_EQ(markup.GetLastErrorMessage(), f.message);
    EXPECT_EQ(markup.GetLastErrorLocation(), L"");
    EXPECT_FALSE(markup.IsValid());
  }
}

}  // namespace
