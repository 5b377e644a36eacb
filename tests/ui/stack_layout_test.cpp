// The stacking and tab layouts place their children as the skins describe:
// stretch shares with the remainder to the last, fixed sizes and padding,
// hidden children, alignment across the stack, one page at a time.
#include <gtest/gtest.h>

#include "support/host_window.h"
#include "ui/controls/label.h"
#include "ui/render/font_table.h"
#include "ui/tab_layout.h"

namespace {

using namespace SkinUI;
using TestSupport::HostWindow;

// Each test builds its markup into a headless host window and reads the positions that layout
// gave.
struct Placed : ::testing::Test {
  CHeadlessWindowSystem system;
  HostWindow window{system, {0, 0, 100, 100}};

  // The body is wrapped in a Window of the given size; Pump lets the layout run before positions
  // are read.
  void Open(const std::wstring& body, Size size = {100, 100}) {
    ASSERT_NE(window.Build(L"<Window size=\"" + std::to_wstring(size.cx) + L"," + std::to_wstring(size.cy) + L"\">" +
                           body + L"</Window>"),
              nullptr);
    window.Pump();
  }
  // A missing control reports a failure and gives an empty Rect, so the test goes on.
  Rect Pos(const wchar_t* name) {
    CControlUI* control = window.host.FindControl(name);
    EXPECT_NE(control, nullptr) << name;
    return control ? control->GetPos() : Rect{};
  }
};

// 100 / 3 gives 33 each, and the last child takes the 1 left over, ending at 100.
TEST_F(Placed, StretchablesShareAndTheLastTakesTheRemainder) {
  Open(L"<VerticalLayout><Control name=\"a\"/><Control name=\"b\"/><Control name=\"c\"/></VerticalLayout>");
  EXPECT_EQ(Pos(L"a"), (Rect{0, 0, 100, 33}));
  EXPECT_EQ(Pos(L"b"), (Rect{0, 33, 100, 66}));
  EXPECT_EQ(Pos(L"c"), (Rect{0, 66, 100, 100}));
}

// The fixed widths 70 + 50 = 120 exceed 100, so the stretchable children get 0 and b runs past the
// edge to 120 without being clipped.
TEST_F(Placed, FixedChildrenThatOverflowLeaveNothingToStretch) {
  Open(L"<HorizontalLayout><Control name=\"a\" width=\"70\"/><Control name=\"s\"/>"
       L"<Control name=\"b\" width=\"50\"/><Control name=\"t\"/></HorizontalLayout>");
  EXPECT_EQ(Pos(L"a"), (Rect{0, 0, 70, 100}));
  EXPECT_EQ(Pos(L"s").Width(), 0);
  EXPECT_EQ(Pos(L"b"), (Rect{70, 0, 120, 100}));
  EXPECT_EQ(Pos(L"t").Width(), 0);
}

// The hidden child takes neither its 30 nor a share of child padding, so only two gaps of 5 are
// counted.
TEST_F(Placed, PaddingAndChildPaddingCountAsFixedAndHiddenChildrenTakeNothing) {
  Open(L"<HorizontalLayout childpadding=\"5\"><Control name=\"a\" width=\"20\"/>"
       L"<Control name=\"hidden\" width=\"30\" visible=\"false\"/>"
       L"<Control name=\"b\" width=\"20\" padding=\"10,0,0,0\"/><Control name=\"s\"/></HorizontalLayout>");
  EXPECT_EQ(Pos(L"a"), (Rect{0, 0, 20, 100}));
  EXPECT_EQ(Pos(L"b"), (Rect{35, 0, 55, 100}));  // 20 + 5 child padding + 10 padding
  EXPECT_EQ(Pos(L"s"), (Rect{60, 0, 100, 100}));  // 100 - 20 - 10 - 20 - 2 x 5
}

// The gap gets 600 - (10 + 200 + 10 + 72 + 14) = 294.
TEST_F(Placed, TheMainWindowTitleRow) {
  // The root fills the client area whatever it asks for.
  Open(L"<VerticalLayout width=\"10\" height=\"10\"><HorizontalLayout name=\"title\" height=\"40\">"
       L"<Control width=\"10\"/><TabLayout name=\"tabs\" width=\"200\"><Control/></TabLayout>"
       L"<Control name=\"gap\"/><Control width=\"10\"/><VerticalLayout name=\"buttons\" width=\"72\"/>"
       L"<Control width=\"14\"/></HorizontalLayout></VerticalLayout>",
       {600, 400});
  EXPECT_EQ(Pos(L"title"), (Rect{0, 0, 600, 40}));
  EXPECT_EQ(Pos(L"tabs"), (Rect{10, 0, 210, 40}));
  EXPECT_EQ(Pos(L"gap"), (Rect{210, 0, 504, 40}));  // 294 wide
  EXPECT_EQ(Pos(L"buttons"), (Rect{514, 0, 586, 40}));
}

// a is centred, (100 - 40) / 2 = 30; b sits at the row's bottom (30) less its bottom padding 2, so
// it spans 20 to 28; c is right-aligned inside the right inset of 5: 95 - 30 = 65.
TEST_F(Placed, AcrossTheStackFixedSizesAreAligned) {
  Open(L"<VerticalLayout childalign=\"center\"><Control name=\"a\" width=\"40\" height=\"10\"/>"
       L"<HorizontalLayout name=\"row\" height=\"20\" childvalign=\"bottom\">"
       L"<Control name=\"b\" width=\"10\" height=\"8\" padding=\"0,0,0,2\"/></HorizontalLayout>"
       L"<VerticalLayout childalign=\"right\" inset=\"0,0,5,0\" height=\"10\"><Control name=\"c\" width=\"30\"/>"
       L"</VerticalLayout></VerticalLayout>");
  EXPECT_EQ(Pos(L"a"), (Rect{30, 0, 70, 10}));
  EXPECT_EQ(Pos(L"row"), (Rect{0, 10, 100, 30}));
  EXPECT_EQ(Pos(L"b"), (Rect{0, 20, 10, 28}));
  EXPECT_EQ(Pos(L"c"), (Rect{65, 30, 95, 40}));
}

// A label with no fixed height takes its font's character height plus 8, and the stretchable
// control takes the rest.
TEST_F(Placed, ALabelWithoutAFixedHeightIsNotStretchable) {
  Open(L"<VerticalLayout><Label name=\"l\" text=\"安装\"/><Control name=\"s\"/></VerticalLayout>");
  const IFontUI* font = SelectFont(window.host.Resources().fonts, -1);
  ASSERT_NE(font, nullptr);
  const int height = font->CharacterHeight() + 8;
  EXPECT_EQ(Pos(L"l"), (Rect{0, 0, 100, height}));
  EXPECT_EQ(Pos(L"s"), (Rect{0, height, 100, 100}));
}

// The first page is shown at the start. Choosing the current page again still succeeds, and
// indexes 4 and -1 are refused.
TEST_F(Placed, TabLayoutsShowOnePage) {
  Open(L"<TabLayout name=\"tabs\"><Control name=\"p0\"/><Control name=\"p1\"/><Control name=\"p2\"/>"
       L"<Control name=\"p3\"/></TabLayout>");
  auto* tabs = static_cast<CTabLayoutUI*>(window.host.FindControl(L"tabs"));
  ASSERT_NE(tabs, nullptr);
  const auto visible = [&] {
    std::wstring out;
    for (int i = 0; i < tabs->GetCount(); ++i) out += tabs->GetItemAt(i)->IsVisible() ? L'1' : L'0';
    return out;
  };
  EXPECT_EQ(visible(), L"1000");
  EXPECT_EQ(Pos(L"p0"), (Rect{0, 0, 100, 100}));
  window.seen.clear();
  EXPECT_TRUE(tabs->SelectItem(2));
  EXPECT_EQ(visible(), L"0010");
  EXPECT_TRUE(tabs->SelectItem(2));  // already selected: no notification
  EXPECT_FALSE(tabs->SelectItem(4));
  EXPECT_FALSE(tabs->SelectItem(-1));
  // Only one tabselect notification for tabs was recorded, carrying the new index 2 in wParam and
  // 0 in lParam.
  ASSERT_EQ(window.Types({L"setfocus", L"killfocus"}), (std::vector<std::wstring>{L"tabselect:tabs"}));
  EXPECT_EQ(window.seen.back().wParam, 2u);
  EXPECT_EQ(window.seen.back().lParam, 0);
  window.Pump();
  EXPECT_EQ(Pos(L"p2"), (Rect{0, 0, 100, 100}));

  // Removing the page shown shows the first; removing one before it moves the index.
  ASSERT_TRUE(tabs->RemoveAt(0));
  EXPECT_EQ(tabs->GetCurSel(), 1);
  ASSERT_TRUE(tabs->RemoveAt(1));
  EXPECT_EQ(tabs->GetCurSel(), 0);
  EXPECT_EQ(visible(), L"10");
}

// selectedid picks the shown page while the markup is built, instead of the default first page.
TEST_F(Placed, SelectedIdChoosesThePageWhileBuilding) {
  Open(L"<TabLayout name=\"tabs\" selectedid=\"1\"><Control name=\"p0\"/><Control name=\"p1\"/></TabLayout>");
  EXPECT_TRUE(window.Types({L"windowinit"}).empty());  // chosen in the markup: nobody is told
  auto* tabs = static_cast<CTabLayoutUI*>(window.host.FindControl(L"tabs"));
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->GetCurSel(), 1);
  EXPECT_FALSE(window.host.FindControl(L"p0")->IsVisible());
  EXPECT_TRUE(window.host.FindControl(L"p1")->IsVisible());
}

// Added while the layout is hidden, the first child still becomes page 0, and showing the layout
// shows only that page.
TEST(TabLayout, FilledWhileHiddenStillChoosesAPage) {
  CTabLayoutUI tabs;
  tabs.SetVisible(false);
  auto* first = new CControlUI;
  auto* second = new CControlUI;
  ASSERT_TRUE(tabs.Add(first));
  ASSERT_TRUE(tabs.Add(second));
  EXPECT_EQ(tabs.GetCurSel(), 0);
  tabs.SetVisible(true);
  EXPECT_TRUE(first->IsVisible());
  EXPECT_FALSE(second->IsVisible());
  // Added before the page shown: the page stays shown, its index moves.
  ASSERT_TRUE(tabs.AddAt(new CControlUI, 0));
  EXPECT_EQ(tabs.GetCurSel(), 1);
  EXPECT_TRUE(first->IsVisible());
}

}  // namespace
