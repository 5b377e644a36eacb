// The title row's buttons: close and minimise of the main window, close of
// the dialogs. Normal: a faint mark on nothing; hot and pushed: a darker mark
// on a light, then a firmer, rounded tint.
#include "skin-art/pictures.h"
#include "skin-art/shapes.h"
#include "skin-art/style.h"

namespace Art {
namespace {

constexpr int kSize = 24;

Canvas TitleButton(int state, const Shape& mark) {
  Canvas canvas(kSize, kSize);
  if (state > 0) canvas.Fill(RoundedBox(0, 0, kSize, kSize, 4), WithAlpha(Style::kInk, state == 1 ? 0.07f : 0.14f));
  canvas.Fill(mark, state == 0 ? Style::kInkFaint : Style::kInk);
  return canvas;
}

Shape Cross(float inset, float width) {
  return Union(Stroke({inset, inset}, {kSize - inset, kSize - inset}, width),
               Stroke({kSize - inset, inset}, {inset, kSize - inset}, width));
}

}  // namespace

void AddTitleButtons(Pictures& pictures) {
  const Shape minus = RoundedBox(7, 11, 17, 13, 0);  // two whole rows: crisp
  const struct {
    const char* stem;
    Shape mark;
  } kinds[] = {{"closebtn", Cross(7.5f, 1.6f)}, {"closebtnM_", Cross(8, 1.5f)}, {"minbtn", minus}};
  for (const auto& kind : kinds)
    for (int state = 0; state < 3; ++state)
      pictures.push_back({std::string("res/common/") + kind.stem + std::to_string(state + 1) + ".png",
                          TitleButton(state, kind.mark)});
}

}  // namespace Art
