// Image descriptions as a skin's image attributes write them, parsed, their
// picture looked up, and drawn into an item as a control paints them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/render/image_table.h"
#include "utils/text_convert.h"

namespace {

// A 12 x 10 picture with translucent and masked-out pixels.
SkinUI::TImage Picture() {
  SkinUI::TImage image;
  image.pixels = SkinUI::Surface(12, 10, 0xFF336699u);
  for (int x = 0; x < 12; ++x) image.pixels.Row(x % 10)[x] = 0x80402010u;
  image.alpha = true;
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::wstring text =
      Utils::NarrowToWide(std::string(reinterpret_cast<const char*>(data), size), Utils::kUtf8CodePage);
  // The host's table as a window has it: the names the seeds use are
  // there, so descriptions reach the drawing; others go to the skin loader.
  SkinUI::ImageTable table;
  table.Add(L"res\\mainWnd\\Cb1.png", Picture());
  table.Add(L"a.png", Picture());
  SkinUI::Surface surface(64, 48);
  SkinUI::ImageDescriptionState state;
  state.SetText(text);
  state.Draw(surface, &table, false, {8, 6, 56, 40}, surface.Bounds());
  // The same description drawn again into a smaller paint rectangle, with a
  // control's own destination.
  state.Draw(surface, &table, false, {8, 6, 56, 40}, {10, 10, 30, 30}, SkinUI::Rect{1, 2, 20, 30});
  return 0;
}
