// A layout root's window attributes and the attribute lists of "Default"
// elements, read from markup as the builder will give them.
#include <gtest/gtest.h>

#include "ui/attribute_list.h"
#include "ui/layout_markup.h"
#include "ui/window_attributes.h"

namespace {

using namespace SkinUI;

TEST(WindowAttributes, RootAttributesInDocumentOrder) {
  CLayoutMarkup markup;
  ASSERT_TRUE(markup.Load(
      L"<Window Size=\"600,400\" caption=\"0,0,0,35\" roundcorner=\"2,2\" mininfo=\"600,400\" "
      L"maxinfo=\"800,600\" SHOWDIRTY=\"TRUE\" noactivate=\"True\" opacity=\"200\" "
      L"defaultfontcolor=\"#FF282A43\" selectedcolor=\"0xFF1675FE\" disabledfontcolor=\"#123456789\" "
      L"showshadow=\"true\" shadowsize=\"6\" shadowcolor=\"#26003B76\" showshadow=\"false\" "
      L"NoActivate=\"false\" LayeredImage=\"x.png\" empty=\"\" size=\"300,200\"/>"));
  const CLayoutMarkupNode root = markup.GetRoot();
  WindowAttributes window;
  for (int i = 0; i < root.GetAttributeCount(); ++i) window.Set(root.GetAttributeName(i), root.GetAttributeValue(i));

  EXPECT_EQ(window.initialSize, (Size{300, 200}));  // the later one wins
  EXPECT_EQ(window.caption, (Rect{0, 0, 0, 35}));
  EXPECT_EQ(window.roundCorner, (Size{2, 2}));
  EXPECT_EQ(window.minInfo, (Size{600, 400}));
  EXPECT_EQ(window.maxInfo, (Size{800, 600}));
  EXPECT_TRUE(window.showDirty);   // names and booleans in any case
  EXPECT_TRUE(window.noActivate);  // "NoActivate" is not this name: kept as custom
  EXPECT_EQ(window.opacity, 200);
  EXPECT_EQ(window.defaultFontColor, 0xFF282A43u);
  EXPECT_EQ(window.selectedColor, 0xFF1675FEu);
  EXPECT_EQ(window.disabledFontColor, 0xFFFFFFFFu);
  EXPECT_TRUE(window.layeredImage.empty());
  EXPECT_FALSE(window.layeredOpacity);

  EXPECT_EQ(window.Custom(L"showshadow"), L"true");  // the first value stays
  EXPECT_EQ(window.Custom(L"shadowsize"), L"6");
  EXPECT_EQ(window.Custom(L"shadowcolor"), L"#26003B76");
  EXPECT_EQ(window.Custom(L"NoActivate"), L"false");
  EXPECT_EQ(window.Custom(L"LayeredImage"), L"x.png");
  EXPECT_EQ(window.Custom(L"ShowShadow"), L"");  // read back by the exact name
  EXPECT_EQ(window.custom.count(L"empty"), 0u);  // empty values are not kept

  window.Set(L"layeredopacity", L"128");
  window.Set(L"layeredimage", L"file='res\\shadow.png' corner='9,9,9,9'");
  EXPECT_EQ(window.layeredOpacity, 128);
  EXPECT_EQ(window.layeredImage, L"file='res\\shadow.png' corner='9,9,9,9'");
}

TEST(AttributeList, PairsUntilAnythingElse) {
  using Pairs = std::vector<std::pair<std::wstring, std::wstring>>;
  const struct {
    const wchar_t* list;
    Pairs pairs;
  } cases[] = {
      {L"bkcolor=\"#FFFFFFFF\" width=\"80\"", {{L"bkcolor", L"#FFFFFFFF"}, {L"width", L"80"}}},
      {L"text=\"a b=c\" tooltip=\"\"", {{L"text", L"a b=c"}, {L"tooltip", L""}}},
      {L"a=\"1\"  b=\"2\"", {{L"a", L"1"}, {L" b", L"2"}}},  // the name is all up to "="
      {L"a=\"1\"\tb=\"2\"", {{L"a", L"1"}}},                 // only one space separates
      {L"a=\"1\"b=\"2\"", {{L"a", L"1"}}},
      {L"a=1 b=\"2\"", {}},                                   // no quote: the list ends
      {L"a=\"1\" b=\"2", {{L"a", L"1"}}},                     // unfinished: not part of it
      {L"a=\"1\" b", {{L"a", L"1"}}},
      {L"a=\"1\" ", {{L"a", L"1"}}},
      {L"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseAttributeList(c.list), c.pairs) << c.list;

  // As a "Default" element's value comes out of the markup.
  CLayoutMarkup markup;
  ASSERT_TRUE(markup.Load(L"<Default name=\"Button\" value=\"bkcolor=&quot;#FF1675FE&quot; height=&quot;30&quot;\"/>"));
  wchar_t value[128];
  ASSERT_TRUE(markup.GetRoot().GetAttributeValue(L"value", value, 128));
  EXPECT_EQ(ParseAttributeList(value), (Pairs{{L"bkcolor", L"#FF1675FE"}, {L"height", L"30"}}));
}

}  // namespace
