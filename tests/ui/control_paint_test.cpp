// Controls painted by the host on the headless window system, checked pixel
// by pixel against what the painting rules give: background colours and
// gradients, borders inside the control, children clipped to their
// container's inside, rounded clips that leave the corners alone.
#include <gtest/gtest.h>

#include "support/host_window.h"
#include "ui/container.h"
#include "ui/render/shapes.h"

namespace {

using namespace SkinUI;
using TestSupport::HostWindow;

// The frame as the window shows it (premultiplied 0xAARRGGBB).
struct Painted : ::testing::Test {
  CHeadlessWindowSystem system;
  HostWindow window{system, {0, 0, 40, 30}};

  const Surface& Render(const std::wstring& layout) {
    EXPECT_NE(window.Build(layout), nullptr);
    window.Pump();
    return window.Headless()->Frame();
  }
};

TEST_F(Painted, AChildThatOverflowsItsContainerPaintsOnlyInsideIt) {
  // The root fills the window; the box sits in its inset, the child in the
  // box's inset, with a minimum width that is wider than the box.
  const Surface& frame = Render(
      L"<Window size=\"40,30\"><Container bkcolor=\"#FF0000FF\" inset=\"5,5,5,5\">"
      L"<Container bkcolor=\"#FF00FF00\" inset=\"2,2,2,2\">"
      L"<Control bkcolor=\"#FFFF0000\" minwidth=\"100\" minheight=\"100\" />"
      L"</Container></Container></Window>");
  ASSERT_EQ(frame.Width(), 40);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      uint32_t expected = 0xFF0000FF;
      if (x >= 5 && x < 35 && y >= 5 && y < 25) expected = 0xFF00FF00;
      if (x >= 7 && x < 33 && y >= 7 && y < 23) expected = 0xFFFF0000;
      ASSERT_EQ(frame.At(x, y), expected) << x << "," << y;
    }
}

TEST_F(Painted, ARoundedClipLeavesTheCornersUntouched) {
  const Surface& frame = Render(
      L"<Window><Container bkcolor=\"#FF000000\" inset=\"10,5,10,5\">"
      L"<Control bkcolor=\"#FFFFFFFF\" borderround=\"8,8\" /></Container></Window>");
  const RoundedRect shape{{10, 5, 30, 25}, {8, 8}};
  for (int y = 5; y < 25; ++y)
    for (int x = 10; x < 30; ++x)
      ASSERT_EQ(frame.At(x, y), InsideRounded(shape, x, y) ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
  EXPECT_EQ(frame.At(10, 5), 0xFF000000u);
  EXPECT_EQ(frame.At(20, 15), 0xFFFFFFFFu);
}

TEST_F(Painted, BordersStayInsideTheControl) {
  // Sides of 1, 2, 3 and 4 pixels: each one a band along its edge.
  const Surface& frame = Render(
      L"<Window><Container bkcolor=\"#FF000000\" inset=\"10,5,10,5\">"
      L"<Control bordersize=\"1,2,3,4\" bordercolor=\"#FFFFFFFF\" /></Container></Window>");
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 10 && x < 30 && y >= 5 && y < 25;
      const bool band = inside && (x < 11 || y < 7 || x >= 27 || y >= 21);
      ASSERT_EQ(frame.At(x, y), band ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
    }
}

TEST_F(Painted, GradientsAndTranslucentColours) {
  // Two colours: a vertical blend over the item; three: the upper half to
  // the second colour, the lower half on to the third.
  const Surface& frame = Render(
      L"<Window><Container inset=\"0,0,20,0\">"
      L"<Control bkcolor=\"#FF000000\" bkcolor2=\"#FF00FF00\" bkcolor3=\"#FF0000FF\" />"
      L"</Container></Window>");
  Surface expected(40, 30);
  FillVerticalGradient(expected, {0, 0, 20, 15}, 0xFF000000, 0xFF00FF00);
  FillVerticalGradient(expected, {0, 15, 20, 30}, 0xFF00FF00, 0xFF0000FF);
  EXPECT_EQ(frame.Pixels(), expected.Pixels());

  HostWindow second(system, {0, 0, 10, 10});
  ASSERT_NE(second.Build(L"<Window><Control bkcolor=\"#00FFFFFF\" /></Window>"), nullptr);
  second.Pump();
  EXPECT_EQ(second.Headless()->Frame().At(5, 5), 0u);  // fully transparent: nothing drawn
}

TEST_F(Painted, OnlyTheInvalidPartIsRepainted) {
  Render(L"<Window><Container bkcolor=\"#FF000000\" inset=\"10,10,10,10\"><Control name=\"c\" "
         L"bkcolor=\"#FF0000FF\" /></Container></Window>");
  CControlUI* c = window.host.FindControl(L"c");
  ASSERT_NE(c, nullptr);
  // A colour behind the window's back: only what is invalidated shows it.
  window.host.GetRoot()->SetBkColor(0xFF00FF00);
  window.Headless()->BeginPaint();  // forget that invalidation
  c->SetBkColor(0xFFFF0000);
  EXPECT_EQ(window.Headless()->InvalidRect(), (Rect{10, 10, 30, 20}));
  window.Pump();
  const Surface& frame = window.Headless()->Frame();
  EXPECT_EQ(frame.At(15, 15), 0xFFFF0000u);
  EXPECT_EQ(frame.At(5, 5), 0xFF000000u);  // outside: the old frame
  EXPECT_TRUE(window.Headless()->InvalidRect().IsEmpty());
}

}  // namespace
