// The control host on the headless window system: the first layout and
// "windowinit", focus and tab stops, mouse routing, timers, shortcuts and
// notifications from other threads.
#include <gtest/gtest.h>

#include <thread>

#include "ui/window_messages.h"

#include "support/host_window.h"
#include "ui/container.h"

namespace {

using namespace SkinUI;
using TestSupport::HostWindow;

// A tab stop that acts like a push button: a click is a press and a release
// over it; Space activates it. It notes the events it receives.
class TestButton : public CControlUI {
 public:
  uint32_t GetControlFlags() const override { return kControlTabStop; }
  bool Activate() override {
    if (!CControlUI::Activate()) return false;
    if (host_) host_->SendNotify(this, L"click");
    return true;
  }
  void DoEvent(TEvent& event) override {
    events.push_back(event.type);
    if (event.type == kEventButtonDown) pushed_ = true;
    if (event.type == kEventButtonUp) {
      if (pushed_ && Contains(item_, event.mouse)) Activate();
      pushed_ = false;
    }
    if (event.type == kEventKeyDown && event.key == Vk::kSpace) Activate();
    CControlUI::DoEvent(event);
  }
  std::vector<int> events;

 private:
  bool pushed_ = false;
};

class TestLabel : public CControlUI {
 public:
  std::wstring GetClass() const override { return L"Label"; }
};

// Lays children out in a row of fixed widths (the stacks come later), so
// tests can place controls.
class Row : public CContainerUI {
 public:
  void SetPos(Rect rect, bool needInvalidate) override {
    CControlUI::SetPos(rect, needInvalidate);
    int x = rect.left;
    for (CControlUI* child : items_) {
      if (!child->IsVisible()) continue;
      child->SetPos({x, rect.top, x + child->GetFixedWidth(), rect.bottom}, false);
      x += child->GetFixedWidth();
    }
  }
};

class Factory : public IDialogBuilderCallback {
 public:
  CControlUI* CreateControl(const std::wstring& element) override {
    if (element == L"TestButton") return new TestButton;
    if (element == L"TestLabel") return new TestLabel;
    if (element == L"Row") return new Row;
    return nullptr;
  }
};

// Three buttons of 50 in a 200 x 100 window, the middle one in a box.
const wchar_t kThreeButtons[] =
    L"<Window size=\"200,100\"><Row name=\"row\">"
    L"<TestButton name=\"one\" width=\"50\" />"
    L"<Row name=\"box\" width=\"50\"><TestButton name=\"two\" width=\"50\" /></Row>"
    L"<TestButton name=\"three\" width=\"50\" />"
    L"<Control name=\"plain\" width=\"50\" />"
    L"</Row></Window>";

struct HostTest : ::testing::Test {
  CHeadlessWindowSystem system;
  HostWindow window{system};
  Factory factory;

  void Open(const wchar_t* layout = kThreeButtons) {
    ASSERT_NE(window.Build(layout, &factory), nullptr);
    window.Pump();
  }
  CControlUI* Named(const wchar_t* name) { return window.host.FindControl(name); }
  TestButton* Button(const wchar_t* name) { return static_cast<TestButton*>(Named(name)); }
};

TEST_F(HostTest, WindowInitComesOnceBeforeTheFirstFrameAndTheFirstTabStopHasFocus) {
  Open();
  EXPECT_EQ(window.Types(), (std::vector<std::wstring>{L"windowinit:row", L"setfocus:one"}));
  EXPECT_TRUE(window.seen.front().paintPending);
  EXPECT_GT(window.Headless()->Frame().Width(), 0);
  EXPECT_EQ(window.host.GetFocus(), Named(L"one"));
  EXPECT_EQ(Named(L"three")->GetPos(), (Rect{100, 0, 150, 100}));

  window.host.Invalidate({0, 0, 200, 100});
  Named(L"one")->NeedParentUpdate();
  window.Pump();
  EXPECT_EQ(window.Types(), (std::vector<std::wstring>{L"windowinit:row", L"setfocus:one"}));
}

TEST_F(HostTest, TabWrapsAndShiftTabGoesBack) {
  Open();
  window.seen.clear();
  const auto tab = [&](bool shift) {
    if (shift) system.PressKey(Vk::kShift);
    system.TypeKey(Vk::kTab);
    if (shift) system.ReleaseKey(Vk::kShift);
    window.Pump();
    return window.host.GetFocus()->GetName();
  };
  EXPECT_EQ(tab(false), L"two");
  EXPECT_EQ(tab(false), L"three");
  EXPECT_EQ(tab(false), L"one");  // wraps
  EXPECT_EQ(tab(true), L"three");  // from the first back to the last
  EXPECT_EQ(tab(true), L"two");
  EXPECT_EQ(window.Types()[0], L"killfocus:one");
  EXPECT_EQ(window.Types()[1], L"setfocus:two");

  // Space on the focused button activates it.
  window.seen.clear();
  system.TypeKey(Vk::kSpace);
  window.Pump();
  EXPECT_EQ(window.Types(), (std::vector<std::wstring>{L"click:two"}));
}

TEST_F(HostTest, AClickIsAPressAndAReleaseOverTheSameControl) {
  Open();
  window.seen.clear();
  system.Click(window.Handle(), {120, 50});
  window.Pump();
  EXPECT_EQ(window.Types({L"setfocus", L"killfocus"}), (std::vector<std::wstring>{L"click:three"}));

  window.seen.clear();
  system.MoveMouse(window.Handle(), {120, 50});
  window.Pump();
  Button(L"one")->events.clear();
  Button(L"three")->events.clear();
  system.PressLeft(window.Handle(), {120, 50});
  system.MoveMouse(window.Handle(), {20, 50});  // captured: still the pressed one's
  system.ReleaseLeft(window.Handle(), {20, 50});
  window.Pump();
  EXPECT_TRUE(window.Types({L"setfocus", L"killfocus"}).empty());
  EXPECT_FALSE(window.Native().HasCapture());
  EXPECT_TRUE(Button(L"one")->events.empty());
  EXPECT_EQ(Button(L"three")->events, (std::vector<int>{kEventButtonDown, kEventMouseMove, kEventButtonUp}));

  // Enter and leave follow the pointer once the button is up.
  TestButton* one = Button(L"one");
  one->events.clear();
  system.MoveMouse(window.Handle(), {25, 50});
  system.MoveMouse(window.Handle(), {175, 50});  // over the plain control
  window.Pump();
  EXPECT_EQ(one->events, (std::vector<int>{kEventMouseEnter, kEventMouseMove, kEventMouseLeave}));
}

TEST_F(HostTest, HitTestsFindTheTopmostMouseEnabledControl) {
  Open();
  EXPECT_EQ(window.host.FindControl(Point{70, 10}), Named(L"two"));
  Named(L"two")->SetMouseEnabled(false);
  EXPECT_EQ(window.host.FindControl(Point{70, 10}), Named(L"box"));
  static_cast<CContainerUI*>(Named(L"box"))->SetMouseChildEnabled(false);
  Named(L"two")->SetMouseEnabled(true);
  EXPECT_EQ(window.host.FindControl(Point{70, 10}), Named(L"box"));
  static_cast<CContainerUI*>(Named(L"box"))->SetInset({0, 0, 0, 50});
  static_cast<CContainerUI*>(Named(L"box"))->SetMouseChildEnabled(true);
  window.Pump();
  // Below the box's inner rectangle its child does not count.
  EXPECT_EQ(window.host.FindControl(Point{70, 80}), Named(L"box"));
  EXPECT_EQ(window.host.FindControl(Point{-5, 10}), nullptr);
}

TEST_F(HostTest, HidingTheFocusedControlSendsKillFocus) {
  Open();
  window.seen.clear();
  Named(L"one")->SetVisible(false);
  EXPECT_EQ(window.host.GetFocus(), nullptr);
  EXPECT_FALSE(Named(L"one")->IsFocused());
  EXPECT_EQ(window.Types(), (std::vector<std::wstring>{L"killfocus:one"}));

  // A hidden container takes its children's focus with it.
  window.host.SetFocus(Named(L"two"));
  window.seen.clear();
  Named(L"box")->SetVisible(false);
  EXPECT_EQ(window.Types(), (std::vector<std::wstring>{L"killfocus:two"}));
  // A hidden or disabled control takes no focus.
  window.host.SetFocus(Named(L"two"));
  Named(L"three")->SetEnabled(false);
  window.host.SetFocus(Named(L"three"));
  EXPECT_EQ(window.host.GetFocus(), nullptr);
}

TEST_F(HostTest, TimersFireReArmAndEndWithTheirControl) {
  Open();
  CControlUI* plain = Named(L"plain");
  window.seen.clear();
  ASSERT_TRUE(window.host.SetTimer(plain, 7, 100));
  EXPECT_FALSE(window.host.SetTimer(plain, 7, 500));  // running: refused, period kept
  system.AdvanceClock(100);
  window.Pump();
  system.AdvanceClock(100);
  window.Pump();
  ASSERT_EQ(window.Types(), (std::vector<std::wstring>{L"timer:plain", L"timer:plain"}));
  EXPECT_EQ(window.seen[0].wParam, 7u);

  window.host.KillTimer(plain, 7);
  system.AdvanceClock(1000);
  window.Pump();
  EXPECT_EQ(window.seen.size(), 2u);
  EXPECT_TRUE(window.host.SetTimer(plain, 7, 300));  // re-armed
  system.AdvanceClock(300);
  window.Pump();
  EXPECT_EQ(window.seen.size(), 3u);

  // Removing the control ends its timers.
  ASSERT_TRUE(static_cast<CContainerUI*>(Named(L"row"))->Remove(plain));
  window.Pump();
  EXPECT_EQ(window.host.FindControl(L"plain"), nullptr);
  system.AdvanceClock(1000);
  window.Pump();
  EXPECT_EQ(window.seen.size(), 3u);
}

// The walk goes from the last child to the first: a label hands its
// shortcut to the control before it in the document.
TEST_F(HostTest, AltShortcutsSkipLabels) {
  Open(L"<Window size=\"200,100\"><Row name=\"row\">"
       L"<TestButton name=\"next\" width=\"50\" />"
       L"<TestLabel name=\"caption\" width=\"50\" shortcut=\"n\" />"
       L"<TestButton name=\"other\" width=\"50\" shortcut=\"o\" />"
       L"</Row></Window>");
  window.seen.clear();
  system.PressKey(Vk::kMenu);
  system.TypeChar(L'N');
  system.ReleaseKey(Vk::kMenu);
  window.Pump();
  EXPECT_EQ(window.host.GetFocus(), Named(L"next"));
  EXPECT_EQ(window.Types({L"setfocus", L"killfocus"}), (std::vector<std::wstring>{L"click:next"}));
}

TEST_F(HostTest, TheFirstOfTwoNamesKeepsIt) {
  Open(L"<Window><Row><Row name=\"twin\" width=\"10\"><Control name=\"inner\" /></Row>"
       L"<Control name=\"twin\" width=\"10\" /></Row></Window>");
  ASSERT_NE(Named(L"twin"), nullptr);
  EXPECT_EQ(Named(L"twin")->GetClass(), L"Container");
}

TEST_F(HostTest, NotificationsFromAnotherThreadArriveInOrderOnTheUiThread) {
  Open();
  window.seen.clear();
  CControlUI* one = Named(L"one");
  std::thread worker([&] {
    for (int i = 0; i < 50; ++i) window.host.SendNotify(one, L"progress", static_cast<uintptr_t>(i), 0, true);
  });
  worker.join();
  EXPECT_TRUE(window.seen.empty());  // nothing before the window's loop runs
  window.Pump();
  ASSERT_EQ(window.seen.size(), 50u);
  for (size_t i = 0; i < 50; ++i) {
    EXPECT_EQ(window.seen[i].wParam, i);
    EXPECT_EQ(window.seen[i].thread, std::this_thread::get_id());
  }

  // Posting while the window's loop runs.
  window.seen.clear();
  std::thread busy([&] {
    for (int i = 0; i < 200; ++i) window.host.SendNotify(one, L"progress", static_cast<uintptr_t>(i), 0, true);
  });
  for (int round = 0; round < 200000 && window.seen.size() < 200; ++round) {
    window.Pump();
    std::this_thread::yield();
  }
  busy.join();
  window.Pump();
  ASSERT_EQ(window.seen.size(), 200u);
  for (size_t i = 0; i < 200; ++i) EXPECT_EQ(window.seen[i].wParam, i);

  // Without repeats a queued one is updated in place; a sender that goes
  // away before delivery is delivered without a sender.
  window.seen.clear();
  window.host.SendNotify(one, L"progress", 1, 0, true, false);
  window.host.SendNotify(one, L"progress", 2, 0, true, false);
  window.host.SendNotify(Named(L"three"), L"gone", 0, 0, true);
  static_cast<CContainerUI*>(Named(L"row"))->Remove(Named(L"three"));
  window.Pump();
  ASSERT_EQ(window.Types(), (std::vector<std::wstring>{L"progress:one", L"gone:"}));
  EXPECT_EQ(window.seen[0].wParam, 2u);
}

TEST_F(HostTest, TabMovesOnFromAControlThatIsNoTabStop) {
  Open();
  system.Click(window.Handle(), {175, 50});  // the plain control after "three"
  window.Pump();
  EXPECT_EQ(window.host.GetFocus(), Named(L"plain"));
  system.TypeKey(Vk::kTab);
  window.Pump();
  EXPECT_EQ(window.host.GetFocus(), Named(L"one"));  // nothing after it: wraps
  window.host.SetFocus(Named(L"box"));  // between "one" and "two"
  system.TypeKey(Vk::kTab);
  window.Pump();
  EXPECT_EQ(window.host.GetFocus(), Named(L"two"));
  window.host.SetFocus(Named(L"box"));
  system.PressKey(Vk::kShift);
  system.TypeKey(Vk::kTab);
  system.ReleaseKey(Vk::kShift);
  window.Pump();
  EXPECT_EQ(window.host.GetFocus(), Named(L"one"));
}

TEST_F(HostTest, ControlsThatGoAwayWhileTheyAreRoutedTo) {
  Open();
  auto* row = static_cast<CContainerUI*>(Named(L"row"));
  row->SetDelayedDestroy(false);  // destroyed at once, under the routing
  // Leaving "one" for "three" destroys "three" before it is entered.
  Named(L"one")->OnEvent.Add([&](TEvent& event) {
    if (event.type == kEventMouseLeave && Named(L"three")) row->Remove(Named(L"three"));
    return true;
  });
  system.MoveMouse(window.Handle(), {25, 50});
  system.MoveMouse(window.Handle(), {125, 50});
  window.Pump();
  EXPECT_EQ(Named(L"three"), nullptr);

  // The pressed control goes away during the press: the capture ends with it
  // and hovering works again.
  // (Without "three" the plain control now lies at 100 to 150.)
  system.MoveMouse(window.Handle(), {125, 50});
  system.PressLeft(window.Handle(), {125, 50});
  window.Pump();
  ASSERT_EQ(window.host.FindControl(Point{125, 50}), Named(L"plain"));
  ASSERT_TRUE(window.Native().HasCapture());
  row->Remove(Named(L"plain"));
  EXPECT_FALSE(window.Native().HasCapture());
  TestButton* one = Button(L"one");
  one->events.clear();
  system.ReleaseLeft(window.Handle(), {125, 50});
  system.MoveMouse(window.Handle(), {25, 50});
  window.Pump();
  EXPECT_EQ(one->events, (std::vector<int>{kEventMouseEnter, kEventMouseMove}));
}

TEST_F(HostTest, AControlRemovedToBeKeptLeavesTheHost) {
  Open();
  auto* row = static_cast<CContainerUI*>(Named(L"row"));
  CControlUI* plain = Named(L"plain");
  ASSERT_TRUE(window.host.SetTimer(plain, 1, 10));
  window.host.SetFocus(plain);
  ASSERT_TRUE(row->Remove(plain, true));
  EXPECT_EQ(Named(L"plain"), nullptr);
  EXPECT_EQ(window.host.GetFocus(), nullptr);
  EXPECT_EQ(plain->GetHost(), nullptr);
  EXPECT_EQ(plain->GetParent(), nullptr);
  window.seen.clear();
  system.AdvanceClock(100);
  window.Pump();
  EXPECT_TRUE(window.Types({L"killfocus"}).empty());  // its timer is gone
  plain->Delete();
}

TEST_F(HostTest, CloseEndsThePressTheHoverAndTheFocus) {
  Open();
  system.MoveMouse(window.Handle(), {25, 50});
  system.PressLeft(window.Handle(), {25, 50});
  window.Pump();
  TestButton* one = Button(L"one");
  one->events.clear();
  MessageResult result = 0;
  window.host.MessageHandler(Wm::kClose, 0, 0, result);
  EXPECT_EQ(one->events, (std::vector<int>{kEventMouseLeave, kEventButtonUp, kEventKillFocus}));
  EXPECT_FALSE(window.Native().HasCapture());
  EXPECT_EQ(window.host.GetFocus(), nullptr);
}

TEST_F(HostTest, CursorsKeysAndContextMenus) {
  Open();
  MessageResult result = 0;
  system.MoveMouse(window.Handle(), {175, 50});  // the plain control wants no cursor
  window.Pump();
  EXPECT_FALSE(window.host.MessageHandler(Wm::kSetCursor, window.Handle(), kHitClient, result));
  EXPECT_FALSE(window.host.MessageHandler(Wm::kSetCursor, window.Handle(), 13, result));  // a border

  // Key up goes to the control that got the key down, wherever focus went.
  TestButton* one = Button(L"one");
  one->events.clear();
  system.PressKey(Vk::kLeft);
  window.Pump();
  window.host.SetFocus(Named(L"two"));
  system.ReleaseKey(Vk::kLeft);
  window.Pump();
  EXPECT_EQ(one->events, (std::vector<int>{kEventKeyDown, kEventKillFocus, kEventKeyUp}));

  // A right press, then the context menu: "menu" from a control that asks.
  Named(L"plain")->SetContextMenuUsed(true);
  window.seen.clear();
  system.PressRight(window.Handle(), {175, 50});
  window.Pump();
  window.host.MessageHandler(Wm::kContextMenu, window.Handle(), PackPoint({275, 150}), result);
  EXPECT_EQ(window.Types({L"setfocus", L"killfocus"}), (std::vector<std::wstring>{L"menu:plain"}));
}

}  // namespace
