// The installer's six layouts, built from the embedded skin into headless
// windows as the program asks for them: window settings, fonts, the
// controls the program addresses with their places after layout, the pages
// of the main window, the animation and the dialogs' two button looks. Each
// window's frame is also saved as a PNG under the build tree
// (screenshots/headless/) for review; nothing reads those files back.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/host_window.h"
#include "ui/controls/label.h"
#include "ui/controls/option.h"
#include "ui/controls/progress.h"
#include "ui/controls/sequence_label.h"
#include "ui/render/font_table.h"
#include "ui/skin_open.h"
#include "ui/skin_resource.h"
#include "ui/skin_state.h"
#include "ui/tab_layout.h"
#include "ui/window_messages.h"
#include "utils/module_path.h"
#include "utils/text_compare.h"
#include "utils/text_convert.h"
#include "utils/work_folder.h"

namespace {

using namespace SkinUI;
using TestSupport::HostWindow;

// What the installer's windows create through their builder callback.
class SequenceControls : public IDialogBuilderCallback {
 public:
  // Each of the two sequence element names, compared ignoring case, gets a new control of its
  // class; any other element gets nullptr.
  CControlUI* CreateControl(const std::wstring& element) override {
    if (Utils::EqualIgnoringCase(element, L"SequenceLabel")) return new CSequenceLabelUI;
    if (Utils::EqualIgnoringCase(element, L"SequenceButton")) return new CSequenceButtonUI;
    return nullptr;
  }
};

// Wide text is turned into UTF-8 so that the Chinese names and texts can go into SCOPED_TRACE and
// failure messages, which take narrow strings.
std::string U8(const std::wstring& text) { return Utils::WideToNarrow(text, Utils::kUtf8CodePage); }

// Rectangles are compared as "left,top,right,bottom" strings so a failure prints both places
// readably. For example, {10, 0, 210, 45} becomes "10,0,210,45", and a control that was never
// placed is checked against an empty Rect{}.
std::string Str(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// One font the layout defines: its id, the expected height, and underline, which most fonts leave
// at false.
struct FontCase {
  int id, size;
  bool underline = false;
};

// One named control: its class name, its place after layout and, when text is set, its exact text.
struct ControlCase {
  const wchar_t* name;
  const wchar_t* cls;
  Rect pos;
  const wchar_t* text = nullptr;  // null: not looked at
};

// Everything one layout is checked against. The shadow darkness and colour stay strings because
// they are compared with the window's custom attributes as written in the skin.
struct LayoutCase {
  const wchar_t* requested;  // as the program asks for it
  Size size;
  int captionBottom;
  Size corner;
  const wchar_t* darkness;
  const wchar_t* shadowColor;
  std::vector<FontCase> fonts;  // the first is the default
  const wchar_t* firstTabStop;
  std::vector<ControlCase> controls;
  std::vector<const wchar_t*> texts;  // of controls without a name
};

// The shadow colour shared by five of the six layouts; InstalledPathTipWnd.xml uses its own.
const wchar_t kDialogShadow[] = L"#26003B76";

// A fresh vector on each call, in the order the tests open the layouts.
std::vector<LayoutCase> Layouts() {
  return {
      {L"MainWnd.xml", {600, 400}, 35, {1, 0}, L"20", kDialogShadow,
       {{0, 14}, {1, 18}, {2, 14}, {3, 12}, {4, 24}, {5, 32}, {6, 16}},
       L"minbtn",
       {{L"winCtn", L"VerticalLayout", {0, 0, 600, 400}},
        {L"titleTabLt", L"TabLayout", {10, 0, 210, 45}},
        {L"titleGrpCtn", L"HorizontalLayout", {514, 12, 586, 36}},
        {L"minbtn", L"Button", {514, 12, 538, 36}},
        {L"closebtn", L"Button", {562, 12, 586, 36}},
        {L"mainTabLt", L"TabLayout", {1, 45, 599, 400}},
        {L"defaultInstallBtn", L"Button", {200, 213, 400, 259}, L"立即安装"},
        // Asks for 20 high, gets the row's 18.
        {L"customeBtn", L"Button", {489, 361, 589, 379}, L"自定义安装"},
        // Hidden, so never placed.
        {L"tipLbl", L"Label", {}},
        {L"treatyCb", L"CheckBox", {}, L"已同意"},
        {L"treatyBtn", L"CheckBox", {}, L"《用户许可协议》"},
        // On pages not shown yet: placed when their page is selected.
        {L"backBtn", L"Button", {}},
        {L"installDirEdit", L"Edit", {}},
        {L"chDirBtn", L"Button", {}, L"浏览"},
        {L"createDSCb", L"CheckBox", {}, L"创建桌面快捷方式"},
        {L"createQSCb", L"CheckBox", {}, L"添加到快速启动栏"},
        {L"customeInstallBtn", L"Button", {}, L"立即安装"},
        {L"progressAnLb", L"SequenceLabel", {}},
        {L"progressLb", L"Label", {}, L"正在安装中:0%，请稍候..."},
        {L"installPrg", L"Progress", {}},
        {L"openProduceBtn", L"Button", {}, L"立即体验"}},
       {L"安装路径：", L"其他选项：", L"安装完成"}},
      {L"InstalledPathTipWnd.xml", {400, 180}, 30, {1, 0}, L"10", L"#FFEDF0F4",
       {{0, 16}, {1, 16}},
       L"closebtn",
       {{L"closebtn", L"Button", {364, 3, 388, 27}},
        {L"cancelBtn", L"Button", {131, 128, 231, 160}, L"打开软件"},
        {L"okBtn", L"Button", {246, 128, 356, 160}, L"安装最新版本"}},
       {L"温馨提示", L"检测到计算机中已存在此软件，是否为您更新为最新版本？"}},
      {L"NetworkTipWnd.xml", {360, 180}, 30, {2, 2}, L"20", kDialogShadow,
       {{0, 14}, {1, 14}},
       L"closebtn",
       // The gap written with "width" stretches: the buttons' row sits 30
       // below the message and 20 above the bottom, 30 high.
       {{L"closebtn", L"Button", {324, 3, 348, 27}},
        {L"cancelBtn", L"Button", {182, 130, 258, 160}, L"稍后再试"},
        {L"okBtn", L"Button", {268, 130, 344, 160}, L"重新安装"}},
       {L"温馨提示", L"当前网络环境较差，请在网络通畅时进行重试"}},
      {L"ExitTipWnd.xml", {360, 180}, 30, {2, 2}, L"20", kDialogShadow,
       {{0, 14}, {1, 16}, {2, 14}, {3, 14, true}, {4, 12}, {5, 30}},
       L"closebtn",
       {{L"VerticalLayoutUI1", L"VerticalLayout", {0, 0, 360, 180}},
        {L"closebtn", L"Button", {324, 8, 348, 32}},
        {L"abcc", L"Label", {95, 70, 255, 110}, L"您确定要退出安装吗？"},
        {L"okBtn", L"Button", {167, 130, 243, 162}, L"是"},
        {L"cancelBtn", L"Button", {263, 130, 339, 162}, L"否"}},
       {L"温馨提示"}},
      {L"MessageBox1Wnd.xml", {360, 180}, 30, {2, 2}, L"20", kDialogShadow,
       {{0, 14}, {1, 16}},
       L"closebtn",
       {{L"captionLbl", L"Label", {10, 0, 169, 30}, L"CAPTION"},
        {L"closebtn", L"Button", {328, 3, 352, 27}},
        {L"textLbl", L"Label", {1, 30, 359, 180}, L"TEXT"}},
       {}},
      {L"MessageBox2Wnd.xml", {360, 180}, 30, {2, 2}, L"20", kDialogShadow,
       {{0, 14}, {1, 14}},
       L"closebtn",
       {{L"captionLbl", L"Label", {0, 0, 324, 30}, L"CAPTION"},
        {L"closebtn", L"Button", {324, 3, 348, 27}},
        {L"textLbl", L"Label", {1, 31, 359, 179}, L"TEXT"}},
       {}},
  };
}

// Opens the embedded skin before each test and builds one layout at a time into its own headless
// window.
class SkinLayouts : public ::testing::Test {
 protected:
  // The module is set before the skin is opened. A failing ASSERT here stops the test before any
  // layout is built.
  void SetUp() override {
    SetSkinModule(nullptr);
    ASSERT_TRUE(OpenSkinForWindow(L"", kSkinResourceId));
  }
  // The window goes before the archive is released, so no built control outlives the skin it came
  // from. The folder path is then cleared for the next test.
  void TearDown() override {
    window_.reset();
    ReleaseSkinArchive();
    SetSkinFolderPath(L"");
  }

  // Builds the layout into a fresh window and paints it once.
  CControlUI* Open(const std::wstring& layout) {
    // The old window is destroyed first, so only one HostWindow exists at a time.
    window_.reset();
    // The 10x10 start is replaced by the layout's own size; the settings test checks the window
    // rect against it.
    window_ = std::make_unique<HostWindow>(system_, Rect{0, 0, 10, 10});
    // This is null when the layout cannot be built, as with "MainWnd.json" below.
    CControlUI* root = window_->Build(layout, &callback_);
    // The pump lets the first paint happen; focus on the first tab stop and the animation timer
    // are checked only after it.
    window_->Pump();
    return root;
  }
  template <class T = CControlUI>
  T* Named(const wchar_t* name) {
    // This cast is unchecked: callers must ask for the control's real class. It gives null when no
    // control has that name.
    return static_cast<T*>(window_->host.FindControl(name));
  }
  uint32_t PixelAt(Point p) {
    // Pending paints after mouse moves or presses are pumped first, so the frame shows the current
    // look.
    window_->Pump();
    return window_->Headless()->Frame().At(p.x, p.y);
  }
  std::set<std::wstring> Texts() {
    // A set is used, so texts shared by several controls collapse into one entry; the callback
    // always returns nullptr, so kFindAll walks every control.
    std::set<std::wstring> texts;
    window_->host.GetRoot()->FindControl(
        [&](CControlUI* control, void*) -> CControlUI* {
          texts.insert(control->GetText());
          return nullptr;
        },
        nullptr, kFindAll);
    return texts;
  }
  // screenshots/headless/<name>.png beside the test program.
  void SaveFrame(const std::wstring& name) {
    // The folder sits next to the test program's own file, so each build tree keeps its own
    // screenshots.
    const wchar_t sep = Utils::kPathSeparator;
    const std::wstring folder =
        Utils::FolderPart(Utils::ModuleFilePath()) + sep + L"screenshots" + sep + L"headless";
    // CreateFolderTree must report 1; otherwise the frame is not saved and the test fails.
    ASSERT_EQ(Utils::CreateFolderTree(folder), 1);
    EXPECT_TRUE(window_->Headless()->SaveFramePng(folder + sep + name + L".png"));
  }

  // Declared first, so it is destroyed after window_, as members go in reverse order.
  CHeadlessWindowSystem system_;
  SequenceControls callback_;
  std::unique_ptr<HostWindow> window_;
};

TEST_F(SkinLayouts, EachWindowHasItsSettingsFontsAndPlacedControls) {
  for (const LayoutCase& c : Layouts()) {
    SCOPED_TRACE(U8(c.requested));
    CControlUI* root = Open(c.requested);
    ASSERT_NE(root, nullptr);

    // These are the attributes parsed from the layout's Window element, separate from the size the
    // headless window actually got.
    const WindowAttributes& w = window_->host.Resources().window;
    EXPECT_EQ(w.initialSize.cx, c.size.cx);
    EXPECT_EQ(w.initialSize.cy, c.size.cy);
    const Rect window = window_->Headless()->WindowRect();
    EXPECT_EQ(window.Width(), c.size.cx);
    EXPECT_EQ(window.Height(), c.size.cy);
    EXPECT_EQ(Str(root->GetPos()), Str({0, 0, c.size.cx, c.size.cy}));
    // Only the caption's bottom is set; left, top and right stay 0.
    EXPECT_EQ(Str(w.caption), Str({0, 0, 0, c.captionBottom}));
    EXPECT_EQ(Str(w.sizeBox), Str({}));  // not resizable
    EXPECT_EQ(w.roundCorner.cx, c.corner.cx);
    EXPECT_EQ(w.roundCorner.cy, c.corner.cy);
    // The shadow settings are kept as custom attributes and compared as the skin writes them, for
    // example "1,1" for the position.
    EXPECT_EQ(w.Custom(L"showshadow"), L"true");
    EXPECT_EQ(w.Custom(L"shadowsize"), L"6");
    EXPECT_EQ(w.Custom(L"shadowsharpness"), L"10");
    EXPECT_EQ(w.Custom(L"shadowdarkness"), c.darkness);
    EXPECT_EQ(w.Custom(L"shadowposition"), L"1,1");
    EXPECT_EQ(w.Custom(L"shadowcolor"), c.shadowColor);

    const FontTable& fonts = window_->host.Resources().fonts;
    ASSERT_NE(fonts.Default(), nullptr);
    // The first FontCase is the default, so its height must match the table's default font.
    EXPECT_EQ(fonts.Default()->Wanted().height, c.fonts.front().size);
    for (const FontCase& f : c.fonts) {
      SCOPED_TRACE("font " + std::to_string(f.id));
      const IFontUI* font = fonts.Find(f.id);
      ASSERT_NE(font, nullptr);
      EXPECT_EQ(font->Wanted().face, L"微软雅黑");
      EXPECT_EQ(font->Wanted().height, f.size);
      EXPECT_EQ(font->Wanted().underline, f.underline);
      EXPECT_FALSE(font->Wanted().bold);
    }
    // Ids run from 0 to count - 1, so the next id must be missing. For MainWnd.xml, with seven
    // fonts, Find(7) gives null.
    EXPECT_EQ(fonts.Find(int(c.fonts.size())), nullptr);

    for (const ControlCase& expected : c.controls) {
      SCOPED_TRACE(U8(expected.name));
      CControlUI* control = Named(expected.name);
      ASSERT_NE(control, nullptr);
      EXPECT_EQ(control->GetClass(), expected.cls);
      EXPECT_EQ(Str(control->GetPos()), Str(expected.pos));
      if (expected.text) {
        EXPECT_EQ(control->GetText(), expected.text);
      }
    }
    const std::set<std::wstring> texts = Texts();
    // Unnamed controls are found only by their text, which must appear among all texts.
    for (const wchar_t* text : c.texts) EXPECT_EQ(texts.count(text), 1u) << U8(text);

    // After the first paint the first tab stop holds focus, so Enter clicks it.
    EXPECT_EQ(window_->host.GetFocus(), Named(c.firstTabStop));
    // Only the events caused by Enter are checked; focus changes are filtered out, leaving exactly
    // one click on the first tab stop.
    window_->seen.clear();
    system_.TypeKey(Vk::kReturn);
    window_->Pump();
    EXPECT_EQ(window_->Types({L"setfocus", L"killfocus"}),
              (std::vector<std::wstring>{std::wstring(L"click:") + c.firstTabStop}));

    // The extension is cut off at the first '.', so "MainWnd.xml" is saved as MainWnd.png.
    SaveFrame(Utils::FileNamePart(c.requested).substr(0, std::wstring(c.requested).find(L'.')));
  }
}

TEST_F(SkinLayouts, StoredNamesLoadAsWellAsTheRequestedOnes) {
  // These differ only in case from the requested names, and the archive lookup ignores case, so
  // each one builds.
  for (const wchar_t* stored : {L"mainWnd.xml", L"exitTipWnd.xml", L"MAINWND.XML"}) {
    SCOPED_TRACE(U8(stored));
    EXPECT_NE(Open(stored), nullptr);
  }
  // No entry has that name, so Open gives no root.
  EXPECT_EQ(Open(L"MainWnd.json"), nullptr);
}

TEST_F(SkinLayouts, MainWindowShowsOnlyTheFirstPageOfEachTabLayout) {
  ASSERT_NE(Open(L"MainWnd.xml"), nullptr);
  for (const wchar_t* name : {L"titleTabLt", L"mainTabLt"}) {
    SCOPED_TRACE(U8(name));
    auto* tabs = Named<CTabLayoutUI>(name);
    // Selection 0 must match visibility: only page 0 is visible, and every other page is hidden.
    EXPECT_EQ(tabs->GetCurSel(), 0);
    for (int page = 0; page < tabs->GetCount(); ++page)
      EXPECT_EQ(tabs->GetItemAt(page)->IsVisible(), page == 0) << page;
  }
  EXPECT_EQ(Named<CTabLayoutUI>(L"titleTabLt")->GetCount(), 3);  // the commented-out label makes nothing
  EXPECT_EQ(Named<CTabLayoutUI>(L"mainTabLt")->GetCount(), 4);
  EXPECT_TRUE(Named(L"defaultInstallBtn")->IsVisible());
  EXPECT_TRUE(Named(L"customeBtn")->IsVisible());
  for (const wchar_t* hidden : {L"backBtn", L"tipLbl", L"treatyCb", L"treatyBtn", L"installDirEdit",
                                L"customeInstallBtn", L"progressAnLb", L"installPrg", L"openProduceBtn"})
    EXPECT_FALSE(Named(hidden)->IsVisible()) << U8(hidden);
}

TEST_F(SkinLayouts, MainWindowPagesPlaceTheirControlsWhenSelected) {
  ASSERT_NE(Open(L"MainWnd.xml"), nullptr);
  struct Placed {
    const wchar_t* tabs;
    int page;
    const wchar_t* name;
    Rect pos;
  };
  const Placed cases[] = {
      {L"titleTabLt", 1, L"backBtn", {10, 11, 74, 41}},
      {L"mainTabLt", 1, L"installDirEdit", {129, 177, 469, 213}},
      {L"mainTabLt", 1, L"chDirBtn", {479, 177, 560, 213}},
      {L"mainTabLt", 1, L"createDSCb", {125, 233, 263, 251}},
      {L"mainTabLt", 1, L"createQSCb", {283, 233, 421, 251}},
      {L"mainTabLt", 1, L"customeInstallBtn", {200, 300, 400, 346}},
      {L"mainTabLt", 2, L"progressAnLb", {220, 78, 380, 238}},
      {L"mainTabLt", 2, L"progressLb", {120, 300, 480, 324}},
      {L"mainTabLt", 2, L"installPrg", {40, 344, 560, 352}},
      {L"mainTabLt", 3, L"openProduceBtn", {200, 294, 400, 340}},
  };
  for (const Placed& c : cases) {
    SCOPED_TRACE(U8(c.name));
    // Selecting a page and pumping lets layout place its controls; before that they keep the empty
    // rect checked in the first test.
    ASSERT_TRUE(Named<CTabLayoutUI>(c.tabs)->SelectItem(c.page));
    window_->Pump();
    EXPECT_TRUE(Named(c.name)->IsVisible());
    EXPECT_EQ(Str(Named(c.name)->GetPos()), Str(c.pos));
  }
  for (int page = 1; page <= 3; ++page) {
    ASSERT_TRUE(Named<CTabLayoutUI>(L"mainTabLt")->SelectItem(page));
    // 30 is the animation's span, so one advance sets its first frame before the page is saved.
    system_.AdvanceClock(30);  // the animation's first frame
    window_->Pump();
    SaveFrame(L"mainWnd-page" + std::to_wstring(page));
  }
}

TEST_F(SkinLayouts, MainWindowControlsCarryTheirStates) {
  ASSERT_NE(Open(L"MainWnd.xml"), nullptr);
  // Each of the four check boxes starts selected as the skin sets it, even those on hidden pages.
  for (const wchar_t* name : {L"treatyCb", L"treatyBtn", L"createDSCb", L"createQSCb"})
    EXPECT_TRUE(Named<CCheckBoxUI>(name)->IsSelected()) << U8(name);
  EXPECT_FALSE(Named(L"tipLbl")->IsSelfVisible());
  // The check box is hidden by its hidden parent group, not by itself.
  EXPECT_FALSE(Named(L"treatyCb")->GetParent()->IsSelfVisible());  // the hidden licence group
  EXPECT_EQ(Named<CLabelUI>(L"defaultInstallBtn")->GetFont(), 6);
  EXPECT_EQ(Named<CLabelUI>(L"progressLb")->GetFont(), 1);
  EXPECT_EQ(Named<CLabelUI>(L"treatyBtn")->GetFont(), 2);

  auto* progress = Named<CProgressUI>(L"installPrg");
  EXPECT_EQ(progress->GetMinValue(), 0);
  EXPECT_EQ(progress->GetMaxValue(), 100);
  EXPECT_EQ(progress->GetValue(), 0);
  EXPECT_TRUE(progress->IsHorizontal());

  // The animation starts with the window, hidden or not: one span later its
  // first frame is the background.
  auto* animation = Named<CSequenceLabelUI>(L"progressAnLb");
  // "%.3d" pads the frame number to three digits, so frames run from 000 to 024 for a count of 25.
  EXPECT_EQ(animation->GetPattern(), L"res\\mainWnd\\installBtnAnimate\\%.3d.png");
  EXPECT_EQ(animation->GetCount(), 25);
  EXPECT_EQ(animation->GetSpan(), 30);
  EXPECT_EQ(animation->GetBkImage(), L"");
  system_.AdvanceClock(30);
  window_->Pump();
  EXPECT_EQ(animation->GetBkImage(), L"res\\mainWnd\\installBtnAnimate\\000.png");
  // One tick is one span of 30 followed by a pump, which delivers exactly one timer message.
  const auto tick = [&] {
    system_.AdvanceClock(30);
    window_->Pump();
  };
  // Frame 000 is already shown, so 24 more ticks reach 024.
  for (int frame = 1; frame < 25; ++frame) tick();
  EXPECT_EQ(animation->GetBkImage(), L"res\\mainWnd\\installBtnAnimate\\024.png");
  tick();  // not round: from the last frame straight back to the first
  EXPECT_EQ(animation->GetBkImage(), L"res\\mainWnd\\installBtnAnimate\\000.png");
}

// The outline look keeps its border colour when hot ("hotborercolor" and
// "pushedbordercolor" are only kept); the filled look changes its background.
TEST_F(SkinLayouts, DialogButtonsShowTheOutlineAndFilledLooks) {
  // In each dialog, which button has the outline look and which the filled one; ExitTipWnd.xml
  // swaps them.
  struct Looks {
    const wchar_t* layout;
    const wchar_t* outline;
    const wchar_t* filled;
  };
  const Looks cases[] = {
      {L"InstalledPathTipWnd.xml", L"cancelBtn", L"okBtn"},
      {L"NetworkTipWnd.xml", L"cancelBtn", L"okBtn"},
      {L"ExitTipWnd.xml", L"okBtn", L"cancelBtn"},
  };
  // These are ARGB frame pixels, opaque, compared with At() on the headless frame.
  constexpr uint32_t kWhite = 0xFFFFFFFF, kAccent = 0xFF1890FF, kFilled = 0xFF1675FE, kHot = 0xFF5A9DFD,
                     kPushed = 0xFF1365DB;
  for (const Looks& c : cases) {
    SCOPED_TRACE(U8(c.layout));
    ASSERT_NE(Open(c.layout), nullptr);
    const Rect outline = Named(c.outline)->GetPos(), filled = Named(c.filled)->GetPos();
    // The edge point lies on the outline's left column at mid height, where the border is drawn.
    // The inside points lie 3 pixels in from the top-left corner, within the background.
    const Point outlineEdge{outline.left, (outline.top + outline.bottom) / 2};
    const Point outlineInside{outline.left + 3, outline.top + 3};
    const Point filledInside{filled.left + 3, filled.top + 3};
    EXPECT_EQ(PixelAt(outlineEdge), kAccent);
    EXPECT_EQ(PixelAt(outlineInside), kWhite);
    EXPECT_EQ(PixelAt(filledInside), kFilled);
    EXPECT_EQ(Named(c.outline)->GetBorderRound().cx, 1);
    EXPECT_EQ(Named(c.outline)->GetBorderRound().cy, 2);
    EXPECT_EQ(Named(c.filled)->GetBorderRound().cy, 2);
    EXPECT_EQ(Named(c.outline)->GetCustomAttribute(L"hotborercolor"), L"#FF5A9DFD");
    EXPECT_EQ(Named(c.outline)->GetCustomAttribute(L"pushedbordercolor"), L"#FF1365DB");

    // Hovering the outline button leaves both its border and its inside unchanged.
    system_.MoveMouse(window_->Handle(), outlineInside);
    EXPECT_EQ(PixelAt(outlineEdge), kAccent);
    EXPECT_EQ(PixelAt(outlineInside), kWhite);
    // The filled button changes its background when hovered, then again while pressed.
    system_.MoveMouse(window_->Handle(), filledInside);
    EXPECT_EQ(PixelAt(filledInside), kHot);
    system_.PressLeft(window_->Handle(), filledInside);
    EXPECT_EQ(PixelAt(filledInside), kPushed);
    // The point (1, 170) lies left of and below every button rect listed in these dialogs, so the
    // release lands on none of them.
    system_.ReleaseLeft(window_->Handle(), {1, 170});
    window_->Pump();
  }
}

}  // namespace
