// The installing page's animation: a blue arc with a fading tail running
// round a light track, a download mark in the middle. Frame n is turned by
// n/25 of a circle, so frame 25 would be frame 0 again and the loop is seamless;
// the mark bobs once per loop.
#include <cmath>
#include <cstdio>
#include <numbers>

#include "skin-art/pictures.h"
#include "skin-art/shapes.h"
#include "skin-art/style.h"

namespace Art {
namespace {

constexpr int kFrames = 25;
constexpr float kCentre = 80, kRadius = 58, kWidth = 8, kSweep = 150;

Canvas Frame(int frame) {
  Canvas canvas(160, 160);
  canvas.Fill(Ring(kCentre, kCentre, kRadius, kWidth), Style::kAccentLight);
  const float start = -90 - kSweep + 360.0f * frame / kFrames;
  canvas.Fill(Arc(kCentre, kCentre, kRadius, kWidth, start, kSweep), [=](float x, float y) {
    float along = AngleAround(kCentre, kCentre, x, y) - start;
    along -= 360 * std::floor(along / 360);
    // Past the head (its round end) full strength; past the tail nothing.
    const float t = along <= kSweep ? along / kSweep : (along < kSweep + 20 ? 1.0f : 0.0f);
    return WithAlpha(Style::kAccent, t * t);
  });
  const float bob = 2.5f * std::sin(2 * std::numbers::pi_v<float> * frame / kFrames);
  const Shape arrow = Union(Stroke({80, 58 + bob}, {80, 86 + bob}, 6),
                            Polyline({{69, 76 + bob}, {80, 87 + bob}, {91, 76 + bob}}, 6));
  const Shape tray = Polyline({{62, 88}, {62, 99}, {98, 99}, {98, 88}}, 6);
  canvas.Fill(Union(arrow, tray), Style::kAccent);
  return canvas;
}

}  // namespace

void AddLoadingFrames(Pictures& pictures) {
  for (int frame = 0; frame < kFrames; ++frame) {
    char name[64];
    std::snprintf(name, sizeof name, "res/mainWnd/installBtnAnimate/%03d.png", frame);
    pictures.push_back({name, Frame(frame), true});  // 256 colours are plenty for a spinner
  }
}

}  // namespace Art
