// How long a full repaint of the installer's 600 x 400 window takes with the
// software renderer, with the skin's own pictures: the background, the
// progress track and fill in nine parts, eight buttons with alpha and four
// lines of text.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "ui/render/skin_image.h"
#include "ui/render/surface.h"
#include "ui/render/text_engine.h"
#include "ui/skin_archive.h"
#include "ui/skin_resource.h"

namespace {

using namespace SkinUI;
using Clock = std::chrono::steady_clock;

// Each round times one full repaint. With 300 rounds the median is a steady figure, and kTargetMs
// is the limit that figure is checked against.
constexpr int kRounds = 300;
constexpr double kTargetMs = 4.0;

// A picture of the embedded skin, decoded as the toolkit does.
TImage Picture(const SkinArchive* archive, const wchar_t* name) {
  // Finds the entry by name, sizes the buffer from the entry's reported size, reads it and decodes
  // it. A null archive, a missing entry, a failed read or a failed decode all end the program with
  // status 1, so no round is ever timed without a picture.
  uint32_t index = 0;
  uint64_t size = 0;
  std::vector<unsigned char> bytes;
  if (archive && FindArchiveEntry(archive, name, &index, &size) == kArchiveOk) {
    bytes.resize(size);
    if (ReadArchiveEntry(archive, index, bytes.data()) == kArchiveOk)
      if (std::optional<TImage> image = DecodeImage(bytes.data(), bytes.size(), 0)) return *image;
  }
  std::fprintf(stderr, "render-bench: %ls is not a picture of the skin\n", name);
  std::exit(1);
}

// The paint area is the whole surface and the source is the whole picture. The corners give the
// insets of the nine-part stretch, and the alpha flag comes from the decoded picture.
void Draw(Surface& surface, const TImage& image, Rect destination, Corners corners) {
  ImageDrawing drawing;
  drawing.destination = destination;
  drawing.paint = surface.Bounds();
  drawing.source = image.pixels.Bounds();
  drawing.corners = corners;
  drawing.alpha = image.alpha;
  DrawImage(surface, image, drawing);
}

}  // namespace

int main() {
  // All pictures are decoded, and the archive closed, before the loop, so the timing covers
  // drawing alone.
  const ResourceBytes skin = FindSkinResource(nullptr, kSkinResourceId);
  SkinArchive* archive = OpenSkinArchiveFromMemory(skin.data, skin.size);
  const TImage background = Picture(archive, L"res\\mainWnd\\bg1.png");
  const TImage track = Picture(archive, L"res\\mainWnd\\installPrg1.png");
  const TImage fill = Picture(archive, L"res\\mainWnd\\installPrg2.png");
  const TImage buttons[] = {Picture(archive, L"res\\mainWnd\\installBtn1.png"),
                            Picture(archive, L"res\\mainWnd\\chDirBtn2.png"),
                            Picture(archive, L"res\\mainWnd\\backBtn2.png"),
                            Picture(archive, L"res\\common\\closebtn2.png")};
  CloseSkinArchive(archive);
  auto text = CreateTextEngine();
  FontSpec font;
  font.height = 14;
  Surface surface(600, 400);

  std::vector<double> times;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = Clock::now();
    // The background goes over surface.Bounds() first, so each round redraws the whole window
    // rather than only part of it.
    Draw(surface, background, surface.Bounds(), {});
    Draw(surface, track, {40, 300, 560, 308}, {2, 2, 2, 2});
    // The fill is drawn over the track with the same insets. It spans 40 to 300 of the track's 40
    // to 560, which is 260 of 520 pixels, a half-full bar.
    Draw(surface, fill, {40, 300, 300, 308}, {2, 2, 2, 2});
    // Each button picture twice, stretched in nine parts to a 120 x 32 button.
    for (int i = 0; i < 8; ++i)
      Draw(surface, buttons[i % 4], {20 + (i % 4) * 145, 330 + (i / 4) * 34, 140 + (i % 4) * 145, 362 + (i / 4) * 34},
           {6, 6, 6, 6});
    const wchar_t* lines[] = {L"Pellux视频工具箱", L"正在安装，请稍候…", L"安装目录：C:\\Program Files\\PXVideoTools",
                              L"已下载 37%"};
    // Each text box is 30 pixels tall and 40 apart: i = 3 gives 180 to 210. Only the title line is
    // centred.
    for (int i = 0; i < 4; ++i)
      text->Draw(surface, {40, 60 + i * 40, 560, 90 + i * 40}, lines[i], 0xFF333333, font,
                 kTextVCenter | kTextSingleLine | (i == 0 ? kTextCenter : kTextLeft));
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  // With 300 sorted times this takes index 150, the upper of the two middle values; times.front()
  // is the fastest round.
  const double median = times[times.size() / 2];
  std::printf("Repaint of 600 x 400 (background, progress in nine parts, 8 buttons, 4 text lines): "
              "median %.3f ms, best %.3f ms over %d rounds (target < %.1f ms: %s)\n",
              median, times.front(), kRounds, kTargetMs, median < kTargetMs ? "met" : "MISSED");
  return 0;
}
