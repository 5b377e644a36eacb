// The headless window system: message order, the clock's timers, posts from
// other threads, scripted input, focus and capture, frames saved as PNG.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <thread>
#include <vector>

#include "support/test_files.h"
#include "ui/headless_window.h"
#include "utils/files.h"

namespace {

using namespace SkinUI;

// One recorded message with its two parameters; the defaulted comparison lets whole sequences be
// checked with a single EXPECT_EQ.
struct Seen {
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
  bool operator==(const Seen&) const = default;
};

// Writes the message number in hex so gtest failure output is readable, then switches the stream
// back to decimal before the parameters.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{0x" << std::hex << s.message << std::dec << ", " << s.wParam << ", " << s.lParam << "}";
}

// Records every message and leaves the rest to the default processing.
class Recorder : public IWindowMessageUI {
 public:
  // Records the message and the calling thread before anything else, so messages whose handling
  // destroys the window are still logged. For a paint it keeps the rectangle BeginPaint returns,
  // which lets tests check which area was invalid.
  MessageResult HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    seen.push_back({message, wParam, lParam});
    threads.push_back(std::this_thread::get_id());
    // A non-zero creation answer is returned unchanged; a value of -1 is how the refused-window
    // case below is driven.
    if (message == Wm::kCreate) return createAnswer;
    if (message == Wm::kPaint && window) painted.push_back(window->BeginPaint());
    // While the window pointer is still null, during the creation and size messages sent before
    // CreateNativeWindow returns, there is nothing to forward to and zero is returned.
    return window ? window->DefaultProcessing(message, wParam, lParam) : 0;
  }
  // The messages of one kind, in order.
  std::vector<Seen> Of(uint32_t message) const {
    std::vector<Seen> out;
    for (const Seen& s : seen)
      if (s.message == message) out.push_back(s);
    return out;
  }

  INativeWindowUI* window = nullptr;
  MessageResult createAnswer = 0;
  std::vector<Seen> seen;
  std::vector<std::thread::id> threads;
  std::vector<Rect> painted;
};

struct TestWindow {
  // CreateNativeWindow sends its first messages before it returns, so the recorder must already
  // exist and its window pointer can only be filled in afterwards. Find gives the headless object
  // behind the handle, which exposes the frame and layered windows.
  TestWindow(CHeadlessWindowSystem& system, Rect rect, WindowHandle owner = 0) {
    native = system.CreateNativeWindow({owner, L"TestWnd", L"test", rect}, &recorder);
    recorder.window = native.get();
    headless = system.Find(native->Handle());
  }
  // Declared before native, so it is built first and destroyed last: it outlives the native window
  // that was given its address.
  Recorder recorder;
  std::unique_ptr<INativeWindowUI> native;
  CHeadlessWindow* headless = nullptr;
};

TEST(HeadlessWindow, LifeFromCreationToTheLastMessage) {
  CHeadlessWindowSystem system;
  TestWindow w(system, {100, 50, 700, 450});
  ASSERT_TRUE(w.native);
  const WindowHandle handle = w.native->Handle();
  // The packed size is the client size from the rectangle {100, 50, 700, 450}: 700 - 100 = 600 and
  // 450 - 50 = 400.
  EXPECT_EQ(w.recorder.seen, (std::vector<Seen>{{Wm::kCreate, 0, 0}, {Wm::kSize, kSizeRestored, PackPoint({600, 400})}}));
  EXPECT_EQ(w.native->ClientSize(), (Size{600, 400}));

  // Showing with activation takes the keyboard focus at once, while the paint is only queued and
  // arrives during RunUntilIdle.
  w.native->Show(ShowCommand::Show);
  EXPECT_TRUE(w.native->HasKeyboardFocus());
  system.RunUntilIdle();
  ASSERT_EQ(w.recorder.painted, (std::vector<Rect>{{0, 0, 600, 400}}));  // one paint for the whole window
  EXPECT_EQ(w.recorder.Of(Wm::kShowWindow), (std::vector<Seen>{{Wm::kShowWindow, 1, 0}}));

  w.recorder.seen.clear();
  EXPECT_TRUE(system.PostMessage(handle, Wm::kClose, 0, 0));
  system.RunUntilIdle();  // the default processing destroys it
  EXPECT_FALSE(w.native->IsAlive());
  // Close through the default processing produces focus loss, then destroy, then the final
  // message, in that order.
  EXPECT_EQ(w.recorder.seen, (std::vector<Seen>{{Wm::kClose, 0, 0}, {Wm::kKillFocus, 0, 0}, {Wm::kDestroy, 0, 0},
                                                 {Wm::kNcDestroy, 0, 0}}));
  // Once the window is destroyed its handle is unknown: posting fails, the lookup gives null and
  // the focus is cleared.
  EXPECT_FALSE(system.PostMessage(handle, Wm::kUser, 0, 0));
  EXPECT_EQ(system.Find(handle), nullptr);
  EXPECT_EQ(system.Focus(), 0u);

  // A handler that destroys its window again while it goes gets the last
  // messages once.
  struct Again : IWindowMessageUI {
    INativeWindowUI* window = nullptr;
    int destroys = 0, finals = 0;
    MessageResult HandleMessage(uint32_t message, uintptr_t, intptr_t) override {
      // The nested Destroy from inside the destroy message must not start a second round; the
      // counts below check that each message came once.
      if (message == Wm::kDestroy) ++destroys, window->Destroy();
      if (message == Wm::kNcDestroy) ++finals;
      return 0;
    }
  } handler;
  std::unique_ptr<INativeWindowUI> twice = system.CreateNativeWindow({0, L"TestWnd", L"twice", {0, 0, 5, 5}}, &handler);
  handler.window = twice.get();
  twice->Destroy();
  EXPECT_EQ(handler.destroys, 1);
  EXPECT_EQ(handler.finals, 1);

  // A window whose creation answer is -1 is refused.
  Recorder refusing;
  // A creation answer of -1 makes CreateNativeWindow return null, yet the recorder still gets the
  // final message.
  refusing.createAnswer = -1;
  EXPECT_FALSE(system.CreateNativeWindow({0, L"TestWnd", L"no", {0, 0, 10, 10}}, &refusing));
  EXPECT_EQ(refusing.seen.back(), (Seen{Wm::kNcDestroy, 0, 0}));
}

// The object behind a window may let the window go from its destroy
// messages (a window object deleting itself on its final message): the
// destruction ends there and touches nothing that is gone.
TEST(HeadlessWindow, WindowObjectDeletedFromItsOwnDestroyMessages) {
  // Deletes its own native window from whichever message deleteOn names; close goes to the default
  // processing so the destruction starts from inside the queue run.
  struct Owner : IWindowMessageUI {
    uint32_t deleteOn = 0;
    std::unique_ptr<INativeWindowUI> native;
    std::unique_ptr<ILayeredWindowUI> shadow;
    std::vector<uint32_t> seen;
    MessageResult HandleMessage(uint32_t message, uintptr_t, intptr_t) override {
      seen.push_back(message);
      if (message == Wm::kClose) return native->DefaultProcessing(message, 0, 0);
      if (message == deleteOn) native.reset();
      return 0;
    }
  };
  CHeadlessWindowSystem system;
  // A bystander window that must be unaffected by the deletions below.
  TestWindow other(system, {0, 0, 8, 8});
  other.native->Show(ShowCommand::Show);
  // Each round deletes at a different stage: on focus loss, on destroy and on the final message.
  for (const uint32_t deleteOn : {Wm::kKillFocus, Wm::kDestroy, Wm::kNcDestroy}) {
    SCOPED_TRACE(deleteOn);
    Owner owner;
    owner.deleteOn = deleteOn;
    owner.native = system.CreateNativeWindow({0, L"TestWnd", L"owner", {0, 0, 10, 10}}, &owner);
    ASSERT_TRUE(owner.native);
    owner.shadow = owner.native->CreateLayeredWindow();
    // Focus, a layered window, a due timer, a pending close and a pending paint give the
    // destruction queued work and dependants to discard.
    owner.native->Show(ShowCommand::Show);  // takes the keyboard focus
    owner.native->SetTimer(1, 10);
    const WindowHandle handle = owner.native->Handle();
    ASSERT_TRUE(system.PostMessage(handle, Wm::kClose, 0, 0));
    owner.native->Invalidate({0, 0, 10, 10});
    system.AdvanceClock(50);
    system.RunUntilIdle();  // the default processing destroys it on close
    EXPECT_EQ(owner.native, nullptr);
    EXPECT_EQ(owner.seen.back(), deleteOn);  // nothing after the deletion
    EXPECT_FALSE(system.IsWindow(handle));
    EXPECT_EQ(system.Find(handle), nullptr);
    EXPECT_FALSE(system.PostMessage(handle, Wm::kUser, 0, 0));
    // The layered window dies with the window that made it, even though the test still holds its
    // object.
    EXPECT_FALSE(owner.shadow->IsAlive());
  }
  // The other window goes on as before.
  other.recorder.seen.clear();
  other.native->Invalidate({0, 0, 8, 8});
  // Only the new paint is queued; RunUntilIdle returns how many messages it handled.
  EXPECT_EQ(system.RunUntilIdle(), 1);
  EXPECT_EQ(other.recorder.Of(Wm::kPaint).size(), 1u);
}

TEST(HeadlessWindow, PostsAndInputInOrderThenPaintThenTimers) {
  CHeadlessWindowSystem system;
  TestWindow w(system, {0, 0, 200, 100});
  // ShowNoActivate leaves the focus alone, so no focus messages mix into the sequence checked
  // below.
  w.native->Show(ShowCommand::ShowNoActivate);
  EXPECT_FALSE(w.native->HasKeyboardFocus());
  system.RunUntilIdle();
  w.recorder.seen.clear();
  w.recorder.painted.clear();

  const WindowHandle handle = w.native->Handle();
  ASSERT_TRUE(w.native->SetTimer(7, 50));
  system.AdvanceClock(50);
  // Invalid areas merge into their bounding rectangle: {10,10,20,20} and {50,5,60,15} give
  // {10,5,60,20}, while an area wholly outside the client adds nothing.
  w.native->Invalidate({10, 10, 20, 20});
  w.native->Invalidate({50, 5, 60, 15});  // gathered into one paint
  w.native->Invalidate({-5, -5, 0, 0});   // outside: nothing
  system.PostMessage(handle, Wm::kUser + 1, 1, 0);
  system.MoveMouse(handle, {3, 4});
  system.PostMessage(handle, Wm::kUser + 2, 2, 0);
  // Five messages: the two posts and the mouse move in the order queued, then one paint, then the
  // timer, although the timer was due before any of them were queued.
  EXPECT_EQ(system.RunUntilIdle(), 5);
  EXPECT_EQ(w.recorder.seen, (std::vector<Seen>{{Wm::kUser + 1, 1, 0},
                                                 {Wm::kMouseMove, 0, PackPoint({3, 4})},
                                                 {Wm::kUser + 2, 2, 0},
                                                 {Wm::kPaint, 0, 0},
                                                 {Wm::kTimer, 7, 0}}));
  EXPECT_EQ(w.recorder.painted, (std::vector<Rect>{{10, 5, 60, 20}}));
}

TEST(HeadlessWindow, TimersFollowTheClock) {
  CHeadlessWindowSystem system;
  TestWindow w(system, {0, 0, 10, 10});
  // Counts the timer messages delivered by one queue run, starting from a cleared record.
  const auto timers = [&] {
    w.recorder.seen.clear();
    system.RunUntilIdle();
    return w.recorder.Of(Wm::kTimer).size();
  };
  ASSERT_TRUE(w.native->SetTimer(1, 100));
  system.AdvanceClock(99);
  EXPECT_EQ(timers(), 0u);
  system.AdvanceClock(1);
  EXPECT_EQ(timers(), 1u);
  // Worked through: it fired at 100 and the clock is now 450; only one message comes and the next
  // is due at 550, so 549 gives none and 550 gives one.
  system.AdvanceClock(350);  // late: one message, then the period from now
  EXPECT_EQ(timers(), 1u);
  system.AdvanceClock(99);
  EXPECT_EQ(timers(), 0u);
  system.AdvanceClock(1);
  EXPECT_EQ(timers(), 1u);

  // A zero period is raised to 10, so ten milliseconds of clock bring one message.
  ASSERT_TRUE(w.native->SetTimer(2, 0));  // held at 10 ms, as the system does
  system.AdvanceClock(10);
  w.recorder.seen.clear();
  system.RunUntilIdle();
  EXPECT_EQ(w.recorder.Of(Wm::kTimer), (std::vector<Seen>{{Wm::kTimer, 2, 0}}));

  w.native->KillTimer(1);
  w.native->KillTimer(2);
  system.AdvanceClock(1000);
  EXPECT_EQ(timers(), 0u);
  w.native->Destroy();
  // SetTimer reports failure on a destroyed window.
  EXPECT_FALSE(w.native->SetTimer(3, 10));
}

TEST(HeadlessWindow, PostsFromAnotherThreadArriveInOrderOnTheLoopThread) {
  CHeadlessWindowSystem system;
  TestWindow w(system, {0, 0, 10, 10});
  const WindowHandle handle = w.native->Handle();
  constexpr int kPosts = 2000;
  std::thread poster([&] {
    for (int i = 0; i < kPosts; ++i) system.PostMessage(handle, Wm::kUser, static_cast<uintptr_t>(i), 0);
    system.PostMessage(handle, Wm::kClose, 0, 0);
  });
  // The loop waits for the posts and ends when the close has destroyed the window.
  const bool quit = RunModalLoop(system, *w.native, nullptr);
  poster.join();
  EXPECT_FALSE(quit);
  const std::vector<Seen> user = w.recorder.Of(Wm::kUser);
  ASSERT_EQ(user.size(), static_cast<size_t>(kPosts));
  for (int i = 0; i < kPosts; ++i) ASSERT_EQ(user[i].wParam, static_cast<uintptr_t>(i));
  // Every handler call ran on the loop's thread, never on the poster thread.
  for (const std::thread::id id : w.recorder.threads) ASSERT_EQ(id, std::this_thread::get_id());
}

TEST(HeadlessWindow, ModalLoopHandsAQuitOnAndSkipsWhatIsPreTranslated) {
  CHeadlessWindowSystem system;
  TestWindow w(system, {0, 0, 10, 10});
  const WindowHandle handle = w.native->Handle();
  system.PostMessage(handle, Wm::kUser, 1, 0);
  system.PostMessage(handle, Wm::kUser, 2, 0);
  system.PostQuitMessage(3);
  system.PostMessage(handle, Wm::kUser, 4, 0);  // after the quit: left for the outer loop
  // The pre-translate callback claims the second post, so the window never sees it; the first is
  // dispatched and the loop stops at the quit.
  const bool quit =
      RunModalLoop(system, *w.native, [](const QueuedMessage& m) { return m.message == Wm::kUser && m.wParam == 2; });
  EXPECT_TRUE(quit);
  EXPECT_TRUE(w.native->IsAlive());
  EXPECT_EQ(w.recorder.Of(Wm::kUser), (std::vector<Seen>{{Wm::kUser, 1, 0}}));
  QueuedMessage next;
  // The post made after the quit comes out first, because the loop put the quit back at the end of
  // the queue with its code 3 for an outer loop.
  ASSERT_TRUE(system.PeekMessage(next));
  EXPECT_EQ(next.wParam, 4u);
  ASSERT_TRUE(system.PeekMessage(next));
  EXPECT_EQ(next.message, Wm::kQuit);  // posted again
  EXPECT_EQ(next.wParam, 3u);

  // Running until idle stops at a quit and leaves it for the loop.
  system.PostMessage(handle, Wm::kUser, 5, 0);
  system.PostQuitMessage(6);
  system.PostMessage(handle, Wm::kUser, 7, 0);
  // Only the post before the quit is handled; the quit and the post after it stay queued.
  EXPECT_EQ(system.RunUntilIdle(), 1);
  ASSERT_TRUE(system.PeekMessage(next));
  EXPECT_EQ(next.message, Wm::kQuit);
  EXPECT_EQ(next.wParam, 6u);
}

TEST(HeadlessWindow, MouseFollowsTheCaptureAndTellsTheButtonsAndKeys) {
  CHeadlessWindowSystem system;
  TestWindow a(system, {100, 100, 300, 200});
  TestWindow b(system, {400, 100, 500, 200});
  a.native->Show(ShowCommand::Show);
  b.native->Show(ShowCommand::ShowNoActivate);
  system.RunUntilIdle();
  a.recorder.seen.clear();
  b.recorder.seen.clear();
  const WindowHandle ha = a.native->Handle(), hb = b.native->Handle();

  // Leave tracking is requested before the first move, so one leave is sent when the mouse first
  // moves over b.
  a.native->TrackMouseLeave();
  system.MoveMouse(ha, {10, 10});
  system.PressLeft(ha, {10, 10});
  a.native->SetCapture();
  system.PressKey(Vk::kShift);
  // With a holding the capture, b's point {5,6} is turned into a's coordinates: b's left 400 plus
  // 5 is 405, minus a's left 100 gives 305, and the tops match, so y stays 6. The held button and
  // shift appear in wParam.
  system.MoveMouse(hb, {5, 6});  // over b, but a holds the capture: a's coordinates
  system.ReleaseKey(Vk::kShift);
  system.ReleaseLeft(hb, {5, 6});
  a.native->ReleaseCapture();
  system.MoveMouse(hb, {7, 8});
  system.MoveMouse(hb, {9, 9});  // the leave comes once
  system.RunUntilIdle();
  const std::vector<Seen> expectedA{
      {Wm::kCaptureChanged, 0, 0},  // sent at once by the release, before the posted input
      {Wm::kMouseMove, 0, PackPoint({10, 10})},
      {Wm::kLButtonDown, kMkLButton, PackPoint({10, 10})},
      {Wm::kKeyDown, Vk::kShift, 1},
      {Wm::kMouseLeave, 0, 0},
      {Wm::kMouseMove, kMkLButton | kMkShift, PackPoint({305, 6})},
      {Wm::kKeyUp, Vk::kShift, static_cast<intptr_t>(0xC0000001u)},
      {Wm::kLButtonUp, 0, PackPoint({305, 6})},
  };
  EXPECT_EQ(a.recorder.seen, expectedA);
  // b only gets the moves made after the capture was released.
  EXPECT_EQ(b.recorder.seen, (std::vector<Seen>{{Wm::kMouseMove, 0, PackPoint({7, 8})}, {Wm::kMouseMove, 0, PackPoint({9, 9})}}));

  // A disabled window gets no input; enabling it again tells it.
  b.native->Enable(false);
  b.recorder.seen.clear();
  // Input to a disabled window is dropped, neither dispatched nor left in the queue.
  system.Click(hb, {1, 1});
  system.RunUntilIdle();
  EXPECT_EQ(b.recorder.seen, (std::vector<Seen>{}));
  b.native->Enable(true);
  // Enabling sends its message at once, without a queue run.
  EXPECT_EQ(b.recorder.seen, (std::vector<Seen>{{Wm::kEnable, 1, 0}}));
}

TEST(HeadlessWindow, KeysGoToTheFocusAndTranslateIntoCharacters) {
  CHeadlessWindowSystem system;
  TestWindow a(system, {0, 0, 10, 10});
  TestWindow b(system, {0, 0, 10, 10});
  // Moving the focus from a to b tells each of them the other's handle.
  a.native->SetKeyboardFocus();
  b.native->SetKeyboardFocus();
  EXPECT_EQ(a.recorder.Of(Wm::kKillFocus), (std::vector<Seen>{{Wm::kKillFocus, b.native->Handle(), 0}}));
  EXPECT_EQ(b.recorder.Of(Wm::kSetFocus), (std::vector<Seen>{{Wm::kSetFocus, a.native->Handle(), 0}}));
  b.recorder.seen.clear();

  // TypeKey gives down, character and up; an unshifted letter key gives the lower-case character.
  system.TypeKey('A');
  system.PressKey(Vk::kShift);
  system.TypeKey(Vk::kTab);
  system.ReleaseKey(Vk::kShift);
  // While the menu key is held, keys become system key messages and their character a system
  // character.
  system.PressKey(Vk::kMenu);
  system.TypeKey('X');
  system.ReleaseKey(Vk::kMenu);
  // TypeChar gives a lone character message with no key messages around it.
  system.TypeChar(L'视');
  system.RunUntilIdle();
  std::vector<std::pair<uint32_t, uintptr_t>> got;
  for (const Seen& s : b.recorder.seen) got.push_back({s.message, s.wParam});
  const std::vector<std::pair<uint32_t, uintptr_t>> expected{
      {Wm::kKeyDown, 'A'},       {Wm::kChar, 'a'},          {Wm::kKeyUp, 'A'},
      {Wm::kKeyDown, Vk::kShift}, {Wm::kKeyDown, Vk::kTab},  {Wm::kChar, '\t'},
      {Wm::kKeyUp, Vk::kTab},    {Wm::kKeyUp, Vk::kShift},   {Wm::kSysKeyDown, Vk::kMenu},
      {Wm::kSysKeyDown, 'X'},    {Wm::kSysChar, 'x'},        {Wm::kSysKeyUp, 'X'},
      {Wm::kSysKeyUp, Vk::kMenu}, {Wm::kChar, L'视'}};
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(a.recorder.Of(Wm::kKeyDown).empty());
}

TEST(HeadlessWindow, ShowStatesResizeAndPaint) {
  CHeadlessWindowSystem system;
  // The work area is the rectangle a maximised window fills.
  system.SetWorkArea({0, 0, 1000, 700});
  TestWindow w(system, {10, 20, 610, 420});
  w.native->Show(ShowCommand::Show);
  system.RunUntilIdle();
  w.recorder.seen.clear();
  w.recorder.painted.clear();

  w.native->Show(ShowCommand::Maximize);
  EXPECT_EQ(w.native->WindowRect(), (Rect{0, 0, 1000, 700}));
  EXPECT_EQ(w.recorder.Of(Wm::kSize), (std::vector<Seen>{{Wm::kSize, kSizeMaximized, PackPoint({1000, 700})}}));
  EXPECT_EQ(w.recorder.Of(Wm::kMove), (std::vector<Seen>{{Wm::kMove, 0, PackPoint({0, 0})}}));
  // Restore brings back the rectangle the window had before maximising.
  w.native->Show(ShowCommand::Restore);
  EXPECT_EQ(w.native->WindowRect(), (Rect{10, 20, 610, 420}));
  w.native->Show(ShowCommand::Minimize);
  system.RunUntilIdle();
  EXPECT_TRUE(w.recorder.painted.empty());  // nothing is painted while minimised
  w.native->Show(ShowCommand::Restore);
  system.RunUntilIdle();
  // Coming back from minimised repaints the whole 600 x 400 client once.
  EXPECT_EQ(w.recorder.painted, (std::vector<Rect>{{0, 0, 600, 400}}));
  EXPECT_EQ(w.recorder.Of(Wm::kSize).back(), (Seen{Wm::kSize, kSizeRestored, PackPoint({600, 400})}));

  w.native->Show(ShowCommand::Hide);
  w.native->Invalidate({0, 0, 5, 5});
  w.recorder.painted.clear();
  system.RunUntilIdle();
  EXPECT_TRUE(w.recorder.painted.empty());  // hidden windows get no paint either
}

TEST(HeadlessWindow, RoundRegionLeavesTheCornersOut) {
  CHeadlessWindowSystem system;
  TestWindow w(system, {0, 0, 100, 50});
  EXPECT_TRUE(w.native->RegionContains({0, 0}));  // no shape: everywhere
  // With 20 by 20 corners, {0,0} and {99,49} fall in cut corners, {10,0}, {0,10} and {3,3} stay
  // inside, and x = 100 is past the right edge of a rectangle 100 wide.
  w.native->SetRoundRegion({0, 0, 100, 50}, {20, 20});
  EXPECT_FALSE(w.native->RegionContains({0, 0}));
  EXPECT_FALSE(w.native->RegionContains({99, 49}));
  EXPECT_FALSE(w.native->RegionContains({100, 10}));
  EXPECT_TRUE(w.native->RegionContains({10, 0}));
  EXPECT_TRUE(w.native->RegionContains({0, 10}));
  EXPECT_TRUE(w.native->RegionContains({3, 3}));
  EXPECT_TRUE(w.native->RegionContains({50, 25}));
}

TEST(HeadlessWindow, PresentedFrameSavedAsPng) {
  CHeadlessWindowSystem system;
  TestWindow w(system, {0, 0, 4, 2});
  Surface buffer(4, 2, 0xFFFF0000);      // opaque red
  buffer.At(1, 0) = 0x80004000;          // half-transparent green, premultiplied
  buffer.At(3, 1) = 0xFF0000FF;
  // Present copies only the given rectangle clipped to the window: {3,1,9,9} shrinks to the single
  // pixel (3,1), and pixel (2,0) is never presented, so it stays zero.
  w.native->Present(buffer, {0, 0, 2, 1});  // only this part reaches the window
  w.native->Present(buffer, {3, 1, 9, 9});
  EXPECT_EQ(w.headless->Frame().At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(w.headless->Frame().At(2, 0), 0u);

  TempFolder folder;
  const std::wstring path = folder.File(L"frame.png");
  ASSERT_TRUE(w.headless->SaveFramePng(path));
  const std::optional<std::string> png = Utils::ReadFileBytes(path);
  ASSERT_TRUE(png);
  int width = 0, height = 0, channels = 0;
  // Asking for four channels makes stb_image return RGBA whatever the file stores, so the copy
  // below is 4 * 4 * 2 bytes.
  stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png->data()), static_cast<int>(png->size()),
                                        &width, &height, &channels, 4);
  ASSERT_TRUE(rgba);
  const std::vector<uint8_t> pixels(rgba, rgba + 4 * 4 * 2);
  stbi_image_free(rgba);
  EXPECT_EQ(width, 4);
  EXPECT_EQ(height, 2);
  // Four bytes per pixel and four pixels per row, so pixel (x, y) starts at (y * 4 + x) * 4.
  const auto at = [&](int x, int y) { return std::vector<uint8_t>(pixels.begin() + (y * 4 + x) * 4, pixels.begin() + (y * 4 + x) * 4 + 4); };
  EXPECT_EQ(at(0, 0), (std::vector<uint8_t>{255, 0, 0, 255}));
  // The premultiplied green 0x40 (64) at alpha 0x80 (128) is divided back out: 64 * 255 / 128 =
  // 127.5, which is stored as 128.
  EXPECT_EQ(at(1, 0), (std::vector<uint8_t>{0, 128, 0, 128}));  // straight colour again
  EXPECT_EQ(at(2, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(at(3, 1), (std::vector<uint8_t>{0, 0, 255, 255}));
  // Saving fails when the target folder does not exist.
  EXPECT_FALSE(w.headless->SaveFramePng(folder.File(L"missing-folder/frame.png")));
}

TEST(HeadlessWindow, EditFieldsLayeredWindowsAndDialogs) {
  CHeadlessWindowSystem system;
  TestWindow w(system, {0, 0, 300, 200});
  std::unique_ptr<INativeEditUI> edit = w.native->CreateEdit(42, {10, 10, 200, 30});
  ASSERT_TRUE(edit);
  edit->SetLimit(3);
  // The edit takes the focus directly; the window never held it, so it gets no focus loss.
  edit->SetFocus();
  EXPECT_EQ(system.Focus(), edit->Handle());
  EXPECT_EQ(w.recorder.Of(Wm::kKillFocus).size(), 0u);  // the window never had it
  system.TypeChar(L'a');
  system.TypeChar(L'视');
  system.TypeKey(Vk::kBack);
  system.TypeChar(L'b');
  system.TypeChar(L'c');
  // Traced with the limit of 3: a, a视, a, ab, abc, then d is refused, giving five changes.
  system.TypeChar(L'd');  // over the limit: nothing changes, nothing is told
  system.RunUntilIdle();
  EXPECT_EQ(edit->Text(), L"abc");
  // wParam holds the change notification in its high 16 bits and the edit's id 42 in its low bits;
  // lParam is the edit's handle.
  const Seen changed{Wm::kCommand, (uintptr_t{kEditChanged} << 16) | 42, static_cast<intptr_t>(edit->Handle())};
  EXPECT_EQ(w.recorder.Of(Wm::kCommand), std::vector<Seen>(5, changed));
  edit->SetReadOnly(true);
  system.TypeChar(L'x');
  system.RunUntilIdle();
  EXPECT_EQ(edit->Text(), L"abc");

  std::unique_ptr<ILayeredWindowUI> shadow = w.native->CreateLayeredWindow();
  // The pixels are kept as given, so they can be read back through the headless window.
  shadow->Update(Surface(3, 3, 0x14000000), {-5, -5});
  shadow->Show(true);
  ASSERT_EQ(w.headless->LayeredWindows().size(), 1u);
  EXPECT_EQ(w.headless->LayeredWindows()[0]->Pixels().At(2, 2), 0x14000000u);
  EXPECT_TRUE(w.headless->LayeredWindows()[0]->IsVisible());

  // MessageBox uses queued answers in turn and answers OK when none is queued; every call is
  // recorded with its caption.
  system.QueueMessageBoxAnswer(kIdNo);
  EXPECT_EQ(system.MessageBox(w.native->Handle(), L"加载资源文件失败", L"SkinUI", kMbIconError), kIdNo);
  EXPECT_EQ(system.MessageBox(0, L"t", L"c", kMbOk), kIdOk);
  ASSERT_EQ(system.MessageBoxCalls().size(), 2u);
  EXPECT_EQ(system.MessageBoxCalls()[0].caption, L"SkinUI");
  // One queued folder choice serves one browse; the next browse gets nothing.
  system.QueueFolderChoice(L"C:\\Program Files\\PXVideoTools");
  EXPECT_EQ(system.BrowseForFolder(0, L"folder"), L"C:\\Program Files\\PXVideoTools");
  EXPECT_EQ(system.BrowseForFolder(0, L"folder"), std::nullopt);

  // Children and owned windows go with the window.
  TestWindow owned(system, {0, 0, 10, 10}, w.native->Handle());
  w.native->Destroy();
  EXPECT_FALSE(owned.native->IsAlive());
  EXPECT_FALSE(shadow->IsAlive());
  // The focused edit belonged to w, so destroying w leaves no focus.
  EXPECT_EQ(system.Focus(), 0u);
  system.TypeChar(L'z');  // no focus: goes nowhere
  system.RunUntilIdle();
  EXPECT_EQ(edit->Text(), L"abc");
}

}  // namespace
