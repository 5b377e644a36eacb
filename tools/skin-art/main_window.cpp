// The main window's pictures: background, buttons, check box, folder field,
// progress track and fill, completion mark, logo and the licence tip.
#include <cmath>

#include "skin-art/pictures.h"
#include "skin-art/shapes.h"
#include "skin-art/style.h"
#include "skin-art/text.h"

namespace Art {
namespace {

const Shape kEverywhere = [](float, float) { return -1e9f; };

// Light at the top, white below, with two soft blue glows.
Canvas Background() {
  Canvas canvas(600, 400);
  canvas.Fill(kEverywhere, [](float, float y) { return Mix(Hex(0xFFEDF4FF), Style::kWhite, y / 260); });
  const auto glow = [](float cx, float cy, float radius, float peak) {
    return [=](float x, float y) {
      const float t = std::max(0.0f, 1 - std::hypot(x - cx, y - cy) / radius);
      return WithAlpha(Style::kAccent, peak * t * t);
    };
  };
  canvas.Fill(kEverywhere, glow(560, -30, 300, 0.10f));
  canvas.Fill(kEverywhere, glow(-40, 420, 260, 0.05f));
  return canvas;
}

Rgba StateColour(int state) {
  return state == 0 ? Style::kAccent : state == 1 ? Style::kAccentHot : Style::kAccentPushed;
}

// A filled button, a little lighter at the top unless pushed.
Canvas FilledButton(int width, int height, float radius, int state) {
  Canvas canvas(width, height);
  const Rgba base = StateColour(state);
  const Rgba top = state == 2 ? base : Mix(base, Style::kWhite, 0.10f);
  canvas.Fill(RoundedBox(0, 0, width, height, radius),
              [=](float, float y) { return Mix(top, base, y / height); });
  return canvas;
}

Canvas CheckBox(bool checked) {
  Canvas canvas(15, 14);
  if (checked) {
    canvas.Fill(RoundedBox(0, 0, 14, 14, 3), Style::kAccent);
    canvas.Fill(Polyline({{3.5f, 7}, {6, 9.5f}, {10.5f, 4.5f}}, 1.7f), Style::kWhite);
  } else {
    canvas.Fill(RoundedBox(0, 0, 14, 14, 3), Hex(0xFFB4BDCE));
    canvas.Fill(RoundedBox(1, 1, 13, 13, 2), Style::kWhite);
  }
  return canvas;
}

// The back button: a chevron, the text beside it is the control's.
Canvas BackButton(int state) {
  Canvas canvas(64, 30);
  if (state > 0)
    canvas.Fill(RoundedBox(0, 0, 64, 30, 4), state == 1 ? Style::kAccentLight : Mix(Style::kAccentLight, Style::kAccent, 0.12f));
  const Rgba mark = state == 0 ? Style::kInkSoft : state == 1 ? Style::kAccent : Style::kAccentPushed;
  canvas.Fill(Polyline({{15, 9.5f}, {9.5f, 15}, {15, 20.5f}}, 1.8f), mark);
  return canvas;
}

// The custom-install link's arrow, in one colour.
Canvas LinkArrow(Rgba colour) {
  Canvas canvas(16, 16);
  canvas.Fill(Polyline({{6.5f, 4.5f}, {10, 8}, {6.5f, 11.5f}}, 1.5f), colour);
  return canvas;
}

Canvas FolderField() {
  Canvas canvas(340, 36);
  canvas.Fill(RoundedBox(0, 0, 340, 36, 4), Style::kBorder);
  canvas.Fill(RoundedBox(1, 1, 339, 35, 3), Style::kWhite);
  return canvas;
}

// Track and fill: 2-pixel round ends, which the bar keeps when it stretches.
Canvas Progress(bool fill) {
  Canvas canvas(520, 8);
  if (fill)
    canvas.Fill(RoundedBox(0, 0, 520, 8, 2), [](float x, float) { return Mix(Style::kAccentBright, Style::kAccent, x / 520); });
  else
    canvas.Fill(RoundedBox(0, 0, 520, 8, 2), Style::kTrack);
  return canvas;
}

Canvas Finished() {
  Canvas canvas(80, 80);
  canvas.Fill(Circle(40, 40, 40), WithAlpha(Style::kAccent, 0.12f));
  canvas.Fill(Circle(40, 40, 32), [](float, float y) {
    return Mix(Mix(Style::kAccent, Style::kWhite, 0.12f), Style::kAccent, (y - 8) / 64);
  });
  canvas.Fill(Polyline({{27, 41}, {36, 50}, {53, 32}}, 6), Style::kWhite);
  return canvas;
}

// The product's mark (a play sign on a blue tile) and its name.
Canvas Logo() {
  Canvas canvas(296, 58);
  canvas.Fill(RoundedBox(3, 3, 55, 55, 13), [](float, float y) {
    return Mix(Mix(Style::kAccent, Style::kWhite, 0.18f), Style::kAccent, (y - 3) / 52);
  });
  canvas.Fill(Polygon({{23, 18.5f}, {23, 39.5f}, {40, 29}}, 1.5f), Style::kWhite);
  const std::wstring brand = L"Pellux", product = L"视频工具箱";
  SkinUI::FontSpec font;
  font.bold = true;
  constexpr int kTextLeft = 67;
  for (font.height = 30; font.height > 12; --font.height)
    if (kTextLeft + TextWidth(brand, font) + TextWidth(product, font) <= canvas.Width()) break;
  const unsigned style = SkinUI::kTextSingleLine | SkinUI::kTextVCenter;
  const int brandWidth = TextWidth(brand, font);
  DrawText(canvas, {kTextLeft, 0, kTextLeft + brandWidth, 58}, brand, Style::kAccent, font, style);
  DrawText(canvas, {kTextLeft + brandWidth, 0, 296, 58}, product, Style::kInk, font, style);
  return canvas;
}

// The licence tip: a dark bubble pointing down at the check box below it.
// The label shows it at 116 x 32, so it is drawn at that size.
Canvas Tip() {
  Canvas shown(116, 32);
  shown.Fill(Union(RoundedBox(0, 0, 116, 26, 4), Polygon({{11, 25}, {23, 25}, {17, 31}})),
             WithAlpha(Style::kInk, 0.92f));
  SkinUI::FontSpec font;
  DrawText(shown, {0, 0, 116, 26}, L"请先同意用户协议", Style::kWhite, font,
           SkinUI::kTextSingleLine | SkinUI::kTextVCenter | SkinUI::kTextCenter);
  return SpreadForShrinking(shown, 120, 36);
}

}  // namespace

void AddMainWindowPictures(Pictures& pictures) {
  const Canvas background = Background();
  for (int page = 1; page <= 4; ++page)
    pictures.push_back({"res/mainWnd/bg" + std::to_string(page) + ".png", background});
  const auto states = [&](const std::string& stem, const auto& draw) {
    for (int state = 0; state < 3; ++state)
      pictures.push_back({"res/mainWnd/" + stem + std::to_string(state + 1) + ".png", draw(state)});
  };
  states("installBtn", [](int state) { return FilledButton(200, 46, 23, state); });
  states("experienceBtn", [](int state) { return FilledButton(200, 46, 23, state); });
  states("chDirBtn", [](int state) { return FilledButton(81, 36, 4, state); });
  states("backBtn", BackButton);
  pictures.push_back({"res/mainWnd/Cb1.png", CheckBox(false)});
  pictures.push_back({"res/mainWnd/Cb2.png", CheckBox(true)});
  pictures.push_back({"res/mainWnd/customeBtn1.png", LinkArrow(Hex(0xFF606178))});
  pictures.push_back({"res/mainWnd/customeBtn2.png", LinkArrow(Hex(0xFF282A43))});
  pictures.push_back({"res/mainWnd/installDirEdit.png", FolderField()});
  pictures.push_back({"res/mainWnd/installPrg1.png", Progress(false)});
  pictures.push_back({"res/mainWnd/installPrg2.png", Progress(true)});
  pictures.push_back({"res/mainWnd/finished.png", Finished()});
  pictures.push_back({"res/mainWnd/logo.png", Logo()});
  pictures.push_back({"res/mainWnd/tipLbl.png", Tip()});
}

}  // namespace Art
