// The skinned windows on the real Win32 API (under Wine on a private X
// display): a dialog opens, paints, drags by its caption band but not by its
// buttons, carries its shadow along, ignores Escape and answers the button
// that closed it; the edit field types through the system's EDIT control.
#include <windows.h>

#include <gtest/gtest.h>

#include "support/modal_run.h"
#include "support/window_capture.h"
#include "ui/headless_window.h"
#include "ui/message_box_wnd.h"
#include "ui/window_system.h"

namespace {

using namespace SkinUI;

const wchar_t kDialog[] =
    L"<Window size=\"360,180\" caption=\"0,0,0,30\" roundcorner=\"2,2\" showshadow=\"true\" shadowsize=\"6\" "
    L"shadowsharpness=\"10\" shadowdarkness=\"20\" shadowposition=\"1,1\" shadowcolor=\"#26003B76\">"
    L"<VerticalLayout bkcolor=\"#FFFFFFFF\">"
    L"<HorizontalLayout height=\"30\" bkcolor=\"#FFF5F5F5\"><Label name=\"captionLbl\" text=\"温馨提示\"/><Control/>"
    L"<Button name=\"closebtn\" width=\"24\" bkcolor=\"#FF808080\"/><Control width=\"12\"/></HorizontalLayout>"
    L"<Label name=\"textLbl\" text=\"TEXT\" align=\"center\"/>"
    L"<HorizontalLayout height=\"32\"><Control/><Button name=\"okBtn\" width=\"76\" text=\"是\" bkcolor=\"#FF1675FE\" "
    L"textcolor=\"#FFFFFFFF\"/><Control width=\"20\"/><Button name=\"cancelBtn\" width=\"76\" text=\"否\"/>"
    L"<Control width=\"20\"/></HorizontalLayout><Control height=\"10\"/></VerticalLayout></Window>";

FrameSettings Inline(const wchar_t* layout) {
  FrameSettings settings;
  settings.resourceKind = SkinSource::File;
  settings.skinFile = layout;
  settings.className = L"KelvraTestDialog";
  return settings;
}

Point Centre(CMessageBoxWnd& box, const wchar_t* name) {
  const Rect r = box.Host().FindControl(name)->GetPos();
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

HWND ShadowOf(HWND owner) {
  struct Search {
    HWND owner, found;
  } search{owner, nullptr};
  EnumWindows(
      [](HWND hwnd, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        wchar_t name[64] = {};
        GetClassNameW(hwnd, name, 64);
        if (GetWindow(hwnd, GW_OWNER) == s->owner && std::wstring(name) == L"SkinShadowWnd") {
          s->found = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void PostClick(HWND hwnd, Point p) {
  const LPARAM at = MAKELPARAM(p.x, p.y);
  PostMessageW(hwnd, WM_MOUSEMOVE, 0, at);
  PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
}

TEST(Win32Windows, ADialogOpensDragsShadowsAndAnswers) {
  IWindowSystemUI& system = PlatformWindowSystem();
  CMessageBoxWnd box(system, Inline(kDialog));
  ASSERT_TRUE(box.Create(0, L"消息框", {0, 0, 400, 300}));
  box.CenterWindow();
  box.ShowWindow();
  TestSupport::Settle(system);
  HWND hwnd = reinterpret_cast<HWND>(box.GetHWND());
  RECT r{};
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.right - r.left, 360);
  EXPECT_EQ(r.bottom - r.top, 180);

  // What was painted reached the screen (kept as a screenshot for people).
  const Surface shot = TestSupport::CaptureWindow(box.GetHWND());
  SaveSurfacePng(shot, TestSupport::ScreenshotFolder(L"wine") + L"\\test-dialog.png");
  EXPECT_EQ(shot.At(180, 100) & 0xFFFFFF, 0xFFFFFFu);  // the white client area
  const Point ok = Centre(box, L"okBtn");
  EXPECT_EQ(shot.At(ok.x - 30, ok.y) & 0xFFFFFF, 0x1675FEu);

  // The caption band drags, but not over the close button.
  const auto hit = [&](Point p) { return SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(r.left + p.x, r.top + p.y)); };
  EXPECT_EQ(hit(Centre(box, L"captionLbl")), HTCAPTION);
  EXPECT_EQ(hit(Centre(box, L"closebtn")), HTCLIENT);
  EXPECT_EQ(hit({180, 100}), HTCLIENT);

  // The shadow lies 5 beyond the window on the left and top, 7 on the right
  // and bottom, and follows the window.
  HWND shadow = ShadowOf(hwnd);
  ASSERT_NE(shadow, nullptr);
  RECT s{};
  GetWindowRect(shadow, &s);
  EXPECT_EQ(s.left, r.left - 5);
  EXPECT_EQ(s.bottom, r.bottom + 7);
  SetWindowPos(hwnd, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  TestSupport::Settle(system);
  GetWindowRect(shadow, &s);
  EXPECT_EQ(s.left, 35);
  EXPECT_EQ(s.top, 25);

  // Minimised, the window has no shadow until it is restored.
  ShowWindow(hwnd, SW_MINIMIZE);
  TestSupport::Settle(system);
  EXPECT_FALSE(IsWindowVisible(shadow));
  ShowWindow(hwnd, SW_RESTORE);
  TestSupport::Settle(system);
  EXPECT_TRUE(IsWindowVisible(shadow));

  // Escape closes nothing; the click on "okBtn" that follows answers 0.
  PostMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageW(hwnd, WM_KEYUP, VK_ESCAPE, 0);
  TestSupport::Settle(system);
  ASSERT_TRUE(IsWindow(hwnd));
  PostClick(hwnd, ok);
  {
    const TestSupport::Watchdog watchdog(system);
    box.ShowModal();
  }
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(box.Result(), 0);
  EXPECT_FALSE(IsWindow(shadow));
}

struct Seen : INotifyUI {
  void Notify(TNotification& n) override { types.push_back(n.type); }
  std::vector<std::wstring> types;
};

TEST(Win32Windows, TheEditFieldTypesThroughTheSystemsEditControl) {
  IWindowSystemUI& system = PlatformWindowSystem();
  CMessageBoxWnd box(system, Inline(L"<Window size=\"200,60\"><VerticalLayout bkcolor=\"#FFFFFFFF\">"
                                    L"<Edit name=\"e\" height=\"30\" text=\"C:\\\"/><Button name=\"okBtn\"/>"
                                    L"</VerticalLayout></Window>"));
  ASSERT_TRUE(box.Create(0, L"edit", {0, 0, 200, 60}));
  box.ShowWindow();
  TestSupport::Settle(system);
  Seen seen;
  box.Host().AddNotifier(&seen);
  HWND hwnd = reinterpret_cast<HWND>(box.GetHWND());
  HWND field = FindWindowExW(hwnd, nullptr, L"EDIT", nullptr);  // the first tab stop has focus: it is open
  ASSERT_NE(field, nullptr);
  wchar_t text[32] = {};
  GetWindowTextW(field, text, 32);
  EXPECT_STREQ(text, L"C:\\");
  SendMessageW(field, WM_CHAR, L'a', 0);
  SendMessageW(field, WM_KEYDOWN, VK_RETURN, 0);
  TestSupport::Settle(system);
  EXPECT_EQ(seen.types, (std::vector<std::wstring>{L"textchanged", L"return"}));
  EXPECT_EQ(box.Host().FindControl(L"e")->GetText(), L"C:\\a");

  // Focus elsewhere: the field closes (hidden, and destroyed only when the
  // edit opens again, outside the field's own focus loss).
  box.Host().SetFocus(box.Host().FindControl(L"okBtn"));
  TestSupport::Settle(system);
  EXPECT_TRUE(IsWindow(field));
  EXPECT_FALSE(IsWindowVisible(field));
  box.Host().SetFocus(box.Host().FindControl(L"e"));
  TestSupport::Settle(system);
  EXPECT_FALSE(IsWindow(field));
  HWND again = FindWindowExW(hwnd, nullptr, L"EDIT", nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(IsWindowVisible(again));
  GetWindowTextW(again, text, 32);
  EXPECT_STREQ(text, L"C:\\a");
  box.Host().RemoveNotifier(&seen);
  box.Close();
  TestSupport::Settle(system);
  EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
