// The builder: declarations and window attributes to the host, one control
// per element, children added before the container's own attributes,
// attributes in document order, unknown elements skipped with their subtree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/host_window.h"
#include "ui/container.h"
#include "ui/controls/button.h"
#include "ui/layout_builder.h"
#include "ui/value_syntax.h"
#include "ui/window_attributes.h"

namespace {

using namespace SkinUI;
using TestSupport::HostWindow;

// A container that notes how many children it had when each of its own
// attributes arrived.
class CountingContainer : public CContainerUI {
 public:
  // Each attribute first records how many children the container holds at that moment. It is then
  // passed on, so inset and childpadding still take effect.
  void SetAttribute(const std::wstring& name, const std::wstring& value) override {
    countsAtAttributes.push_back(GetCount());
    CContainerUI::SetAttribute(name, value);
  }
  std::vector<int> countsAtAttributes;
};

// Receives only the element names the builder does not handle itself. "Counting" and "Mine" get
// controls, and anything else gets nullptr, which makes the builder skip that element with its
// whole subtree. Every name asked is recorded.
class Callback : public IDialogBuilderCallback {
 public:
  CControlUI* CreateControl(const std::wstring& element) override {
    asked.push_back(element);
    if (element == L"Counting") return new CountingContainer;
    if (element == L"Mine") return new CControlUI;
    return nullptr;
  }
  std::vector<std::wstring> asked;
};

TEST(LayoutBuilder, BuildsTheTreeWithChildrenBeforeTheContainersAttributes) {
  CHeadlessWindowSystem system;
  HostWindow window(system);
  Callback callback;
  // The Default entry gives every Control a background colour and a height of 5 before its own
  // attributes apply. The commented-out Control and the Unknown subtree must not become controls.
  // CONTROL in capitals is still built as a Control, since b is found below.
  CControlUI* root = window.Build(
      L"<?xml version=\"1.0\" encoding=\"utf-8\"?>"
      L"<Window size=\"320,240\" caption=\"0,0,0,30\" showshadow=\"true\">"
      L"<Default name=\"control\" value=\"bkcolor=&quot;#FF000001&quot; height=&quot;5&quot;\" />"
      L"<Counting name=\"root\" inset=\"1,2,3,4\" childpadding=\"7\">"
      L"  <Control name=\"a\" height=\"20\" />"
      L"  <!-- <Control name=\"commented\" /> -->"
      L"  <Unknown name=\"lost\"><Control name=\"lostchild\" /></Unknown>"
      L"  <CONTROL name=\"b\" width=\"30\" pos=\"1,2,11,22\" bkcolor=\"#FF00FF00\" />"
      L"  <Mine name=\"c\" />"
      L"</Counting>"
      L"</Window>",
      &callback);
  ASSERT_NE(root, nullptr);
  auto* container = static_cast<CountingContainer*>(root);
  // The three children are a, b and c. The comment and the skipped Unknown element add none.
  EXPECT_EQ(container->GetCount(), 3);
  // All three root attributes saw the three children already added, so children were built before
  // the container's own attributes were set.
  EXPECT_EQ(container->countsAtAttributes, (std::vector<int>{3, 3, 3}));  // name, inset, childpadding
  EXPECT_EQ(container->GetInset(), (Rect{1, 2, 3, 4}));
  EXPECT_EQ(container->GetChildPadding(), 7);

  CControlUI* a = window.host.FindControl(L"a");
  CControlUI* b = window.host.FindControl(L"b");
  ASSERT_TRUE(a && b && window.host.FindControl(L"c"));
  EXPECT_EQ(window.host.FindControl(L"lost"), nullptr);
  EXPECT_EQ(window.host.FindControl(L"lostchild"), nullptr);
  EXPECT_EQ(window.host.FindControl(L"commented"), nullptr);
  // Window, Default, Control and CONTROL never reach the callback. Lostchild is not asked, because
  // the Unknown element's subtree is dropped without being visited.
  EXPECT_EQ(callback.asked, (std::vector<std::wstring>{L"Counting", L"Unknown", L"Mine"}));

  // The element's own attributes come after the default list, in order:
  // the later of "width" and "pos" decides the width.
  EXPECT_EQ(a->GetBkColor(), 0xFF000001u);
  // The default supplies the background colour, while a's own height of 20 replaces the default
  // height of 5.
  EXPECT_EQ(a->GetFixedHeight(), 20);
  EXPECT_EQ(b->GetBkColor(), 0xFF00FF00u);
  // pos 1,2,11,22 gives a width of 11 - 1 = 10, a height of 22 - 2 = 20 and a fixed position of
  // (1,2).
  EXPECT_EQ(b->GetFixedWidth(), 10);
  EXPECT_EQ(b->GetFixedHeight(), 20);
  EXPECT_EQ(b->GetFixedXY(), (Point{1, 2}));
  EXPECT_EQ(b->GetParent(), root);
  // The built control is attached to the window's host object, so FindControl can reach it.
  EXPECT_EQ(b->GetHost(), &window.host);

  // Window attributes: the window took its size at once, custom ones are kept.
  EXPECT_EQ(window.Native().WindowRect(), (Rect{100, 100, 420, 340}));
  // The caption text is parsed into a rectangle. showshadow is no attribute the window knows, so
  // it is stored as text under its name.
  EXPECT_EQ(window.host.Resources().window.caption, (Rect{0, 0, 0, 30}));
  EXPECT_EQ(window.host.Resources().window.Custom(L"showshadow"), L"true");
}

// Each side is held to kMaxWindowSide: 2147483647 and 99999999999 are cut to the limit, -5 gives a
// height of zero, and 8192,8191 pass unchanged. Every window is placed at 100,100.
TEST(LayoutBuilder, AWindowSizeIsHeldWithinTheLargestSide) {
  // Found by fuzzing: a height of 2^31 - 1 made the window's frame buffer
  // ask for terabytes, and its bottom edge overflowed.
  const struct {
    const wchar_t* size;
    Rect rect;
  } cases[] = {
      {L"200,2147483647", {100, 100, 300, 100 + kMaxWindowSide}},
      {L"99999999999,-5", {100, 100, 100 + kMaxWindowSide, 100}},
      {L"8192,8191", {100, 100, 100 + 8192, 100 + 8191}},
  };
  // Each case gets a fresh window system and window, so an earlier case's rectangle cannot carry
  // over.
  for (const auto& c : cases) {
    CHeadlessWindowSystem system;
    HostWindow window(system);
    ASSERT_NE(window.Build(L"<Window size=\"" + std::wstring(c.size) + L"\"><Control /></Window>"), nullptr);
    EXPECT_EQ(window.Native().WindowRect(), c.rect) << c.size;
  }
}

TEST(LayoutBuilder, GeometryAtTheEndsOfTheIntegerRangeIsLaidOutAndPainted) {
  // Found by fuzzing: a button's text padding of 2^31 - 1 overflowed when
  // its text rectangle was worked out for painting (caught by UBSan in the
  // sanitizer build); positions, paddings, insets and borders share the path.
  CHeadlessWindowSystem system;
  HostWindow window(system);
  // Every value sits at an end of the int range: the inset is INT_MIN on the left and INT_MAX on
  // the right, the padding and left border are INT_MAX, and a floating label spans the whole
  // range.
  ASSERT_NE(window.Build(L"<Window size=\"300,200\"><VerticalLayout inset=\"-2147483648,0,2147483647,0\">"
                         L"<Button name=\"b\" text=\"x\" textpadding=\"0,0,2147483647,-2147483648\" "
                         L"padding=\"2147483647,0,0,0\" bordersize=\"2147483647,1,1,1\" bordercolor=\"#FF000000\"/>"
                         L"<Label name=\"l\" text=\"y\" float=\"true\" pos=\"-2147483648,0,2147483647,10\"/>"
                         L"</VerticalLayout></Window>"),
            nullptr);
  // Pumping lays out and paints the tree. The click at the window's centre then drives hit testing
  // over the same geometry, and a second pump paints again.
  window.Pump();
  system.Click(window.Handle(), {150, 100});
  window.Pump();
  const auto* button = dynamic_cast<CButtonUI*>(window.host.FindControl(L"b"));
  ASSERT_NE(button, nullptr);
  // The text padding is kept, with its right and bottom held to plus and minus kMaxLayoutNumber.
  // Left and top stay zero.
  EXPECT_EQ(button->GetTextPadding(), (Rect{0, 0, kMaxLayoutNumber, -kMaxLayoutNumber}));
}

TEST(LayoutBuilder, RefusesWhatCannotBeBuilt) {
  CHeadlessWindowSystem system;
  HostWindow window(system);
  struct Case {
    const wchar_t* layout;
    const char* why;
  } cases[] = {
      {L"<Window><Control><Control/></Control></Window>", "a parent that holds no children"},
      {L"<Window><Container></Window>", "a parse error"},
      {L"<Window><Container a='1'/></Window>", "single quotes"},
      {L"no_such_layout.xml", "a missing file"},
  };
  // Each case gets its own builder. The first argument may be layout text or a file name, as the
  // last case shows, and every case must give nullptr.
  for (const Case& c : cases) {
    CLayoutBuilder builder;
    EXPECT_EQ(builder.Create(c.layout, L"", nullptr, &window.host), nullptr) << c.why;
  }
  CLayoutBuilder builder;
  // The builder keeps its markup after a failed Create, so the parser's last error can be read
  // through Markup().
  builder.Create(L"<Window><Container a='1'/></Window>");
  EXPECT_EQ(builder.Markup().GetLastErrorMessage(), L"Expected attribute value");
}

TEST(LayoutBuilder, AFailedBuildLeavesNothingBehind) {
  // Under the sanitizers a control left behind is a leak.
  CLayoutBuilder top;
  // The first Control builds, but the second holds a child it cannot take. The whole build
  // therefore gives nullptr, and Failed() reports it.
  EXPECT_EQ(top.Create(L"<Window><Control/><Control><Control/></Control></Window>"), nullptr);
  EXPECT_TRUE(top.Failed());

  CContainerUI parent;
  CLayoutBuilder into;
  // When building into an existing parent, the 'kept' control added before the failure must not
  // stay behind, which leaves the parent empty.
  EXPECT_EQ(into.Create(L"<Window><Control name=\"kept\"/><Control><Control/></Control></Window>", L"", nullptr,
                        nullptr, &parent),
            nullptr);
  EXPECT_EQ(parent.GetCount(), 0);

  // Included documents: copies the top level cannot hold are destroyed, and
  // a failing include fails the whole build.
  CLayoutBuilder copies;
  // The source attribute holds an escaped layout that entity decoding turns back into markup. With
  // a count of 3 the top level yields the first copy, named i, which the caller owns and deletes.
  CControlUI* first = copies.Create(
      L"<Window><Include source=\"&lt;Window&gt;&lt;Control name=&quot;i&quot;/&gt;&lt;/Window&gt;\" count=\"3\"/>"
      L"</Window>");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetName(), L"i");
  first->Delete();
  CLayoutBuilder three;
  // Inside a Container all three copies become children.
  CControlUI* box = three.Create(
      L"<Window><Container><Include source=\"&lt;Window&gt;&lt;Control/&gt;&lt;/Window&gt;\" count=\"3\"/>"
      L"</Container></Window>");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(static_cast<CContainerUI*>(box)->GetCount(), 3);
  box->Delete();
  CLayoutBuilder bad;
  // A Control holds no children, so the Include inside it fails, and with it the whole build.
  EXPECT_EQ(bad.Create(L"<Window><Container><Control><Include source=\"&lt;Window&gt;&lt;Control/&gt;&lt;/Window&gt;\"/>"
                       L"</Control></Container></Window>"),
            nullptr);
}

TEST(LayoutBuilder, OnlyTheFirstSixtyFourAttributesApply) {
  std::wstring layout = L"<Window><Control ";
  // The 64 filler attributes x0 to x63 come first, so name is the 65th attribute and is dropped.
  for (int i = 0; i < 64; ++i) layout += L"x" + std::to_wstring(i) + L"=\"v\" ";
  layout += L"name=\"late\" /></Window>";
  CLayoutBuilder builder;
  CControlUI* control = builder.Create(layout);
  ASSERT_NE(control, nullptr);
  // An attribute name the control does not know is kept as a custom attribute with its text.
  EXPECT_EQ(control->GetCustomAttribute(L"x63"), L"v");
  EXPECT_EQ(control->GetName(), L"");
  control->Delete();
}

TEST(LayoutBuilder, CoverAndSecondTopLevelControl) {
  CLayoutBuilder builder;
  CControlUI* root = builder.Create(
      L"<Window><Container name=\"box\"><Control name=\"over\" cover=\"true\" /><Control name=\"in\" /></Container>"
      L"<Control name=\"second\" /></Window>");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetName(), L"box");
  ASSERT_NE(root->GetCover(), nullptr);
  EXPECT_EQ(root->GetCover()->GetName(), L"over");
  // The cover="true" child becomes the container's cover and is not counted, which leaves "in" as
  // the only child. Create returns the first top-level control.
  EXPECT_EQ(static_cast<CContainerUI*>(root)->GetCount(), 1);
  root->Delete();
}

TEST(LayoutBuilder, ControlsParseTheirAttributes) {
  CLayoutBuilder builder;
  // The attributes mix forms: a leading space before a colour, one number for four sides, two
  // numbers for a size, entities, mixed case, percentages and an unregistered language token.
  CControlUI* c = builder.Create(
      L"<Window><Control padding=\"1,2,3,4\" bkcolor=\" #FF112233\" bkcolor2=\"#FF445566\" bordercolor=\"#FF010203\" "
      L"bordersize=\"2\" borderround=\"6,8\" minwidth=\"-3\" maxwidth=\"40\" tooltip=\"a&lt;n&gt;b\" "
      L"enabled=\"True\" visible=\"false\" mouse=\"false\" float=\"0.5,0,1,0.25\" shortcut=\"xy\" tag=\"12\" "
      L"userdata=\"ud\" text=\"%{7}\" hotborercolor=\"#FF000000\" /></Window>");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetPadding(), (Rect{1, 2, 3, 4}));
  EXPECT_EQ(c->GetBkColor(), 0xFF112233u);
  EXPECT_EQ(c->GetBkColor2(), 0xFF445566u);
  EXPECT_EQ(c->GetBorderColor(), 0xFF010203u);
  // A single bordersize value applies to all four sides.
  EXPECT_EQ(c->GetBorderSize(), (Rect{2, 2, 2, 2}));
  EXPECT_EQ(c->GetBorderRound(), (Size{6, 8}));
  EXPECT_EQ(c->GetMinWidth(), 0);  // negative: ignored
  EXPECT_EQ(c->GetMaxWidth(), 40);
  // The entities decode to <n>, which the control turns into a CR LF pair.
  EXPECT_EQ(c->GetToolTip(), L"a\r\nb");
  EXPECT_FALSE(c->IsEnabled());  // "True" is not "true" on controls
  EXPECT_FALSE(c->IsVisible());
  EXPECT_FALSE(c->IsMouseEnabled());
  EXPECT_TRUE(c->IsFloat());
  // Four numbers in float both set IsFloat and give the four percentages.
  EXPECT_EQ(c->GetFloatPercent(), (CControlUI::FloatPercent{0.5, 0, 1, 0.25}));
  // Only the first character of shortcut is used.
  EXPECT_EQ(c->GetShortcut(), L'x');
  EXPECT_EQ(c->GetTag(), 12);
  EXPECT_EQ(c->GetUserData(), L"ud");
  // The text is stored as written. The %{7} token is not replaced when the attribute is set.
  EXPECT_EQ(c->GetText(), L"%{7}");
  EXPECT_EQ(c->GetCustomAttribute(L"hotborercolor"), L"#FF000000");
  c->Delete();
}

}  // namespace
