// Fonts made once and kept by id, chosen by index as the controls ask, and
// the controls' text entry with its language tokens.
#include <gtest/gtest.h>

#include <utility>

#include "ui/render/font_table.h"
#include "ui/render/language_table.h"

namespace {

using namespace SkinUI;

FontSpec Face(int height, bool bold = false) {
  FontSpec font;
  font.height = height;
  font.bold = bold;
  return font;
}

TEST(FontTable, FontsAreMadeOnceWithTheirMetricsAndHandle) {
  FontTable table;
  ASSERT_TRUE(table.Add(1, Face(20)));
  ASSERT_TRUE(table.Add(2, Face(32, true)));
  const IFontUI* small = table.Find(1);
  const IFontUI* large = table.Find(2);
  ASSERT_TRUE(small && large);
  EXPECT_EQ(table.Find(1), small);  // the same object every time
  EXPECT_EQ(small->Wanted().height, 20);
  EXPECT_TRUE(large->Wanted().bold);
  EXPECT_NE(small->PlatformHandle(), nullptr);
  EXPECT_NE(small->PlatformHandle(), large->PlatformHandle());
  EXPECT_GE(small->CharacterHeight(), 20);
  EXPECT_LT(small->CharacterHeight(), 40);
  EXPECT_GT(large->CharacterHeight(), small->CharacterHeight());
  EXPECT_EQ(table.Find(3), nullptr);

  // Replacing an id keeps the old font alive with the table.
  ASSERT_TRUE(table.Add(1, Face(24)));
  EXPECT_NE(table.Find(1), small);
  EXPECT_EQ(table.Find(1)->Wanted().height, 24);
  EXPECT_EQ(small->Wanted().height, 20);
  EXPECT_NE(small->PlatformHandle(), nullptr);
}

// The shared table lives for the process. Each test here starts from an empty
// one and puts the process's back afterwards (its fonts stay alive in it), so
// the order of tests and repeated runs do not matter.
class FontTableTest : public testing::Test {
 protected:
  FontTableTest() : saved_(std::exchange(SharedFontTable(), FontTable())) {}
  ~FontTableTest() override { SharedFontTable() = std::move(saved_); }

 private:
  FontTable saved_;
};

TEST_F(FontTableTest, IndexChoosesHostThenSharedThenDefaults) {
  FontTable host;
  ASSERT_TRUE(host.Add(1, Face(21)));
  ASSERT_TRUE(SharedFontTable().Add(1, Face(22)));
  ASSERT_TRUE(SharedFontTable().Add(2, Face(23)));
  // No defaults set: the system's interface font.
  EXPECT_EQ(SelectFont(host, 5)->Wanted(), DefaultInterfaceFont());
  ASSERT_TRUE(SharedFontTable().SetDefault(Face(24)));
  EXPECT_EQ(SelectFont(host, 5)->Wanted().height, 24);
  ASSERT_TRUE(host.SetDefault(Face(25)));

  const struct {
    int index;
    int height;
  } cases[] = {{1, 21}, {2, 23}, {3, 25}, {-1, 25}};
  for (const auto& c : cases) EXPECT_EQ(SelectFont(host, c.index)->Wanted().height, c.height) << c.index;
  ASSERT_TRUE(host.Add(-1, Face(26)));  // -1 still means the default
  EXPECT_EQ(SelectFont(host, -1)->Wanted().height, 25);
}

TEST_F(FontTableTest, TextEntryReplacesTokensAndUsesTheChosenFont) {
  ClearLanguageTexts();
  AddLanguageText(7, L"安装");
  FontTable host;
  ASSERT_TRUE(host.Add(3, Face(18)));
  const Rect box{0, 0, 80, 30};
  const unsigned style = kTextCenter | kTextVCenter | kTextSingleLine;
  const auto drawn = [&](const std::wstring& text, int index) {
    Surface surface(80, 30);
    DrawSkinText(surface, host, box, text, 0xFF102030, index, style);
    return surface.Pixels();
  };
  const auto direct = [&](const std::wstring& text, const IFontUI& font) {
    Surface surface(80, 30);
    SharedTextEngine().Draw(surface, box, text, 0xFF102030, font, style);
    return surface.Pixels();
  };
  EXPECT_EQ(drawn(L"%{7}", 3), direct(L"安装", *host.Find(3)));
  EXPECT_EQ(drawn(L"%{8}", 3), direct(L"%{8}", *host.Find(3)));  // not registered: as written
  EXPECT_NE(drawn(L"安装", 3), drawn(L"安装", -1));                // another font, other pixels
  EXPECT_EQ(MeasureSkinText(host, box, L"%{7}", 3, kTextSingleLine),
            SharedTextEngine().Measure(box, L"安装", *host.Find(3), kTextSingleLine));
  ClearLanguageTexts();
}

}  // namespace
