// Skinned windows on the headless window system: the message window's
// answers through its modal loop, the frame's hit test, round corners and
// standard buttons, the drop shadow following its window, and a layout that
// cannot be built.
#include <gtest/gtest.h>

#include "support/modal_run.h"
#include "ui/controls/label.h"
#include "ui/headless_window.h"
#include "ui/message_box_wnd.h"

namespace {

using namespace SkinUI;

// A dialog like the skin's: a 30-high title row ending with "closebtn", a
// text label, and "okBtn" and "cancelBtn" in a row of their own.
const wchar_t kDialog[] =
    L"<Window size=\"360,180\" caption=\"0,0,0,30\" roundcorner=\"2,2\" showshadow=\"true\" shadowsize=\"6\" "
    L"shadowsharpness=\"10\" shadowdarkness=\"300\" shadowposition=\"1,1\" shadowcolor=\"#26003B76\">"
    L"<VerticalLayout bkcolor=\"#FFFFFFFF\">"
    L"<HorizontalLayout height=\"30\"><Label name=\"captionLbl\" text=\"CAPTION\"/><Control/>"
    L"<Button name=\"closebtn\" width=\"24\"/><Control width=\"12\"/></HorizontalLayout>"
    L"<Label name=\"textLbl\" text=\"TEXT\" multiline=\"true\"/>"
    L"<HorizontalLayout height=\"32\"><Control/><Button name=\"okBtn\" width=\"76\" text=\"是\"/>"
    L"<Control width=\"20\"/><Button name=\"cancelBtn\" width=\"76\" text=\"否\"/><Control width=\"20\"/>"
    L"</HorizontalLayout></VerticalLayout></Window>";

FrameSettings Inline(const wchar_t* layout) {
  FrameSettings settings;
  settings.resourceKind = SkinSource::File;
  settings.skinFile = layout;  // a layout given as its text
  settings.className = L"TestDialog";
  return settings;
}

struct Dialog : ::testing::Test {
  CHeadlessWindowSystem system;

  // Opens the dialog, lets it paint once, queues `input`, then runs it
  // modally and answers its result.
  int Run(const std::function<void(CMessageBoxWnd&)>& input) {
    CMessageBoxWnd box(system, Inline(kDialog));
    EXPECT_TRUE(box.Create(0, L"消息框", {0, 0, 400, 300}));
    box.CenterWindow();
    box.ShowWindow();
    Settle();
    input(box);
    const TestSupport::Watchdog watchdog(system);
    box.ShowModal();
    EXPECT_EQ(box.GetHWND(), 0u);  // closed
    return box.Result();
  }
  void Settle() { TestSupport::Settle(system); }
  static Point Centre(CMessageBoxWnd& box, const wchar_t* name) {
    const Rect r = box.Host().FindControl(name)->GetPos();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
};

TEST_F(Dialog, AnswersWhichButtonClosedIt) {
  const auto click = [this](const wchar_t* name) {
    return [this, name](CMessageBoxWnd& box) { system.Click(box.GetHWND(), Centre(box, name)); };
  };
  EXPECT_EQ(Run(click(L"okBtn")), 0);
  EXPECT_EQ(Run(click(L"cancelBtn")), 1);
  EXPECT_EQ(Run(click(L"closebtn")), 2);
  // Closed through the system's close command, without a click.
  EXPECT_EQ(Run([this](CMessageBoxWnd& box) { system.PostMessage(box.GetHWND(), Wm::kSysCommand, kScClose, 0); }),
            1);
  // Enter right away activates the first tab stop, the close button.
  EXPECT_EQ(Run([this](CMessageBoxWnd& box) {
              EXPECT_EQ(box.Host().GetFocus(), box.Host().FindControl(L"closebtn"));
              system.TypeKey(Vk::kReturn);
            }),
            2);
  // Escape closes nothing: the window is still there once it was handled.
  EXPECT_EQ(Run([this](CMessageBoxWnd& box) {
              system.TypeKey(Vk::kEscape);
              Settle();
              EXPECT_NE(box.GetHWND(), 0u);
              system.Click(box.GetHWND(), Centre(box, L"okBtn"));
            }),
            0);
}

TEST_F(Dialog, FrameHitTestRoundCornersAndShadow) {
  CMessageBoxWnd box(system, Inline(kDialog));
  ASSERT_TRUE(box.Create(0, L"消息框", {0, 0, 400, 300}));
  box.CenterWindow();
  box.ShowWindow();
  Settle();
  CHeadlessWindow* window = system.Find(box.GetHWND());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->WindowRect(), (Rect{780, 430, 1140, 610}));  // 360 x 180 in the middle of 1920 x 1040
  EXPECT_EQ(static_cast<CLabelUI*>(box.TextLabel())->GetText(), L"TEXT");  // no text given: the placeholder

  // The caption band drags, except over buttons.
  EXPECT_EQ(box.HitTest(Centre(box, L"captionLbl")), kHitCaption);
  EXPECT_EQ(box.HitTest(Centre(box, L"closebtn")), kHitClient);
  EXPECT_EQ(box.HitTest({100, 100}), kHitClient);
  EXPECT_EQ(box.SendMessage(Wm::kNcHitTest, 0, PackPoint({790, 440})), kHitCaption);

  // The shape: a rounded rectangle one pixel past the window.
  EXPECT_TRUE(window->HasRegion());
  EXPECT_TRUE(window->RegionContains({180, 90}));
  EXPECT_FALSE(window->RegionContains({361, 90}));

  // The shadow: the layout's settings (darkness 300 is refused), placed at
  // (1 - 6, 1 - 6) from the window, following it and gone while minimised.
  ASSERT_TRUE(box.HasShadow());
  const ShadowSettings& shadow = box.Shadow().Settings();
  EXPECT_EQ(shadow.size, 6);
  EXPECT_EQ(shadow.sharpness, 10);
  EXPECT_EQ(shadow.darkness, 150);
  EXPECT_EQ(shadow.color, 0x26003B76u);
  ASSERT_EQ(window->LayeredWindows().size(), 1u);
  CHeadlessLayeredWindow* layered = window->LayeredWindows()[0];
  EXPECT_TRUE(layered->IsVisible());
  EXPECT_EQ(layered->TopLeft(), (Point{775, 425}));
  EXPECT_EQ(layered->Pixels().Width(), 372);
  window->SetWindowRect({100, 50, 460, 230}, false);
  EXPECT_EQ(layered->TopLeft(), (Point{95, 45}));
  box.SendMessage(Wm::kSysCommand, kScMinimize, 0);
  EXPECT_FALSE(layered->IsVisible());
  box.SendMessage(Wm::kSysCommand, kScRestore, 0);
  EXPECT_TRUE(layered->IsVisible());
}

TEST_F(Dialog, TheOwnerIsDisabledWhileTheDialogRuns) {
  CMessageBoxWnd owner(system, Inline(kDialog));
  ASSERT_TRUE(owner.Create(0, L"owner", {0, 0, 400, 300}));
  owner.ShowWindow();
  CMessageBoxWnd box(system, Inline(kDialog));
  ASSERT_TRUE(box.Create(owner.GetHWND(), L"消息框", {0, 0, 400, 300}));
  box.CenterWindow();  // over its owner
  const Rect o = owner.GetNative()->WindowRect(), b = box.GetNative()->WindowRect();
  EXPECT_EQ(b.left, (o.left + o.right) / 2 - b.Width() / 2);
  EXPECT_EQ(b.top, (o.top + o.bottom) / 2 - b.Height() / 2);
  box.ShowWindow();
  Settle();
  bool ownerEnabledDuring = true;
  box.Host().SetTimer(box.Host().FindControl(L"textLbl"), 1, 10);
  box.Host().FindControl(L"textLbl")->OnEvent.Add([&](TEvent& event) {
    if (event.type == kEventTimer) {
      ownerEnabledDuring = owner.GetNative()->IsEnabled();
      box.Close(1);
    }
    return true;
  });
  system.AdvanceClock(10);
  {
    const TestSupport::Watchdog watchdog(system);
    box.ShowModal();
  }
  EXPECT_FALSE(ownerEnabledDuring);
  EXPECT_TRUE(owner.GetNative()->IsEnabled());
  EXPECT_EQ(box.Result(), 1);  // closed without a click
}

class Refused : public CSkinFrame {
 public:
  using CSkinFrame::CSkinFrame;
  void OnLayoutFailure() override { ++failures; }
  int failures = 0;
};

TEST(SkinWindow, ALayoutThatCannotBeBuiltRefusesTheWindow) {
  CHeadlessWindowSystem system;
  Refused window(system, Inline(L"<Window><Control><Control/></Control></Window>"));
  EXPECT_FALSE(window.Create(0, L"x", {0, 0, 100, 100}));
  EXPECT_EQ(window.failures, 1);
  EXPECT_EQ(window.GetHWND(), 0u);
}

}  // namespace
