// The drop shadow's picture for the skins' settings, against pixels worked
// out by hand from the kernel and the eroded spans.
#include <gtest/gtest.h>

#include "ui/shadow_bitmap.h"

namespace {

using namespace SkinUI;

TEST(ShadowBitmap, TheSkinsSettingsGiveTheHandComputedBand) {
  // Size 6, sharpness 10, darkness 20, position 1,1, "#26003B76" (red 0x76,
  // green 0x3B, blue 0): kernel radius 10, no centre, spans eroded 4 times,
  // so an inner row's span is (10, W + 2) and the kernel is stamped at
  // columns 10 and W + 1; the window's own columns, moved by 6 - 1, are cut.
  ShadowSettings skin;
  skin.size = 6, skin.sharpness = 10, skin.darkness = 20, skin.offsetX = 1, skin.offsetY = 1;
  skin.color = 0x26003B76;
  const int W = 100, H = 60;
  const Surface shadow = ComputeShadow(W, H, [](int, int) { return true; }, skin);
  ASSERT_EQ(shadow.Width(), W + 12);
  ASSERT_EQ(shadow.Height(), H + 12);

  // Alpha at distance t from the stamp: (1 - t / 11) x 20, truncated.
  EXPECT_EQ(ShadowPixel(skin.color, 9), 0x09040200u);  // 0x76 x 9 / 255 = 4, 0x3B x 9 / 255 = 2
  const int row = (H + 12) / 2;
  struct Expect {
    int column;
    uint32_t alpha;
  } expected[] = {
      {0, 1},       // 10 from the left stamp
      {1, 3},       // 9
      {4, 9},       // 6
      {5, 0},       // under the window: cut
      {W + 4, 0},   // the window's last column, moved
      {W + 5, 12},  // 4 from the right stamp
      {W + 11, 1},  // 10
  };
  for (const Expect& e : expected)
    EXPECT_EQ(shadow.At(e.column, row), e.alpha ? ShadowPixel(skin.color, e.alpha) : 0u) << e.column;
  // Darkness 10 halves the band.
  skin.darkness = 10;
  const Surface lighter = ComputeShadow(W, H, [](int, int) { return true; }, skin);
  EXPECT_EQ(lighter.At(4, row), ShadowPixel(skin.color, 4));  // (1 - 6 / 11) x 10 = 4.5
}

TEST(ShadowBitmap, ASizeAboveTheSharpnessHasAFullyDarkCentre) {
  // Size 8, sharpness 2: no erosion, kernel radius 8, centre radius 6, so
  // the stamp's alpha is 30 up to 6 away, then (1 - (t - 6) / 3) x 30. The
  // spans start at column 8 and the top band's row 8; the window (offsets 0)
  // is cut from row 8 and column 8 on.
  ShadowSettings settings;
  settings.size = 8, settings.sharpness = 2, settings.darkness = 30, settings.offsetX = 0, settings.offsetY = 0;
  settings.color = 0x000000FF;  // red
  const int W = 40, H = 30;
  const Surface shadow = ComputeShadow(W, H, [](int, int) { return true; }, settings);
  ASSERT_EQ(shadow.Width(), W + 16);
  const auto alpha = [&](int x, int y) { return shadow.At(x, y) >> 24; };
  const int middleRow = 8 + H / 2, middleColumn = 8 + W / 2;
  EXPECT_EQ(alpha(0, middleRow), 10u);  // 8 away
  EXPECT_EQ(alpha(1, middleRow), 20u);  // 7 away
  EXPECT_EQ(alpha(2, middleRow), 30u);  // 6 away: full
  EXPECT_EQ(alpha(7, middleRow), 30u);
  EXPECT_EQ(alpha(8, middleRow), 0u);   // under the window
  EXPECT_EQ(alpha(middleColumn, 0), 10u);  // the top band, row by row
  EXPECT_EQ(alpha(middleColumn, 1), 20u);
  EXPECT_EQ(alpha(middleColumn, 7), 30u);
  EXPECT_EQ(alpha(middleColumn, 8), 0u);
  EXPECT_EQ(alpha(middleColumn, 8 + H), 30u);  // the bottom band: its stamps run on the window's last row
  EXPECT_EQ(alpha(middleColumn, 8 + H + 6), 20u);
  EXPECT_EQ(alpha(middleColumn, 8 + H + 7), 10u);
  EXPECT_EQ(shadow.At(2, middleRow), ShadowPixel(settings.color, 30));
  EXPECT_EQ(ShadowPixel(settings.color, 30), 0x1E1E0000u);  // red in the red byte, premultiplied
}

TEST(ShadowBitmap, NoShapeNoShadowAndNothingOutsideThePicture) {
  ShadowSettings settings;  // the defaults: size 0, sharpness 5, darkness 150
  const Surface none = ComputeShadow(40, 30, nullptr, settings);
  ASSERT_EQ(none.Width(), 40);
  for (uint32_t pixel : none.Pixels()) ASSERT_EQ(pixel, 0u);

  // Extreme settings stay inside the picture (the sanitizers watch).
  for (int size : {-20, 0, 20})
    for (int sharpness : {0, 20}) {
      settings.size = static_cast<int8_t>(size);
      settings.sharpness = static_cast<uint8_t>(sharpness);
      settings.offsetX = settings.offsetY = -20;
      const Surface s = ComputeShadow(50, 45, [](int x, int y) { return (x - 25) * (x - 25) + (y - 22) * (y - 22) < 400; },
                                      settings);
      EXPECT_EQ(s.Width(), 50 + 2 * size);
    }
}

}  // namespace
