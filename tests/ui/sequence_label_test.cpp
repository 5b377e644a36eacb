// Frame-sequence animation: the frame orders of the four round/loop
// combinations, the attributes' opposite boolean rule, and the animated
// label on a window's timer.
#include <gtest/gtest.h>

#include "support/host_window.h"
#include "ui/controls/sequence_label.h"
#include "utils/text_compare.h"

namespace {

using namespace SkinUI;
using TestSupport::HostWindow;

// The frames shown by `ticks` ticks ('.' for a tick that shows none, '|'
// where the sequence stops).
std::string Play(bool round, bool loop, int count, int ticks) {
  SequenceAnimation a;
  a.pattern = L"%d.png";
  a.round = round, a.loop = loop, a.count = count;
  std::string out;
  for (int i = 0; i < ticks; ++i) {
    bool stop = false;
    const std::optional<uint32_t> frame = a.Tick(stop);
    if (frame) out += static_cast<char>('0' + *frame);
    else out += '.';
    if (stop) {
      out += '|';
      break;
    }
  }
  return out;
}

TEST(SequenceAnimation, FrameOrders) {
  EXPECT_EQ(Play(false, true, 4, 10), "0123012301");
  EXPECT_EQ(Play(false, false, 4, 10), "0123.|");
  EXPECT_EQ(Play(true, true, 4, 10), "0123210123");
  EXPECT_EQ(Play(true, false, 4, 10), "012321.|");
  // Counts that cannot be played show nothing.
  EXPECT_EQ(Play(false, true, 0, 3), "...");
  EXPECT_EQ(Play(true, true, 1, 3), "...");
}

TEST(SequenceAnimation, AttributesAndFrameNames) {
  SequenceAnimation a;
  EXPECT_TRUE(a.SetAttribute(L"SEQUENCECOUNT", L"25"));
  EXPECT_TRUE(a.SetAttribute(L"sequenceLoop", L"False"));  // only "false" is off
  EXPECT_TRUE(a.SetAttribute(L"autostart", L"0"));
  EXPECT_TRUE(a.SetAttribute(L"sequenceround", L"false"));
  EXPECT_TRUE(a.SetAttribute(L"sequencebkimage", L"res\\mainWnd\\installBtnAnimate\\%.3d.png"));
  EXPECT_FALSE(a.SetAttribute(L"SequenceBkImage", L"x"));  // this one name is exact
  EXPECT_EQ(a.count, 25);
  EXPECT_TRUE(a.loop);
  EXPECT_TRUE(a.autoStart);
  EXPECT_FALSE(a.round);
  EXPECT_EQ(a.FrameName(7), L"res\\mainWnd\\installBtnAnimate\\007.png");
  a.pattern = L"%s%d";  // not one integer conversion: no name
  EXPECT_EQ(a.FrameName(1), L"");
  a.pattern = L"100%% %d";
  EXPECT_EQ(a.FrameName(1), L"100% 1");
}

class Animated : public IDialogBuilderCallback {
 public:
  CControlUI* CreateControl(const std::wstring& element) override {
    if (Utils::EqualIgnoringCase(element, L"SequenceLabel")) return new CSequenceLabelUI;
    if (Utils::EqualIgnoringCase(element, L"SequenceButton")) return new CSequenceButtonUI;
    return nullptr;
  }
};

TEST(SequenceLabel, PlaysOnTheWindowsTimer) {
  CHeadlessWindowSystem system;
  HostWindow window(system, {0, 0, 40, 40});
  Animated callback;
  ASSERT_NE(window.Build(L"<Window><SequenceLabel name=\"anim\" sequencebkimage=\"frame%d.png\" "
                         L"sequencecount=\"3\" sequencespan=\"30\" autostart=\"true\"/></Window>",
                         &callback),
            nullptr);
  window.Pump();
  auto* anim = static_cast<CSequenceLabelUI*>(window.host.FindControl(L"anim"));
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->GetBkImage(), L"");  // nothing until the first tick
  window.seen.clear();
  system.AdvanceClock(30);
  window.Pump();
  EXPECT_EQ(anim->GetBkImage(), L"frame0.png");  // the file is missing: nothing shows, it goes on
  system.AdvanceClock(30);
  window.Pump();
  EXPECT_EQ(anim->GetBkImage(), L"frame1.png");
  ASSERT_EQ(window.Types(), (std::vector<std::wstring>{L"timer:anim", L"timer:anim"}));
  EXPECT_EQ(window.seen[0].wParam, kSequenceTimerId);

  // Start while running: from the first frame, on the old timer (its
  // period stays 30 whatever the span says now).
  anim->SetSpan(300);
  EXPECT_TRUE(anim->Start());
  system.AdvanceClock(30);
  window.Pump();
  EXPECT_EQ(anim->GetBkImage(), L"frame0.png");
  anim->Stop();
  system.AdvanceClock(300);
  window.Pump();
  EXPECT_EQ(window.seen.size(), 3u);

  // Without a pattern a tick still tells the window.
  anim->SetPattern(L"");
  ASSERT_TRUE(anim->Start());
  system.AdvanceClock(300);
  window.Pump();
  EXPECT_EQ(window.seen.size(), 4u);
  EXPECT_EQ(anim->GetBkImage(), L"frame0.png");
  anim->Stop();

  // A round sequence needs two frames.
  anim->SetCount(1);
  anim->SetAttribute(L"sequenceround", L"yes");
  EXPECT_FALSE(anim->Start());
}

}  // namespace
