// Every window of the installer's skin opened for real under Wine from the
// program's embedded archive: each opens at its size and paints (the
// screenshots are kept); the main window drags by its caption band but not
// over its buttons, and Escape closes none of them.
#include <windows.h>

#include <gtest/gtest.h>

#include "support/modal_run.h"
#include "support/window_capture.h"
#include "ui/controls/sequence_label.h"
#include "ui/headless_window.h"
#include "ui/message_box_wnd.h"
#include "ui/tab_layout.h"
#include "ui/window_system.h"
#include "utils/text_compare.h"

namespace {

using namespace SkinUI;

class SkinWindow : public CMessageBoxWnd {
 public:
  using CMessageBoxWnd::CMessageBoxWnd;
  CControlUI* CreateControl(const std::wstring& element) override {
    if (Utils::EqualIgnoringCase(element, L"SequenceLabel")) return new CSequenceLabelUI;
    return nullptr;
  }
};

TEST(SkinWindowsWin32, EveryWindowOpensFromTheEmbeddedSkin) {
  IWindowSystemUI& system = PlatformWindowSystem();
  const std::wstring folder = TestSupport::ScreenshotFolder(L"wine");
  const struct {
    const wchar_t* file;
    Size size;
  } windows[] = {
      {L"MainWnd.xml", {600, 400}},         {L"InstalledPathTipWnd.xml", {400, 180}},
      {L"NetworkTipWnd.xml", {360, 180}},   {L"ExitTipWnd.xml", {360, 180}},
      {L"MessageBox1Wnd.xml", {360, 180}},  {L"MessageBox2Wnd.xml", {360, 180}},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(testing::Message() << std::string(w.file, w.file + wcslen(w.file)));
    SkinWindow window(system, SkinWindowSettings(w.file));
    ASSERT_TRUE(window.Create(0, L"消息框", {0, 0, 100, 100}));
    window.CenterWindow();
    window.ShowWindow();
    TestSupport::Settle(system);
    HWND hwnd = reinterpret_cast<HWND>(window.GetHWND());
    RECT r{};
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, w.size.cx);
    EXPECT_EQ(r.bottom - r.top, w.size.cy);
    const Surface shot = TestSupport::CaptureWindow(window.GetHWND());
    std::wstring name = w.file;
    SaveSurfacePng(shot, folder + L"\\" + name.substr(0, name.size() - 4) + L".png");
    // Something was painted: not a single colour all over.
    bool varied = false;
    for (uint32_t pixel : shot.Pixels()) varied = varied || pixel != shot.Pixels()[0];
    EXPECT_TRUE(varied);
    // Escape closes nothing: the frame takes it before anything sees it.
    PostMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    TestSupport::Settle(system);
    EXPECT_TRUE(IsWindow(hwnd));

    if (name == L"MainWnd.xml") {
      // The caption band (35 high) drags, but not over the title buttons.
      const auto hit = [&](Point p) {
        return SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(r.left + p.x, r.top + p.y));
      };
      EXPECT_EQ(hit({300, 10}), HTCAPTION);
      const Rect close = window.Host().FindControl(L"closebtn")->GetPos();
      const Rect minimise = window.Host().FindControl(L"minbtn")->GetPos();
      EXPECT_EQ(hit({(close.left + close.right) / 2, (close.top + close.bottom) / 2}), HTCLIENT);
      EXPECT_EQ(hit({(minimise.left + minimise.right) / 2, (minimise.top + minimise.bottom) / 2}), HTCLIENT);
      EXPECT_EQ(hit({300, 200}), HTCLIENT);
      // The back button of the second title page is no caption either.
      auto* titles = static_cast<CTabLayoutUI*>(window.Host().FindControl(L"titleTabLt"));
      ASSERT_NE(titles, nullptr);
      titles->SelectItem(1);
      TestSupport::Settle(system);
      const Rect back = window.Host().FindControl(L"backBtn")->GetPos();
      EXPECT_EQ(hit({(back.left + back.right) / 2, (back.top + back.bottom) / 2}), HTCLIENT);
      EXPECT_EQ(hit({back.right + 40, (back.top + back.bottom) / 2}), HTCAPTION);
    }
    window.Close();
    TestSupport::Settle(system);
    EXPECT_FALSE(IsWindow(hwnd));
  }
}

}  // namespace
