/*
 * Checks the text engine made by CreateTextEngine. Measure returns the box a text takes inside a
 * given rectangle for a font and style bits, and Draw paints the text into a Surface with glyph
 * coverage as premultiplied alpha. The tests compare the two through InkBox, the smallest
 * rectangle around every pixel with non-zero alpha. They cover wrapping, alignment, bold,
 * underline, italic and the end ellipsis.
 */
#include "ui/render/text_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using namespace SkinUI;

// The box around every pixel the text touched.
Rect InkBox(const Surface& surface) {
  // The box starts inverted, with left and top at the far edges and right and bottom at 0, so the
  // first inked pixel sets all four sides. A blank surface keeps this empty box.
  Rect box{surface.Width(), surface.Height(), 0, 0};
  for (int y = 0; y < surface.Height(); ++y)
    for (int x = 0; x < surface.Width(); ++x)
      if (AlphaOf(surface.At(x, y)) != 0) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box;
}

// Only the height is set; every other field keeps its default.
FontSpec UiFont(int height) {
  FontSpec font;
  font.height = height;
  return font;
}

TEST(TextEngine, MeasuresASingleLineInItsBox) {
  auto engine = CreateTextEngine();
  // Measure keeps the box's top-left corner (10, 20) and gives the text its own size. The width
  // bounds allow from 8 to 16 pixels per glyph for all 11 glyphs.
  const Rect box = engine->Measure({10, 20, 400, 60}, L"Pellux视频工具箱", UiFont(16), kTextSingleLine);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 20);
  EXPECT_GT(box.Width(), 6 * 8);    // five CJK glyphs and six letters
  EXPECT_LT(box.Width(), 11 * 16);
  EXPECT_GE(box.Height(), 16);
  EXPECT_LE(box.Height(), 26);
  // "&" is drawn, never taken for a mnemonic.
  EXPECT_GT(engine->Measure({0, 0, 400, 40}, L"a&b", UiFont(16), kTextSingleLine).Width(),
            engine->Measure({0, 0, 400, 40}, L"ab", UiFont(16), kTextSingleLine).Width());
}

TEST(TextEngine, WordBreakWrapsIntoTheWidth) {
  auto engine = CreateTextEngine();
  const std::wstring text = L"install the latest version of the product now";
  // In 120 pixels the 45-character sentence must take at least three single-line heights and never
  // pass the right edge.
  const Rect single = engine->Measure({0, 0, 1000, 100}, text, UiFont(14), kTextSingleLine);
  const Rect wrapped = engine->Measure({0, 0, 120, 100}, text, UiFont(14), kTextWordBreak);
  EXPECT_GE(wrapped.Height(), 3 * single.Height());
  EXPECT_LE(wrapped.right, 120);
  const Rect chinese = engine->Measure({0, 0, 60, 100}, L"正在下载安装包请稍候", UiFont(14), kTextWordBreak);
  EXPECT_GE(chinese.Height(), 2 * single.Height());  // CJK breaks without blanks
}

TEST(TextEngine, DrawsCentredGlyphsWithCoverageAsAlpha) {
  auto engine = CreateTextEngine();
  Surface surface(240, 60);
  const Rect rect{20, 10, 220, 50};
  const Color color = 0x001675FE;  // alpha byte ignored
  engine->Draw(surface, rect, L"Pellux视频工具箱", color, UiFont(18),
               kTextCenter | kTextVCenter | kTextSingleLine);
  const Rect ink = InkBox(surface);
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_GE(ink.left, rect.left);
  EXPECT_LE(ink.right, rect.right);
  EXPECT_GE(ink.top, rect.top);
  EXPECT_LE(ink.bottom, rect.bottom);
  EXPECT_LE(std::abs((ink.left - rect.left) - (rect.right - ink.right)), 4);
  EXPECT_LE(std::abs((ink.top - rect.top) - (rect.bottom - ink.bottom)), 6);
  int full = 0;
  for (uint32_t p : surface.Pixels()) {
    const uint32_t a = p >> 24;
    ASSERT_LE((p >> 16) & 0xFF, a);  // premultiplied
    ASSERT_LE(p & 0xFF, a);
    // A fully covered pixel shows the colour itself, with alpha forced to 255.
    if (a == 255) {
      ++full;
      EXPECT_EQ(p, 0xFF1675FEu);
    }
  }
  EXPECT_GT(full, 20);  // solid stems, not only fringes
}

// Single-line text lands where the style bits and the measured size say, for
// every alignment, with and without bold (a synthesised bold face included).
TEST(TextEngine, SingleLinePlacementFollowsTheStyleAndTheMeasure) {
  auto engine = CreateTextEngine();
  const std::wstring text = L"Pellux 视频 tools";
  const Rect box{10, 8, 290, 72};
  for (const bool bold : {false, true}) {
    FontSpec font = UiFont(16);
    font.bold = bold;
    const Rect measured = engine->Measure(box, text, font, kTextSingleLine);
    // The measured size for each weight is the reference for placement. The expected corner
    // follows from the box and the style; centred, for example, x is 10 + (280 - w) / 2.
    const int w = measured.Width(), h = measured.Height();
    for (const unsigned horizontal : {kTextLeft, kTextCenter, kTextRight})
      for (const unsigned vertical : {kTextTop, kTextVCenter, kTextBottom}) {
        SCOPED_TRACE(testing::Message() << "bold " << bold << " style " << (horizontal | vertical));
        Surface surface(300, 80);
        engine->Draw(surface, box, text, 0xFF000000, font, kTextSingleLine | horizontal | vertical);
        const Rect ink = InkBox(surface);
        const int x = horizontal == kTextLeft     ? box.left
                      : horizontal == kTextCenter ? box.left + (box.Width() - w) / 2
                                                  : box.right - w;
        const int y = vertical == kTextTop       ? box.top
                      : vertical == kTextVCenter ? box.top + (box.Height() - h) / 2
                                                 : box.bottom - h;
        // The ink may start up to 3 pixels after x and end up to 4 short of x + w, and must stay
        // between y and y + h + 1.
        EXPECT_GE(ink.left, x - 1);
        EXPECT_LE(ink.left, x + 3);
        EXPECT_GE(ink.right, x + w - 4);  // the drawn text is as wide as measured
        EXPECT_LE(ink.right, x + w + 2);
        EXPECT_GE(ink.top, y);
        EXPECT_LE(ink.bottom, y + h + 1);
      }
  }
}

TEST(TextEngine, UnderlineAndItalicChangeTheGlyphs) {
  auto engine = CreateTextEngine();
  const std::wstring text = L"latest version";
  const Rect box{0, 0, 200, 30};
  const auto draw = [&](bool underline, bool italic) {
    FontSpec font = UiFont(16);
    font.underline = underline;
    font.italic = italic;
    Surface surface(200, 30);
    engine->Draw(surface, box, text, 0xFF000000, font, kTextSingleLine | kTextVCenter);
    return surface;
  };
  // The longest run of inked pixels in any row.
  const auto longestRun = [](const Surface& surface) {
    int longest = 0;
    for (int y = 0; y < surface.Height(); ++y)
      for (int x = 0, run = 0; x < surface.Width(); ++x) {
        run = AlphaOf(surface.At(x, y)) ? run + 1 : 0;
        longest = std::max(longest, run);
      }
    return longest;
  };
  const int width = engine->Measure(box, text, UiFont(16), kTextSingleLine).Width();
  const Surface plain = draw(false, false), underlined = draw(true, false), italic = draw(false, true);
  EXPECT_LT(longestRun(plain), width / 2);  // the blank breaks every row
  // An underline gives one unbroken inked run across at least nine tenths of the measured width.
  EXPECT_GE(longestRun(underlined), width * 9 / 10);
  // Italic must change the pixels while keeping an ink width of at least half the plain one.
  EXPECT_NE(italic.Pixels(), plain.Pixels());
  EXPECT_GT(InkBox(italic).Width(), InkBox(plain).Width() / 2);
}

// A line that does not fit ends with "..." after as much of the text as fits;
// one that fits is drawn as it is.
TEST(TextEngine, EndEllipsisCutsOnlyALineThatDoesNotFit) {
  auto engine = CreateTextEngine();
  const std::wstring text = L"install the latest version of the product";
  const Rect box{0, 0, 120, 30};
  const unsigned style = kTextSingleLine | kTextVCenter;
  const auto draw = [&](const std::wstring& drawn, unsigned extra) {
    Surface surface(160, 30);
    engine->Draw(surface, box, drawn, 0xFF000000, UiFont(14), style | extra);
    return surface.Pixels();
  };
  const std::vector<uint32_t> ellipsis = draw(text, kTextEndEllipsis);
  EXPECT_NE(ellipsis, draw(text, 0));
  size_t kept = 0;
  // Finds the shortest prefix that, drawn with a literal "...", matches the ellipsis output pixel
  // for pixel. At least five characters must survive, and that prefix plus "..." must measure
  // within the 120-pixel box.
  for (size_t length = 1; length < text.size() && !kept; ++length)
    if (draw(text.substr(0, length) + L"...", 0) == ellipsis) kept = length;
  EXPECT_GE(kept, 5u);
  EXPECT_LT(engine->Measure(box, text.substr(0, kept) + L"...", UiFont(14), kTextSingleLine).Width(),
            box.Width() + 1);
  // A word that fits draws the same with or without the ellipsis flag.
  EXPECT_EQ(draw(L"install", kTextEndEllipsis), draw(L"install", 0));
}

}  // namespace
