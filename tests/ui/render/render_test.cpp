/*
 * Checks the skin renderer from text descriptions down to pixels. ParseImageDescription turns a
 * skin attribute string into an ImageDescription. DecodeImage and ReviewPngChunks turn PNG bytes
 * into premultiplied TImage surfaces. DrawImage, the shape routines and the text engine then write
 * into a Surface under its clip. Test pictures are built in memory, either by CodedImage, whose
 * pixels name their own source column and row, or by PngOf, which encodes RGBA bytes into a PNG
 * string with stb_image_write. Tests that read files point the skin folder at a temporary folder
 * and set it back to an empty path at their end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/render/image_description.h"
#include "ui/render/png_chunks.h"
#include "ui/render/shapes.h"
#include "ui/render/skin_image.h"
#include "ui/render/surface.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {

using namespace SkinUI;

// An opaque test image whose every pixel tells where it came from.
TImage CodedImage(int width, int height) {
  TImage image;
  image.pixels = Surface(width, height);
  // Each pixel is opaque, with the column in the green byte and the row in the blue byte; for
  // example (3, 5) becomes 0xFF000305. Both coordinates must stay below 256, or a column spills
  // into the red byte and a row into green.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.pixels.At(x, y) = 0xFF000000u | (uint32_t(x) << 8) | uint32_t(y);
  return image;
}
// These read back what CodedImage stored: bits 8 to 15 give the source column and bits 0 to 7 the
// row. That only holds for a pixel copied unchanged, not for one blended with something else.
int SourceX(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
int SourceY(uint32_t pixel) { return pixel & 0xFF; }

// Rows are width * 4 bytes apart, four bytes per pixel in R, G, B, A order. The callback receives
// the string through its context pointer and appends each block stb_image_write hands over, so the
// result is the whole PNG file.
std::string PngOf(int width, int height, const std::vector<uint8_t>& rgba) {
  std::string png;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
      },
      &png, width, height, 4, rgba.data(), width * 4);
  return png;
}

TEST(ImageDescription, PairsAndTheirEndings) {
  struct Case {
    const wchar_t* text;
    std::wstring name;
    Rect dest;
    Corners corners;
  };
  // A text with no usable attribute, such as a bare path or one whose only file value is empty,
  // becomes the name exactly as written. After a closing quote, a new pair starts only after a
  // space: neither nothing nor a tab will do. Around a key, its equals sign and its opening quote,
  // any white space is accepted. Numbers past the range are clamped, so 99999999999 reads as 1 <<
  // 20 = 1048576 and its negative as -1048576.
  const Case cases[] = {
      {L"res\\mainWnd\\bg1.png", L"res\\mainWnd\\bg1.png", {}, {}},
      {L"file='res\\mainWnd\\Cb1.png' dest='0,2,15,16' ", L"res\\mainWnd\\Cb1.png", {0, 2, 15, 16}, {}},
      {L"file='res\\mainWnd\\installPrg2.png'  corner='2,2,2,2'", L"res\\mainWnd\\installPrg2.png", {}, {2, 2, 2, 2}},
      {L"file='a.png'dest='1,1,1,1'", L"a.png", {}, {}},       // no blank after the quote
      {L"file='a.png'\tdest='1,1,1,1'", L"a.png", {}, {}},     // a tab is no blank here
      {L"\r\nfile\t=\n'a.png' dest\r=\v'1,2,3,4'", L"a.png", {1, 2, 3, 4}, {}},  // blanks elsewhere
      {L"file = 'a.png' scale9='1,2,3,4'", L"a.png", {}, {1, 2, 3, 4}},
      {L"file='' dest='1,2,3,4'", L"file='' dest='1,2,3,4'", {1, 2, 3, 4}, {}},  // empty values skipped
      {L"file='a.png' dest='5,6", L"a.png", {}, {}},          // unterminated value ends the parse
      {L"file='a.png' dest='99999999999,0,-99999999999,7'", L"a.png", {1 << 20, 0, -(1 << 20), 7}, {}},
  };
  // Of the corners only left and bottom are compared. That is enough to tell a parsed set
  // ({2,2,2,2} gives 2 and 2, {1,2,3,4} gives 1 and 4) from the all-zero default.
  for (const auto& c : cases) {
    const ImageDescription d = ParseImageDescription(c.text);
    EXPECT_EQ(d.name, c.name) << c.text;
    EXPECT_EQ(d.dest, c.dest) << c.text;
    EXPECT_EQ(d.corners.left, c.corners.left) << c.text;
    EXPECT_EQ(d.corners.bottom, c.corners.bottom) << c.text;
  }
  // Every optional key at once: color names the image by its own value, mask '#FF00FF' has no
  // alpha byte, fade 300 keeps its low byte (44), the tiling flags compare the text exactly, and
  // the unknown key 'other' is ignored.
  const ImageDescription all = ParseImageDescription(
      L"color='#80FF0000' mask='#FF00FF' fade='300' hole='true' xtiled='TRUE' ytiled='true' source='1,2,3,4' other='x'");
  EXPECT_EQ(all.name, L"#80FF0000");
  EXPECT_EQ(all.resourceType, L"*COLOR*");
  EXPECT_EQ(all.mask, 0x00FF00FFu);
  EXPECT_EQ(all.fade, 300 % 256);  // kept in 8 bits
  EXPECT_TRUE(all.hole);
  EXPECT_FALSE(all.xtiled);  // only the exact text "true"
  EXPECT_TRUE(all.ytiled);
  EXPECT_EQ(all.source, (Rect{1, 2, 3, 4}));

  // The resource type counts only when "res" or "color" named the image.
  const struct {
    const wchar_t* text;
    const wchar_t* name;
    const wchar_t* type;
  } origins[] = {
      {L"file='a.png' restype='PNG'", L"a.png", L""},
      {L"res='LOGO' restype='PNG'", L"LOGO", L"PNG"},
      {L"restype='PNG' res='LOGO'", L"LOGO", L"PNG"},
      {L"color='#FF102030'", L"#FF102030", L"*COLOR*"},
  };
  // Whether res or restype comes first makes no difference, and color sets its own *COLOR* type
  // without any restype.
  for (const auto& o : origins) {
    const ImageDescription d = ParseImageDescription(o.text);
    EXPECT_EQ(d.name, o.name) << o.text;
    EXPECT_EQ(d.resourceType, o.type) << o.text;
  }
}

// The check box is 15 x 14, and dest '0,2,15,16' is an offset inside the item. ResolveDestination
// adds the item's origin (10, 5), giving (10, 7) to (25, 21). That is exactly the picture's size,
// so DrawImage copies it pixel for pixel.
TEST(SkinImage, CheckImageAtItsOffsetIsDrawnOneToOne) {
  const TImage check = CodedImage(15, 14);
  const ImageDescription d = ParseImageDescription(L"file='res\\mainWnd\\Cb1.png' dest='0,2,15,16' ");
  Surface surface(40, 30, 0xFFFFFFFF);
  const Rect item{10, 5, 30, 25};
  ImageDrawing drawing;
  drawing.destination = ResolveDestination(item, d.dest);
  drawing.paint = surface.Bounds();
  drawing.source = check.pixels.Bounds();
  DrawImage(surface, check, drawing);
  EXPECT_EQ(drawing.destination, (Rect{10, 7, 25, 21}));
  // Every pixel of the 40 x 30 surface is checked: inside the destination it must equal the source
  // pixel at the same offset, and outside it must still be white.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 10 && x < 25 && y >= 7 && y < 21;
      const uint32_t expected = inside ? check.pixels.At(x - 10, y - 7) : 0xFFFFFFFF;
      ASSERT_EQ(surface.At(x, y), expected) << x << "," << y;
    }
}

TEST(SkinImage, ProgressFillKeepsItsRoundEnds) {
  const TImage fill = CodedImage(10, 8);
  Surface surface(260, 8);
  ImageDrawing drawing;
  drawing.destination = surface.Bounds();
  drawing.paint = surface.Bounds();
  drawing.source = fill.pixels.Bounds();
  // A 10 x 8 fill is stretched to 260 columns with corners of 2. Source columns 0 to 1 and 8 to 9
  // are copied unscaled, so surface columns 258 and 259 come from source columns 8 and 9, which is
  // x - 250. The 256 middle columns come from source columns 2 to 7.
  drawing.corners = {2, 2, 2, 2};
  DrawImage(surface, fill, drawing);
  for (int y = 0; y < 8; ++y) {
    for (int x : {0, 1}) EXPECT_EQ(SourceX(surface.At(x, y)), x);
    for (int x : {258, 259}) EXPECT_EQ(SourceX(surface.At(x, y)), x - 250);
    // The middle is the source's middle (2..7) stretched by replication, in order.
    int previous = 2;
    // Replication keeps the order: the source column never goes back, starts at 2 on column 2 and
    // ends at 7 on column 257.
    for (int x = 2; x < 258; ++x) {
      const int from = SourceX(surface.At(x, y));
      ASSERT_GE(from, previous);
      ASSERT_LE(from, 7);
      previous = from;
    }
    EXPECT_EQ(SourceX(surface.At(2, y)), 2);
    EXPECT_EQ(SourceX(surface.At(257, y)), 7);
    EXPECT_EQ(SourceY(surface.At(100, y)), y);  // rows unchanged: same height
  }
}

TEST(SkinImage, TilingHoleFadeAndPaintRectangle) {
  const TImage tile = CodedImage(4, 4);
  Surface surface(11, 4);
  ImageDrawing drawing;
  drawing.destination = surface.Bounds();
  drawing.paint = surface.Bounds();
  drawing.source = tile.pixels.Bounds();
  // Corners {1, 0, 1, 0} are left, top, right and bottom. They fix source columns 0 and 3 as the
  // two ends and leave columns 1 to 2 as the centre. xtiled repeats that centre over surface
  // columns 1 to 9 instead of stretching it, ending at column 9 on source 1: 1 + 8 % 2 = 1.
  drawing.corners = {1, 0, 1, 0};
  drawing.xtiled = true;
  DrawImage(surface, tile, drawing);
  // Centre 1..9 tiled from source columns 1, 2: 1,2,1,2,...
  for (int x = 1; x < 10; ++x) EXPECT_EQ(SourceX(surface.At(x, 0)), 1 + (x - 1) % 2) << x;
  // The right end column comes from source column 3, unaffected by where the tiling stopped.
  EXPECT_EQ(SourceX(surface.At(10, 0)), 3);

  Surface column(4, 11);  // the same down the y axis
  ImageDrawing down;
  down.destination = down.paint = column.Bounds();
  down.source = tile.pixels.Bounds();
  down.corners = {0, 1, 0, 1};
  down.ytiled = true;
  DrawImage(column, tile, down);
  for (int y = 1; y < 10; ++y) EXPECT_EQ(SourceY(column.At(2, y)), 1 + (y - 1) % 2) << y;
  EXPECT_EQ(SourceY(column.At(2, 10)), 3);
  // Tiling down the rows leaves the columns one to one, so surface column 2 still shows source
  // column 2.
  EXPECT_EQ(SourceX(column.At(2, 5)), 2);

  Surface holed(11, 4, 0xFF123456);
  // With hole set the centre part is not drawn, so the background survives at (5, 2) while the
  // left end column is still painted.
  drawing.hole = true;
  DrawImage(holed, tile, drawing);
  EXPECT_EQ(holed.At(5, 2), 0xFF123456u);
  EXPECT_EQ(SourceX(holed.At(0, 2)), 0);

  Surface faded(4, 4, 0xFF000000);
  TImage white;
  white.pixels = Surface(4, 4, 0xFFFFFFFF);
  ImageDrawing half;
  half.destination = half.source = faded.Bounds();
  half.paint = {0, 0, 2, 4};  // only the left half may change
  // White faded by 128 over opaque black: each channel becomes 255 * 128 / 255 = 0x80 and alpha
  // reaches 0xFF. The paint rectangle stops any write past column 1, even though the destination
  // spans all four columns.
  half.fade = 128;
  DrawImage(faded, white, half);
  EXPECT_EQ(faded.At(0, 0), 0xFF808080u);
  EXPECT_EQ(faded.At(3, 0), 0xFF000000u);
}

TEST(SkinImage, CornersBeyondThePictureNeverReadOutsideIt) {
  const TImage tile = CodedImage(4, 4);
  const uint32_t background = 0xFF123456;
  const struct {
    Corners corners;
    bool drawsSomething;
  } cases[] = {
      {{10, 10, 10, 10}, false},  // every part would reach past the picture
      {{0, 6, 0, 0}, false},
      {{-3, 0, 0, 0}, false},     // a negative corner widens the centre past it
      {{1, 1, 5, 1}, true},       // the left column and corner still fit
  };
  // Each case scans the whole 40 x 40 surface. Every changed pixel must be an opaque CodedImage
  // pixel whose column and row are below 4, so nothing was read from outside the 4 x 4 picture.
  // The flag records whether any part was left to draw at all.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.corners.left << "," << c.corners.top << "," << c.corners.right
                                    << "," << c.corners.bottom);
    Surface surface(40, 40, background);
    ImageDrawing drawing;
    drawing.destination = drawing.paint = surface.Bounds();
    drawing.source = tile.pixels.Bounds();
    drawing.corners = c.corners;
    DrawImage(surface, tile, drawing);
    bool drawn = false;
    for (uint32_t p : surface.Pixels()) {
      if (p == background) continue;
      drawn = true;
      ASSERT_EQ(p & 0xFFFF0000u, 0xFF000000u) << std::hex << p;  // a pixel of the picture
      ASSERT_LT(SourceX(p), 4);
      ASSERT_LT(SourceY(p), 4);
    }
    EXPECT_EQ(drawn, c.drawsSomething);
  }
}

TEST(SkinImage, DecodingPremultipliesAndMasks) {
  // Opaque red, half-transparent red, opaque blue.
  const std::string png = PngOf(3, 1, {255, 0, 0, 255, 255, 0, 0, 128, 0, 0, 255, 255});
  // The mask's alpha byte is 0, so it can never equal a decoded pixel and nothing is keyed out.
  // The half-transparent red alone is enough to mark the image as having alpha.
  const auto plain = DecodeImage(png.data(), png.size(), 0x00FF0000);  // a mask without alpha byte
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->Width(), 3);
  EXPECT_EQ(plain->pixels.At(0, 0), 0xFFFF0000u);  // never matched
  EXPECT_EQ(plain->pixels.At(1, 0), 0x80800000u);  // 255 * 128 / 255
  EXPECT_EQ(plain->pixels.At(2, 0), 0xFF0000FFu);
  EXPECT_TRUE(plain->alpha);

  const std::string opaque = PngOf(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
  // A mask equal to a decoded pixel, opaque red here, turns that pixel into 0. This sets alpha
  // even though every pixel in the file was opaque; mask 0 leaves the same file without alpha.
  const auto masked = DecodeImage(opaque.data(), opaque.size(), 0xFFFF0000);
  ASSERT_TRUE(masked);
  EXPECT_EQ(masked->pixels.At(0, 0), 0u);
  EXPECT_TRUE(masked->alpha);
  const auto unmasked = DecodeImage(opaque.data(), opaque.size(), 0);
  ASSERT_TRUE(unmasked);
  EXPECT_FALSE(unmasked->alpha);

  // Half a file, text that is no image, and a null pointer of size 0 each give no image at all,
  // not a partial one.
  EXPECT_FALSE(DecodeImage(png.data(), png.size() / 2, 0));  // truncated
  EXPECT_FALSE(DecodeImage("not an image", 12, 0));
  EXPECT_FALSE(DecodeImage(nullptr, 0, 0));
}

TEST(SkinImage, DamagedChunksAreRefusedAndEmptyImageDataSkipped) {
  const std::string png = PngOf(2, 1, {255, 0, 0, 255, 0, 0, 255, 128});
  // Twelve bytes of one image-data chunk carrying no data, to be spliced into the sound file in
  // the cases below.
  const std::string empty("\x00\x00\x00\x00IDAT\x35\xaf\x06\x1e", 12);
  // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk (4 bytes of length, 4 of type,
  // 13 of data, 4 of CRC), and IEND takes the last 12 bytes. Inserts at afterHeader therefore land
  // right after IHDR, and inserts at end land just before IEND.
  const size_t afterHeader = 8 + 25;   // signature, IHDR
  const size_t end = png.size() - 12;  // IEND
  // Found by fuzzing: an empty first image-data chunk, then one running
  // past the end (the decoder copied from a null pointer); a chunk claiming
  // about a gigabyte in a file of 117 bytes (the decoder asked for 2 GiB
  // before it found the bytes missing).
  const std::string emptyFirst(
      "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x02\x00\x00\x00\x02\x10\x00\x00\x00\x00\x07\x4d\x8e"
      "\xbb\x00\x00\x00\x00IDATx\x9c\x63\x60\x60\xf8\xff\x9f\x01\x44\x00\x00\x0f\xfa\x03\xfd\x8c\xdd\x6a\x94"
      "\x00\xff\xff\xff\xff\x00\x00\x00IEND\xae\x42\x60\x82",
      77);
  const std::string claimsGigabytes(
      "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x03\x00\x00\x00\x03\x08\x03\x00\x00\x00\x61\xf6\x45"
      "\x8d\x00\x00\x00\x09PLTE\xff\x00\x00\x00\xff\x00\x00\x00\xff\x2d\x4a\xcd\x8a\x00\x00\x00\x02tRNS\xff"
      "\x80\x08\x0f\xb3\x6a\x00\x00\x00\x0eIDAT\x89PNG\r\n\x1a\nxHDAT\x9c\x00\x00\x0d\x60\x63\x00IHIDAT\x89"
      "\x03\x00\x00\x00\x95\xf9\x7e\x13\x00\x00\x04\x00\x03\x00",
      117);
  // Cleaned means the empty chunks were dropped and kept came out byte for byte equal to the
  // untouched png. Truncated covers a chunk running past the end, a missing or cut IEND, and a
  // length claim larger than the file. Bytes after IEND are ignored, so that case stays Sound.
  const struct {
    const char* what;
    std::string bytes;
    PngChunks review;
  } cases[] = {
      {"sound", png, PngChunks::Sound},
      {"not a PNG", "GIF89a", PngChunks::NotPng},
      {"empty first", emptyFirst, PngChunks::Truncated},
      {"claims gigabytes", claimsGigabytes, PngChunks::Truncated},
      {"no end chunk", png.substr(0, end), PngChunks::Truncated},
      {"end chunk cut", png.substr(0, png.size() - 1), PngChunks::Truncated},
      {"empty before", png.substr(0, afterHeader) + empty + png.substr(afterHeader), PngChunks::Cleaned},
      {"empty around", png.substr(0, afterHeader) + empty + empty + png.substr(afterHeader, end - afterHeader) +
                           empty + png.substr(end), PngChunks::Cleaned},
      {"bytes after the end", png + "tail", PngChunks::Sound},
  };
  for (const auto& c : cases) {
    std::string kept;
    const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
    EXPECT_EQ(ReviewPngChunks(bytes, c.bytes.size(), kept), c.review) << c.what;
    if (c.review == PngChunks::Cleaned) EXPECT_EQ(kept, png) << c.what;
    // A sound picture keeps its pixels whatever empty chunks it has.
    const auto image = DecodeImage(c.bytes.data(), c.bytes.size(), 0);
    // DecodeImage agrees with the expected chunk result, decoding exactly the Sound and Cleaned
    // inputs. Its second pixel, blue at alpha 128, comes out premultiplied as 0x80000080.
    const bool decodes = c.review == PngChunks::Sound || c.review == PngChunks::Cleaned;
    ASSERT_EQ(image.has_value(), decodes) << c.what;
    if (image) {
      EXPECT_EQ(image->pixels.At(0, 0), 0xFFFF0000u) << c.what;
      EXPECT_EQ(image->pixels.At(1, 0), 0x80000080u) << c.what;
    }
  }
}

TEST(SkinImage, PicturesPastTheSideLimitAreNoImage) {
  // Small files, since a single colour packs well; without the limit each
  // would decode.
  const struct {
    int width, height;
    bool decodes;
  } cases[] = {
      {kMaxImageSide, 1, true},
      {1, kMaxImageSide, true},
      {kMaxImageSide + 1, 1, false},
      {1, kMaxImageSide + 1, false},
      {16384, 2, false},
  };
  for (const auto& c : cases) {
    // Every byte is 0x7F, so each pixel is RGBA 127, 127, 127, 127 and premultiplies to 0x7F3F3F3F
    // (127 * 127 / 255 = 63). kMaxImageSide is accepted on either side and one more on either side
    // is refused, as is 16384 x 2. The byte count is computed in size_t.
    const std::string png = PngOf(c.width, c.height, std::vector<uint8_t>(size_t(c.width) * c.height * 4, 0x7F));
    const auto image = DecodeImage(png.data(), png.size(), 0);
    EXPECT_EQ(image.has_value(), c.decodes) << c.width << " x " << c.height;
    if (image) {
      EXPECT_EQ(image->pixels.At(c.width - 1, c.height - 1), 0x7F3F3F3Fu);
    }
  }
}

// Eight hex digits are read as AARRGGBB, after an optional # or 0x, and premultiplied, so 80FF0000
// becomes 0x80800000. Six digits leave alpha 0 and thus a fully transparent pixel. Text without
// valid digits also gives 0, yet that swatch is still marked as having alpha.
TEST(SkinImage, ColorSwatches) {
  EXPECT_EQ(ColorSwatch(L"#FF1675FE").pixels.At(0, 0), 0xFF1675FEu);
  EXPECT_EQ(ColorSwatch(L"80FF0000").pixels.At(0, 0), 0x80800000u);
  EXPECT_EQ(ColorSwatch(L"0xFF102030").pixels.At(0, 0), 0xFF102030u);
  EXPECT_EQ(ColorSwatch(L"#FF0000").pixels.At(0, 0), 0u);  // no alpha byte: transparent
  EXPECT_EQ(ColorSwatch(L"#GG000000").pixels.At(0, 0), 0u);  // no digits
  EXPECT_TRUE(ColorSwatch(L"#GG000000").alpha);
}

TEST(Shapes, FillsAndGradient) {
  Surface surface(4, 4, 0xFF0000FF);
  FillColor(surface, {0, 0, 4, 4}, 0x00000000);  // transparent: nothing
  EXPECT_EQ(surface.At(1, 1), 0xFF0000FFu);
  FillColor(surface, {0, 0, 2, 2}, 0xFFFF0000);
  EXPECT_EQ(surface.At(1, 1), 0xFFFF0000u);
  EXPECT_EQ(surface.At(2, 2), 0xFF0000FFu);
  // 0x80FFFFFF over blue 0xFF0000FF gives red and green 255 * 128 / 255 = 0x80, while blue stays
  // 0xFF. The rectangle's right and bottom at 9 are cut to the surface's 4.
  FillColor(surface, {2, 2, 9, 9}, 0x80FFFFFF);  // blended, clipped to the surface
  EXPECT_EQ(surface.At(3, 3), 0xFF8080FFu);

  Surface gradient(1, 5);
  // The colour steps row by row over 5 rows, from the first colour on row 0 to the last on row 4.
  // Row 2 is half way, 255 * 2 / 4 = 127.5, which lands as 0x7F.
  FillVerticalGradient(gradient, gradient.Bounds(), 0xFF000000, 0xFF0000FF);
  EXPECT_EQ(gradient.At(0, 0), 0xFF000000u);
  EXPECT_EQ(gradient.At(0, 2), 0xFF00007Fu);
  EXPECT_EQ(gradient.At(0, 4), 0xFF0000FFu);

  Surface across(5, 2, 0xFFFFFFFF);
  // At column 2, red 0x7F scaled by alpha 0x80 gives 63 and white adds 255 * 127 / 255 = 127, so
  // red is 190 (0xBE). Green and blue keep only white's 127. Row 1 lies outside the one-row
  // rectangle.
  FillHorizontalGradient(across, {0, 0, 5, 1}, 0xFF000000, 0x00FF0000);  // alpha fades too
  EXPECT_EQ(across.At(0, 0), 0xFF000000u);
  EXPECT_EQ(across.At(2, 0), 0xFFBE7F7Fu);  // half way: 0x807F0000 over white
  EXPECT_EQ(across.At(4, 0), 0xFFFFFFFFu);  // fully transparent: nothing
  EXPECT_EQ(across.At(2, 1), 0xFFFFFFFFu);  // only the rectangle
}

TEST(Shapes, OutlinesStayInsideAndIgnoreAlpha) {
  Surface surface(6, 5);
  // The colour's alpha byte is replaced by 0xFF, so 0x00112233 draws as 0xFF112233. The outline
  // sits on the rectangle's own first and last rows and columns, (0, 0) and (5, 4), and leaves the
  // inside untouched.
  DrawRectangleOutline(surface, {0, 0, 6, 5}, 1, 0x00112233);
  EXPECT_EQ(surface.At(0, 0), 0xFF112233u);
  EXPECT_EQ(surface.At(5, 4), 0xFF112233u);
  EXPECT_EQ(surface.At(2, 2), 0u);

  Surface round(20, 10);
  // With an 8 x 8 ellipse the corner pixel (0, 0) is cut, while the straight parts of the top and
  // left sides are drawn and the middle stays empty.
  DrawRoundRectangleOutline(round, round.Bounds(), 8, 8, 1, 0xFF00FF00);
  EXPECT_EQ(round.At(0, 0), 0u);           // the corner is cut
  EXPECT_EQ(round.At(10, 0), 0xFF00FF00u);  // straight top edge
  EXPECT_EQ(round.At(0, 5), 0xFF00FF00u);
  EXPECT_EQ(round.At(10, 5), 0u);           // not filled

  Surface line(5, 5);
  // A line covers its start up to, but not including, its end point, so (0, 0) to (4, 4) colours
  // exactly four pixels on the diagonal.
  DrawLine(line, {0, 0, 4, 4}, 1, 0xFFABCDEF);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(line.At(i, i), 0xFFABCDEFu);
  EXPECT_EQ(line.At(4, 4), 0u);  // the end point is not drawn
  EXPECT_EQ(line.At(4, 0), 0u);
}

TEST(Shapes, BorderOfOneLinePerSideStaysInsideTheControl) {
  // A 6 x 6 control at (2, 2) with a border drawn as four lines, each from
  // one corner of the item rectangle along a side.
  Surface surface(12, 12);
  const Rect item{2, 2, 8, 8};
  DrawLine(surface, {item.left, item.top, item.right, item.top}, 1, 0xFF000001);
  DrawLine(surface, {item.left, item.top, item.left, item.bottom}, 1, 0xFF000002);
  // The right and bottom sides are drawn at right - 1 and bottom - 1, so all four lie within the
  // item's half-open rectangle. Because the end point is skipped, each line covers exactly the 6
  // pixels of its side.
  DrawLine(surface, {item.right - 1, item.top, item.right - 1, item.bottom}, 1, 0xFF000003);
  DrawLine(surface, {item.left, item.bottom - 1, item.right, item.bottom - 1}, 1, 0xFF000004);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      // A pixel must be drawn exactly when it lies on the 6 x 6 ring made by columns 2 and 7 and
      // rows 2 and 7.
      const bool onEdge = Contains(item, {x, y}) && (x == 2 || x == 7 || y == 2 || y == 7);
      EXPECT_EQ(surface.At(x, y) != 0, onEdge) << x << "," << y;
    }
  Surface dot(3, 3);
  DrawLine(dot, {1, 1, 1, 1}, 1, 0xFF000001);  // no length: nothing
  EXPECT_EQ(dot.At(1, 1), 0u);
}

// The top row of a 1-pixel outline as text: '#' drawn, '.' not.
std::string TopRow(const Surface& surface) {
  std::string row;
  for (int x = 0; x < surface.Width(); ++x) row += surface.At(x, 0) ? '#' : '.';
  return row;
}

TEST(Shapes, PenStylesDashOnePixelPensOnly) {
  // Each pattern is the top row of a 30 x 6 outline and also of a 30-pixel line. Dot is 3 on and 3
  // off, dash is 18 on and 6 off, and the two dash-dot styles put 3-pixel dots after 9-pixel
  // dashes. Only one-pixel pens are patterned: width 2 draws solid, and the null pen draws nothing
  // at any width.
  struct Case {
    int style, width;
    const char* topRow;
  } cases[] = {
      {kPenSolid, 1, "##############################"},
      {kPenDash, 1, "##################......######"},
      {kPenDot, 1, "###...###...###...###...###..."},
      {kPenDashDot, 1, "#########......###......######"},
      {kPenDashDotDot, 1, "#########...###...###...######"},
      {kPenInsideFrame, 1, "##############################"},
      {kPenDash, 2, "##############################"},  // wide pens are solid
      {kPenNull, 1, ".............................."},
      {kPenNull, 3, ".............................."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " width " << c.width);
    Surface rectangle(30, 6);
    DrawRectangleOutline(rectangle, rectangle.Bounds(), c.width, 0xFF102030, c.style);
    EXPECT_EQ(TopRow(rectangle), c.topRow);
    Surface line(30, 1);
    DrawLine(line, {0, 0, 30, 0}, c.width, 0xFF102030, c.style);
    EXPECT_EQ(TopRow(line), c.topRow);
  }

  // The dash goes on round the corner: the right column continues the top
  // row's pattern (30 dots on top leave the dot run at 0 of 3).
  Surface dotted(30, 6);
  DrawRectangleOutline(dotted, dotted.Bounds(), 1, 0xFF102030, kPenDot);
  // The top row ends in a gap at columns 27 to 29. The right column therefore starts a new 3-pixel
  // run at rows 1 to 3, and row 4 begins the next gap.
  EXPECT_NE(dotted.At(29, 1), 0u);
  EXPECT_NE(dotted.At(29, 3), 0u);
  EXPECT_EQ(dotted.At(29, 4), 0u);

  // A dotted rounded outline keeps to the solid one's pixels and draws about
  // half of them.
  Surface solid(40, 20), dots(40, 20);
  DrawRoundRectangleOutline(solid, solid.Bounds(), 10, 10, 1, 0xFF102030);
  DrawRoundRectangleOutline(dots, dots.Bounds(), 10, 10, 1, 0xFF102030, kPenDot);
  int solidCount = 0, dotCount = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      if (dots.At(x, y)) {
        EXPECT_NE(solid.At(x, y), 0u) << x << "," << y;
      }
      solidCount += solid.At(x, y) != 0, dotCount += dots.At(x, y) != 0;
    }
  // With 3 on and 3 off, the dotted count must fall strictly between 40 and 60 percent of the
  // solid outline's pixels.
  EXPECT_GT(dotCount, solidCount * 4 / 10);
  EXPECT_LT(dotCount, solidCount * 6 / 10);
  Surface none(40, 20);
  // The null pen draws nothing even with width 2 and round corners.
  DrawRoundRectangleOutline(none, none.Bounds(), 10, 10, 2, 0xFF102030, kPenNull);
  EXPECT_EQ(TopRow(none), std::string(40, '.'));
}

}  // namespace

#include "ui/render/language_table.h"

namespace {

TEST(LanguageTable, TokensOfKnownIdsAreReplaced) {
  // The text table is global, so it is emptied before and after the test, keeping other texts out
  // of these cases.
  SkinUI::ClearLanguageTexts();
  SkinUI::AddLanguageText(7, L"安装");
  SkinUI::AddLanguageText(12, L"100%{7}");  // a replacement is not searched again
  SkinUI::AddLanguageText(13, L"%{13}");    // a text that is its own token stays
  SkinUI::AddLanguageText(14, L"%%{14}");   // nor does one that holds its own token grow
  struct Case {
    const wchar_t* text;
    const wchar_t* drawn;
  };
  // Only %{digits} with a registered id is replaced, left to right, and inserted text is never
  // scanned again, so a text holding a token, even its own, is copied as it is. A lone %, empty or
  // non-numeric braces and an unclosed brace stay as written. Leading zeros are accepted, but a
  // number too large for 32 bits is no id at all.
  const Case cases[] = {
      {L"%{7}", L"安装"},
      {L"%{8}", L"%{8}"},  // not registered
      {L"%{7} and %{7}", L"安装 and 安装"},
      {L"a %{12} b", L"a 100%{7} b"},
      {L"%{13}", L"%{13}"},
      {L"%{14}", L"%%{14}"},
      {L"%{12}%{14}%{7}", L"100%{7}%%{14}安装"},
      {L"50% %{7}", L"50% 安装"},
      {L"%{} %{x} %{7", L"%{} %{x} %{7"},
      {L"%%{7}", L"%安装"},
      {L"%{0000000007}", L"安装"},  // ten digits are still one id
      {L"%{4294967303}", L"%{4294967303}"},  // 2^32 + 7 is no id, not 7
      {L"%{99999999999999999999999}", L"%{99999999999999999999999}"},
  };
  for (const auto& c : cases) EXPECT_EQ(SkinUI::ReplaceLanguageTokens(c.text), c.drawn) << c.text;
  SkinUI::ClearLanguageTexts();
}

}  // namespace

#include <filesystem>

#include "support/test_files.h"
#include "ui/render/image_loader.h"
#include "ui/skin_state.h"

namespace {

TEST(ImageLoader, SwatchesSkinFilesAndFailures) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "res");
  WriteBytes((folder.Path() / "res" / "dot.png").wstring(), PngOf(1, 1, {0, 0, 255, 255}));
  WriteBytes((folder.Path() / "res" / "empty.png").wstring(), "");
  SkinUI::SetSkinFolderPath(folder.Path().wstring());

  // With an empty resource type the name is a path under the skin folder set above. RGBA blue
  // comes out as ARGB 0xFF0000FF, and the image's resource type stays empty.
  const auto file = SkinUI::LoadImage(L"res\\dot.png", L"", 0);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->pixels.At(0, 0), 0xFF0000FFu);
  EXPECT_TRUE(file->resourceType.empty());

  // kColorResourceType makes the name a colour value, so no file is read.
  const auto swatch = SkinUI::LoadImage(L"#FF102030", SkinUI::kColorResourceType, 0);
  ASSERT_TRUE(swatch);
  EXPECT_EQ(swatch->pixels.At(0, 0), 0xFF102030u);

  // A missing file, an empty file and an unknown resource name each give no image.
  EXPECT_FALSE(SkinUI::LoadImage(L"res\\missing.png", L"", 0));
  EXPECT_FALSE(SkinUI::LoadImage(L"res\\empty.png", L"", 0));
  EXPECT_FALSE(SkinUI::LoadImage(L"NOSUCHIMAGE", L"PNG", 0));  // no such resource
  SkinUI::SetSkinFolderPath(L"");
}

}  // namespace

#include "ui/render/image_table.h"

namespace {

TEST(ImageDescriptionState, LoadsOncePerHostAndDrawsOnEveryPaint) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "res");
  const std::wstring file = (folder.Path() / "res" / "check.png").wstring();
  std::vector<uint8_t> rgba;
  for (int i = 0; i < 15 * 14; ++i) rgba.insert(rgba.end(), {0x16, 0x75, 0xFE, 255});
  WriteBytes(file, PngOf(15, 14, rgba));
  SkinUI::SetSkinFolderPath(folder.Path().wstring());

  SkinUI::ImageTable host;
  SkinUI::ImageDescriptionState state;
  state.SetText(L"file='res\\check.png' dest='0,2,15,16' ");
  Surface surface(20, 20);
  EXPECT_EQ(state.Draw(surface, nullptr, false, {0, 0, 20, 20}, {0, 0, 20, 20}), ImageDraw::Unavailable);  // no host
  EXPECT_EQ(state.Image(), nullptr);
  EXPECT_TRUE(state.Load(&host, false));  // loads only
  ASSERT_NE(state.Image(), nullptr);
  // Load puts the decoded picture into the host's table under its name, and the state points at
  // that same table entry.
  EXPECT_EQ(host.Find(L"res\\check.png"), state.Image());

  std::filesystem::remove(file);  // decoded once: the table keeps serving it
  // Load drew nothing: the surface still equals a fresh all-zero one.
  EXPECT_EQ(surface.Pixels(), Surface(20, 20).Pixels());
  // Item (2, 0) to (20, 20) plus dest '0,2,15,16' gives (2, 2) to (17, 16), the picture's 15 x 14
  // pixels. (16, 15) is its last pixel, and (2, 1) and (17, 2) lie just outside.
  EXPECT_EQ(state.Draw(surface, &host, false, {2, 0, 20, 20}, surface.Bounds()), ImageDraw::Drawn);
  EXPECT_EQ(surface.At(2, 2), 0xFF1675FEu);
  EXPECT_EQ(surface.At(16, 15), 0xFF1675FEu);
  EXPECT_EQ(surface.At(2, 1), 0u);
  EXPECT_EQ(surface.At(17, 2), 0u);
  // Outside the paint rectangle nothing is drawn, which is not the same as
  // having nothing to draw.
  EXPECT_EQ(state.Draw(surface, &host, false, {2, 0, 20, 20}, {0, 17, 20, 20}), ImageDraw::Outside);
  // Paint rows 17 to 19 miss destination rows 2 to 15, so the first call reports Outside while the
  // picture is still available.
  EXPECT_EQ(state.Draw(surface, &host, false, {2, 0, 20, 20}, surface.Bounds(), Rect{30, 0, 40, 10}),
            ImageDraw::Outside);  // a replacement destination outside the item

  // A replacement destination stands for the description's own.
  Surface moved(20, 20);
  // The replacement Rect {5, 5, 10, 8} is used in place of dest. The picture is scaled into those
  // 5 x 3 pixels, and nothing lands at (0, 2) where dest would have put it.
  EXPECT_EQ(state.Draw(moved, &host, false, {0, 0, 20, 20}, moved.Bounds(), Rect{5, 5, 10, 8}), ImageDraw::Drawn);
  EXPECT_EQ(moved.At(5, 5), 0xFF1675FEu);
  EXPECT_EQ(moved.At(9, 7), 0xFF1675FEu);
  EXPECT_EQ(moved.At(10, 7), 0u);
  EXPECT_EQ(moved.At(5, 8), 0u);
  EXPECT_EQ(moved.At(0, 2), 0u);

  SkinUI::ImageDescriptionState other;
  other.SetText(L"res\\check.png");  // the same name comes from the host's table
  EXPECT_EQ(other.Draw(surface, &host, false, {0, 0, 15, 14}, surface.Bounds()), ImageDraw::Drawn);
  // Both states share one entry in the host's table, so the name is decoded once per host.
  EXPECT_EQ(other.Image(), state.Image());

  SkinUI::ImageDescriptionState missing;
  missing.SetText(L"file='res\\none.png'");
  // A file that cannot be read and a state whose text was never set both report Unavailable.
  EXPECT_EQ(missing.Draw(surface, &host, false, {0, 0, 20, 20}, surface.Bounds()), ImageDraw::Unavailable);
  SkinUI::ImageDescriptionState empty;
  EXPECT_EQ(empty.Draw(surface, &host, false, {0, 0, 20, 20}, surface.Bounds()), ImageDraw::Unavailable);

  // Adding a name again replaces the picture where it stands: the state's
  // image stays valid and shows the new one.
  const TImage* before = state.Image();
  std::vector<uint8_t> red;
  for (int i = 0; i < 4 * 4; ++i) red.insert(red.end(), {255, 0, 0, 255});
  const std::string redPng = PngOf(4, 4, red);
  // Add overwrites the TImage already stored under the name and returns that same address. Every
  // state holding the pointer therefore sees the 4 x 4 red picture.
  EXPECT_EQ(host.Add(L"res\\check.png", *DecodeImage(redPng.data(), redPng.size(), 0)), before);
  EXPECT_EQ(state.Image(), before);
  EXPECT_EQ(before->Width(), 4);
  Surface replaced(20, 20);
  EXPECT_EQ(state.Draw(replaced, &host, false, {0, 0, 20, 20}, replaced.Bounds()), ImageDraw::Drawn);
  // The source is cut to the new picture and stretched over the destination.
  EXPECT_EQ(replaced.At(0, 2), 0xFFFF0000u);
  EXPECT_EQ(replaced.At(14, 15), 0xFFFF0000u);
  EXPECT_EQ(replaced.At(15, 2), 0u);
  // A larger picture in its place is shown whole, as the description names
  // no source: its right half (blue) lands in the right half of the
  // destination.
  std::vector<uint8_t> halves;
  // Columns below 15 are opaque red and the rest opaque blue.
  for (int y = 0; y < 28; ++y)
    for (int x = 0; x < 30; ++x) halves.insert(halves.end(), {uint8_t(x < 15 ? 255 : 0), 0, uint8_t(x < 15 ? 0 : 255), 255});
  const std::string halvesPng = PngOf(30, 28, halves);
  EXPECT_EQ(host.Add(L"res\\check.png", *DecodeImage(halvesPng.data(), halvesPng.size(), 0)), before);
  Surface larger(20, 20);
  EXPECT_EQ(state.Draw(larger, &host, false, {0, 0, 20, 20}, larger.Bounds()), ImageDraw::Drawn);
  EXPECT_EQ(larger.At(0, 2), 0xFFFF0000u);
  EXPECT_EQ(larger.At(14, 15), 0xFF0000FFu);
  SkinUI::SetSkinFolderPath(L"");
}

TEST(ImageDescriptionState, SharedModeKeepsTheImageForEveryHost) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "res");
  const std::wstring file = (folder.Path() / "res" / "shared-dot.png").wstring();
  WriteBytes(file, PngOf(1, 1, {0x16, 0x75, 0xFE, 255}));
  SkinUI::SetSkinFolderPath(folder.Path().wstring());

  SkinUI::ImageTable sharing, plain;
  SkinUI::ImageDescriptionState first;
  first.SetText(L"res\\shared-dot.png");
  // Loading with shared set stores the picture in SharedImageTable rather than in the host passed
  // in.
  first.Load(&sharing, true);
  ASSERT_NE(first.Image(), nullptr);
  EXPECT_EQ(sharing.Find(L"res\\shared-dot.png"), nullptr);  // kept in the shared table instead
  EXPECT_EQ(SkinUI::SharedImageTable().Find(L"res\\shared-dot.png"), first.Image());

  std::filesystem::remove(file);  // another host finds it there without loading
  SkinUI::ImageDescriptionState second;
  second.SetText(L"file='res\\shared-dot.png' source='0,0,9,9'");  // cut to the picture
  Surface surface(3, 3);
  // The file is gone, yet the second state still draws, because the lookup reaches the shared
  // table. Its source '0,0,9,9' is larger than the 1 x 1 picture and is cut to it, so only the
  // one-pixel item at (1, 1) is painted.
  EXPECT_EQ(second.Draw(surface, &plain, false, {1, 1, 2, 2}, surface.Bounds()), ImageDraw::Drawn);
  EXPECT_EQ(second.Image(), first.Image());
  EXPECT_EQ(surface.At(1, 1), 0xFF1675FEu);
  EXPECT_EQ(surface.At(2, 2), 0u);
  // Finding the picture in the shared table does not copy it into the plain host's table.
  EXPECT_EQ(plain.Find(L"res\\shared-dot.png"), nullptr);
  SkinUI::SetSkinFolderPath(L"");
}

}  // namespace

#include <functional>

#include "ui/render/text_engine.h"

namespace {

// Every drawing routine, each asked to cover the whole 24 x 16 surface.
struct Routine {
  // Shown by SCOPED_TRACE when a check fails for this routine.
  const char* name;
  std::function<void(Surface&)> draw;
};

std::vector<Routine> EveryRoutine() {
  // Both pictures are static because the lambdas below capture them by reference and run after
  // this function has returned.
  static const TImage picture = CodedImage(6, 6);
  // A uniform 0x80402010 picture with its alpha flag set; the image helper passes that flag on
  // through d.alpha.
  static const TImage half = [] {
    TImage image = CodedImage(24, 16);
    for (uint32_t& p : image.pixels.Pixels()) p = 0x80402010;
    image.alpha = true;
    return image;
  }();
  const Rect all{0, 0, 24, 16};
  // Builds a routine that draws from over the whole 24 x 16 area with the given corners and
  // tiling, and the source set to the full picture.
  const auto image = [all](const TImage& from, Corners corners, bool xtiled) {
    return [all, &from, corners, xtiled](Surface& s) {
      ImageDrawing d;
      d.destination = all;
      d.paint = all;
      d.source = from.pixels.Bounds();
      d.corners = corners;
      d.alpha = from.alpha;
      d.xtiled = xtiled;
      DrawImage(s, from, d);
    };
  };
  // Fills, gradients, three image modes, plain, dotted and rounded outlines, a 3-pixel line and
  // centred text. Each test below expects every one of them to change some pixel inside the clip.
  return {
      {"opaque fill", [all](Surface& s) { FillColor(s, all, 0xFF102030); }},
      {"blended fill", [all](Surface& s) { FillColor(s, all, 0x80102030); }},
      {"vertical gradient", [all](Surface& s) { FillVerticalGradient(s, all, 0xFF000000, 0xFF0000FF); }},
      {"horizontal gradient", [all](Surface& s) { FillHorizontalGradient(s, all, 0xFF000000, 0xFF0000FF); }},
      {"image 1:1", image(half, {}, false)},
      {"nine parts", image(picture, {2, 2, 2, 2}, false)},
      {"tiled centre", image(picture, {1, 1, 1, 1}, true)},
      {"outline", [all](Surface& s) { DrawRectangleOutline(s, {3, 2, 21, 14}, 3, 0xFF102030); }},
      {"dashed outline", [all](Surface& s) { DrawRectangleOutline(s, {3, 2, 21, 14}, 1, 0xFF102030, kPenDot); }},
      {"round outline", [all](Surface& s) { DrawRoundRectangleOutline(s, {2, 1, 22, 15}, 8, 8, 2, 0xFF102030); }},
      {"line", [all](Surface& s) { DrawLine(s, {0, 0, 24, 16}, 3, 0xFF102030); }},
      {"text", [all](Surface& s) {
         FontSpec font;
         font.height = 20;
         CreateTextEngine()->Draw(s, all, L"视频视频视频", 0xFF102030, font, kTextCenter | kTextVCenter | kTextSingleLine);
       }},
  };
}

TEST(Clipping, EveryRoutineKeepsInsideTheClipRectangle) {
  const Rect clip{5, 1, 17, 12};
  for (const Routine& routine : EveryRoutine()) {
    SCOPED_TRACE(routine.name);
    Surface free(24, 16, 0xFFFFFFFF), clipped(24, 16, 0xFFFFFFFF);
    routine.draw(free);
    {
      // The two nested scopes intersect: {0, 0, 17, 12} and {5, 1, 30, 30} leave {5, 1, 17, 12},
      // the clip checked below.
      ScopedClip scope(clipped, {0, 0, 17, 12});
      ScopedClip inner(clipped, {5, 1, 30, 30});  // scopes narrow each other
      routine.draw(clipped);
    }
    EXPECT_FALSE(clipped.Clip().rect);  // the old clip is back
    bool changed = false;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 24; ++x) {
        if (Contains(clip, {x, y})) {
          ASSERT_EQ(clipped.At(x, y), free.At(x, y)) << x << "," << y;  // inside as without a clip
          changed |= clipped.At(x, y) != 0xFFFFFFFF;
        } else {
          ASSERT_EQ(clipped.At(x, y), 0xFFFFFFFFu) << x << "," << y;
        }
      }
    // Each routine must actually draw inside the clip; otherwise an unchanged white surface would
    // match both checks.
    EXPECT_TRUE(changed);
  }
}

TEST(Clipping, RoundedClipLeavesTheCornersUntouched) {
  // The rectangle (2, 1) to (22, 15) with corners rounded by a 10 x 8 ellipse.
  const RoundedRect shape{{2, 1, 22, 15}, {10, 8}};
  for (const Routine& routine : EveryRoutine()) {
    SCOPED_TRACE(routine.name);
    Surface free(24, 16, 0xFFFFFFFF), clipped(24, 16, 0xFFFFFFFF);
    routine.draw(free);
    {
      // A clip given an ellipse follows the rounded shape. Pixels InsideRounded must match the
      // unclipped drawing exactly, and all others must stay white.
      ScopedClip scope(clipped, shape.rect, shape.ellipse);
      routine.draw(clipped);
    }
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 24; ++x) {
        if (InsideRounded(shape, x, y)) {
          ASSERT_EQ(clipped.At(x, y), free.At(x, y)) << x << "," << y;
        } else {
          ASSERT_EQ(clipped.At(x, y), 0xFFFFFFFFu) << x << "," << y;
        }
      }
  }
  // The corner pixels of the rectangle are outside its rounded shape, the
  // middle of each side inside.
  EXPECT_FALSE(InsideRounded(shape, 2, 1));
  EXPECT_FALSE(InsideRounded(shape, 21, 14));
  // (2, 2) is on the left side just one row below the corner, yet still outside the curve; (5, 3),
  // three pixels in, is inside.
  EXPECT_FALSE(InsideRounded(shape, 2, 2));
  EXPECT_TRUE(InsideRounded(shape, 12, 1));
  EXPECT_TRUE(InsideRounded(shape, 2, 8));
  EXPECT_TRUE(InsideRounded(shape, 5, 3));
}

}  // namespace
