// A control's painting steps: background colour, background image, status
// image, text, border, inside its rounded clip when it has one.
#include "ui/control.h"
#include "ui/control_host.h"
#include "ui/render/shapes.h"

namespace SkinUI {

bool CControlUI::Paint(Surface& surface, const Rect& paint, CControlUI* stop) {
  if (Intersect(paint, item_).IsEmpty()) return true;
  if (!OnPaint(this)) return true;
  if (!DoPaint(surface, paint, stop)) return false;
  // A cover lies over the control and is painted over it.
  if (cover_ && cover_->IsVisible()) return cover_->Paint(surface, paint, stop);
  return true;
}

bool CControlUI::DoPaint(Surface& surface, const Rect& paint, CControlUI*) {
  std::optional<ScopedClip> rounded;
  if (borderRound_.cx > 0 || borderRound_.cy > 0) rounded.emplace(surface, item_, borderRound_);
  PaintBkColor(surface, paint);
  PaintBkImage(surface, paint);
  PaintStatusImage(surface, paint);
  PaintText(surface, paint);
  PaintBorder(surface, paint);
  return true;
}

void CControlUI::PaintBkColor(Surface& surface, const Rect& paint) {
  if (bkColor_ == 0) return;
  if (bkColor2_ == 0) {
    // An opaque colour covers only what is repainted; the rest is the same.
    FillColor(surface, bkColor_ >= 0xFF000000 ? Intersect(paint, item_) : item_, bkColor_);
    return;
  }
  if (bkColor3_ == 0) {
    FillVerticalGradient(surface, item_, bkColor_, bkColor2_);
    return;
  }
  Rect upper = item_;
  upper.bottom = (item_.top + item_.bottom) / 2;
  FillVerticalGradient(surface, upper, bkColor_, bkColor2_);
  Rect lower = item_;
  lower.top = upper.bottom;
  FillVerticalGradient(surface, lower, bkColor2_, bkColor3_);
}

void CControlUI::PaintBkImage(Surface& surface, const Rect& paint) { DrawImage(surface, bkImage_, paint); }

ImageDraw CControlUI::DrawImage(Surface& surface, ImageDescriptionState& image, const Rect& paint,
                                const std::optional<Rect>& dest) {
  if (!host_) return ImageDraw::Unavailable;
  return image.Draw(surface, &host_->Resources().images, host_->Resources().sharedMode, item_, paint, dest);
}

void CControlUI::PaintBorder(Surface& surface, const Rect&) {
  const Rect& b = borderSize_;
  if (b.left <= 0 && b.top <= 0 && b.right <= 0 && b.bottom <= 0) return;
  if (borderColor_ == 0 && focusBorderColor_ == 0) return;
  const Color color = IsFocused() && focusBorderColor_ != 0 ? focusBorderColor_ : borderColor_;
  if (b.left > 0 && (borderRound_.cx > 0 || borderRound_.cy > 0)) {
    DrawRoundRectangleOutline(surface, item_, borderRound_.cx, borderRound_.cy, b.left, color, borderStyle_);
    return;
  }
  if (b.left == b.top && b.left == b.right && b.left == b.bottom) {
    DrawRectangleOutline(surface, item_, b.left, color, borderStyle_);
    return;
  }
  // One line per side, each pen lying inside the item along its edge (a
  // line leaves out its end point, and a pen of width w covers w / 2 before
  // the line's position); the square pen ends are cut at the item, so
  // nothing is painted past the control.
  const ScopedClip inside(surface, item_);
  const Rect& r = item_;
  const auto inner = [](int w) { return w / 2; };                // from the left or top edge
  const auto outer = [](int edge, int w) { return edge - w + w / 2; };  // from the right or bottom edge
  if (b.left > 0) {
    const int x = r.left + inner(b.left);
    DrawLine(surface, {x, r.top, x, r.bottom}, b.left, color, borderStyle_);
  }
  if (b.top > 0) {
    const int y = r.top + inner(b.top);
    DrawLine(surface, {r.left, y, r.right, y}, b.top, color, borderStyle_);
  }
  if (b.right > 0) {
    const int x = outer(r.right, b.right);
    DrawLine(surface, {x, r.top, x, r.bottom}, b.right, color, borderStyle_);
  }
  if (b.bottom > 0) {
    const int y = outer(r.bottom, b.bottom);
    DrawLine(surface, {r.left, y, r.right, y}, b.bottom, color, borderStyle_);
  }
}

}  // namespace SkinUI
