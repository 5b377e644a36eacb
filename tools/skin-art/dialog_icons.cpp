// The dialogs' icons: a white mark on a round badge. Network (signal waves)
// and question in the accent blue, warning in amber.
#include "skin-art/pictures.h"
#include "skin-art/shapes.h"
#include "skin-art/style.h"

namespace Art {
namespace {

Canvas Badge(Rgba colour, const Shape& mark) {
  Canvas canvas(40, 40);
  canvas.Fill(Circle(20, 20, 20), colour);
  canvas.Fill(mark, Style::kWhite);
  return canvas;
}

Shape SignalWaves() {
  const float cx = 20, cy = 28;
  return Union(Circle(cx, cy, 2.4f),
               Union(Arc(cx, cy, 7.5f, 3, 225, 90), Arc(cx, cy, 13.5f, 3, 225, 90)));
}

Shape QuestionMark() {
  // A hook over the top from the left, down into a short stem, and a dot.
  const Shape hook = Arc(20, 15, 5.5f, 3.2f, 180, 240);
  const Shape stem = Polyline({{22.75f, 19.76f}, {20, 22.5f}, {20, 24}}, 3.2f);
  return Union(Union(hook, stem), Circle(20, 30, 2.1f));
}

Shape ExclamationMark() { return Union(Stroke({20, 10}, {20, 23.5f}, 3.4f), Circle(20, 29.5f, 2.1f)); }

}  // namespace

void AddDialogIcons(Pictures& pictures) {
  pictures.push_back({"res/MessageBoxWnd/icoNetwork.png", Badge(Style::kAccent, SignalWaves())});
  pictures.push_back({"res/MessageBoxWnd/icoQuest.png", Badge(Style::kAccent, QuestionMark())});
  pictures.push_back({"res/MessageBoxWnd/icoWarn.png", Badge(Style::kWarning, ExclamationMark())});
}

}  // namespace Art
