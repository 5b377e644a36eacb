// The installer's own skin: every picture the layouts name is in the embedded
// archive with its size and PNG kind, decodes, and looks the part where the
// drawing depends on it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/render/skin_image.h"
#include "ui/skin_archive.h"
#include "ui/skin_resource.h"

namespace {

using namespace SkinUI;

// One expected picture: its archive name, pixel size, and the PNG colour type byte its header must
// carry.
struct PictureCase {
  std::wstring name;
  int width, height;
  int pngColourType;  // 6: RGBA, 3: palette
};

// Builds the 63 expected pictures from name stems plus state suffixes, with palette PNGs (type 3)
// unless a type is given.
std::vector<PictureCase> PictureList() {
  std::vector<PictureCase> cases;
  const auto add = [&](const std::wstring& stem, std::initializer_list<const wchar_t*> suffixes, int w, int h,
                       int type = 3) {
    // Each suffix gives one case, so {L"1", L"2", L"3"} on closebtn yields closebtn1.png to
    // closebtn3.png, all 24 x 24.
    for (const wchar_t* suffix : suffixes) cases.push_back({stem + suffix + L".png", w, h, type});
  };
  add(L"res/common/closebtn", {L"1", L"2", L"3"}, 24, 24);
  add(L"res/common/closebtnM_", {L"1", L"2", L"3"}, 24, 24);
  add(L"res/common/minbtn", {L"1", L"2", L"3"}, 24, 24);
  add(L"res/mainWnd/Cb", {L"1", L"2"}, 15, 14);
  add(L"res/mainWnd/backBtn", {L"1", L"2", L"3"}, 64, 30);
  add(L"res/mainWnd/bg", {L"1", L"2", L"3", L"4"}, 600, 400);
  add(L"res/mainWnd/chDirBtn", {L"1", L"2", L"3"}, 81, 36);
  add(L"res/mainWnd/customeBtn", {L"1", L"2"}, 16, 16);
  add(L"res/mainWnd/experienceBtn", {L"1", L"2", L"3"}, 200, 46);
  add(L"res/mainWnd/installBtn", {L"1", L"2", L"3"}, 200, 46);
  add(L"res/mainWnd/finished", {L""}, 80, 80);
  add(L"res/mainWnd/installDirEdit", {L""}, 340, 36);
  add(L"res/mainWnd/installPrg", {L"1", L"2"}, 520, 8);
  add(L"res/mainWnd/logo", {L""}, 296, 58, 6);  // the only one past 256 colours
  add(L"res/mainWnd/tipLbl", {L""}, 120, 36);
  for (int frame = 0; frame < 25; ++frame) {
    wchar_t name[64];
    // %03d pads the frame number, giving 000.png through 024.png.
    std::swprintf(name, 64, L"res/mainWnd/installBtnAnimate/%03d.png", frame);
    cases.push_back({name, 160, 160, 3});  // 256 colours chosen for it
  }
  add(L"res/MessageBoxWnd/ico", {L"Network", L"Quest", L"Warn"}, 40, 40);
  return cases;
}

// Reads a big-endian 32-bit value, as PNG stores its header fields; there is no bounds check, so
// callers must have at least at + 4 bytes.
uint32_t Big32(const std::vector<unsigned char>& bytes, size_t at) {
  return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

class SkinPictures : public testing::Test {
 protected:
  // Opens the embedded archive once for the whole suite; if that fails, archive_ stays null and
  // every test fails on its first lookup.
  static void SetUpTestSuite() {
    const ResourceBytes resource = FindSkinResource(nullptr, kSkinResourceId);
    archive_ = OpenSkinArchiveFromMemory(resource.data, resource.size);
  }
  static void TearDownTestSuite() { CloseSkinArchive(archive_); }

  // Copies one entry out of the archive, giving nullopt for a missing name or a failed read, so
  // callers can test presence and content with one call.
  static std::optional<std::vector<unsigned char>> Bytes(const std::wstring& name) {
    uint32_t index = 0;
    uint64_t size = 0;
    if (!archive_ || FindArchiveEntry(archive_, name, &index, &size) != kArchiveOk) return std::nullopt;
    std::vector<unsigned char> bytes(size);
    if (ReadArchiveEntry(archive_, index, bytes.data()) != kArchiveOk) return std::nullopt;
    return bytes;
  }
  static TImage Decoded(const std::wstring& name) {
    const std::optional<std::vector<unsigned char>> bytes = Bytes(name);
    std::optional<TImage> image = bytes ? DecodeImage(bytes->data(), bytes->size(), 0) : std::nullopt;
    // A failed lookup or decode gives a default TImage rather than an optional, so callers can
    // check its sizes without unwrapping.
    return image ? std::move(*image) : TImage{};
  }

  static SkinArchive* archive_;
};
SkinArchive* SkinPictures::archive_ = nullptr;

TEST_F(SkinPictures, EveryPictureIsThereWithItsSizeAndKind) {
  ASSERT_TRUE(archive_);
  const std::vector<PictureCase> cases = PictureList();
  // 3 + 3 + 3 + 2 + 3 + 4 + 3 + 2 + 3 + 3 + 1 + 1 + 2 + 1 + 1 + 25 frames + 3 icons comes to 63.
  ASSERT_EQ(cases.size(), 63u);
  for (const PictureCase& picture : cases) {
    SCOPED_TRACE(std::string(picture.name.begin(), picture.name.end()));
    const std::optional<std::vector<unsigned char>> bytes = Bytes(picture.name);
    ASSERT_TRUE(bytes);
    // The signature (8), chunk length (4), chunk type (4), IHDR data (13) and CRC (4) come to 33
    // bytes, which covers the reads at offsets 16 to 25 below.
    ASSERT_GT(bytes->size(), 33u);
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(std::string(bytes->begin() + 12, bytes->begin() + 16), "IHDR");
    EXPECT_EQ(Big32(*bytes, 16), uint32_t(picture.width));
    EXPECT_EQ(Big32(*bytes, 20), uint32_t(picture.height));
    EXPECT_EQ((*bytes)[24], 8);  // bits per sample or palette index
    EXPECT_EQ((*bytes)[25], picture.pngColourType);
    const TImage image = Decoded(picture.name);
    EXPECT_EQ(image.Width(), picture.width);
    EXPECT_EQ(image.Height(), picture.height);
  }
  // Nothing else under res/: the disabled states the layouts also name are
  // absent on purpose (they draw no image).
  size_t pictures = 0;
  // rfind with position 0 is a prefix test, and entries with no bytes are skipped, so only files
  // under res/ are counted.
  for (const ArchiveEntry& entry : archive_->entries) pictures += entry.name.rfind(L"res/", 0) == 0 && !entry.bytes.empty();
  EXPECT_EQ(pictures, cases.size());
  EXPECT_FALSE(Bytes(L"res/common/closebtn4.png"));
}

TEST_F(SkinPictures, PagesShareOneBackgroundAndTheAnimationMoves) {
  const std::optional<std::vector<unsigned char>> first = Bytes(L"res/mainWnd/bg1.png");
  ASSERT_TRUE(first);
  for (const wchar_t* other : {L"res/mainWnd/bg2.png", L"res/mainWnd/bg3.png", L"res/mainWnd/bg4.png"}) {
    ASSERT_TRUE(Bytes(other));
    EXPECT_EQ(*Bytes(other), *first);
  }
  // Opaque, so the window never shows through its background.
  const TImage background = Decoded(L"res/mainWnd/bg1.png");
  EXPECT_FALSE(background.alpha);

  // Pixel vectors are the keys and emplace keeps the first of any equal keys, so the map's size
  // counts the distinct frames.
  std::map<std::vector<uint32_t>, int> frames;
  for (int frame = 0; frame < 25; ++frame) {
    wchar_t name[64];
    std::swprintf(name, 64, L"res/mainWnd/installBtnAnimate/%03d.png", frame);
    const TImage image = Decoded(name);
    // Its chosen colours never turn the clear surround into a faint veil.
    EXPECT_EQ(image.pixels.Pixels().front(), 0u) << frame;
    EXPECT_EQ(image.pixels.Pixels().back(), 0u) << frame;
    frames.emplace(image.pixels.Pixels(), frame);
  }
  EXPECT_EQ(frames.size(), 25u);  // no two frames alike
}

TEST_F(SkinPictures, ProgressPicturesKeepRoundEndsWhenTheBarIsShorter) {
  for (const wchar_t* name : {L"res/mainWnd/installPrg1.png", L"res/mainWnd/installPrg2.png"}) {
    SCOPED_TRACE(std::string(name, name + std::wcslen(name)));
    const TImage picture = Decoded(name);
    ASSERT_EQ(picture.Width(), 520);
    // The bar is half the picture's 520 width, so the middle must shrink while the 2-pixel corners
    // are drawn as they are.
    Surface bar(260, 8);
    ImageDrawing drawing;
    drawing.destination = drawing.paint = bar.Bounds();
    drawing.source = picture.pixels.Bounds();
    drawing.corners = {2, 2, 2, 2};
    drawing.alpha = picture.alpha;
    DrawImage(bar, picture, drawing);
    // Rounded: the outermost corner pixel is partly transparent, the middle opaque.
    EXPECT_LT(AlphaOf(picture.pixels.At(0, 0)), 255);
    EXPECT_EQ(AlphaOf(picture.pixels.At(260, 4)), 255);
    for (int y = 0; y < 8; ++y)
      for (int x : {0, 1}) {
        EXPECT_EQ(bar.At(x, y), picture.pixels.At(x, y)) << x << "," << y;
        // Bar columns 258 and 259 must match picture columns 518 and 519, which shows the right
        // end was copied rather than squeezed.
        EXPECT_EQ(bar.At(259 - x, y), picture.pixels.At(519 - x, y)) << x << "," << y;
      }
  }
}

}  // namespace
