/*
 * Draws a drop shadow in a layered window that follows a parent window. Create makes the layered
 * window and sets the status bits from the parent's state. The setters check and store settings
 * and redraw only while the shadow is visible, and OnParentMessage, fed the parent's messages,
 * moves, hides, shows and redraws it. status_ holds kEnabled, kVisible and kParentVisible. Update
 * renders either the nine-part image or ComputeShadow's bitmap at the parent's client size and
 * places it at Place. A redraw that has to wait sets updatePending_ and is done on the parent's
 * next kPaint.
 */
#include "ui/wnd_shadow.h"

#include "ui/render/image_loader.h"
#include "ui/window_system.h"

namespace SkinUI {

bool CWndShadow::Initialize() { return RegisterShadowWindowClass(); }

bool CWndShadow::Create(INativeWindowUI& parent) {
  parent_ = &parent;
  window_ = parent.CreateLayeredWindow();
  // On failure status_ stays 0 and window_ is empty, so OnParentMessage ignores every later
  // message.
  if (!window_) return false;
  if (!parent.IsVisible()) {
    status_ = kEnabled;
  } else if (parent.IsMinimized() || parent.IsMaximized()) {
    // Enabled but not shown: a later kSize that is neither maximised nor minimised, or a
    // kShowWindow, shows it.
    status_ = kEnabled | kParentVisible;
  } else {
    status_ = kEnabled | kVisible | kParentVisible;
    window_->Show(true);
    Update();
  }
  return true;
}

namespace {
bool Within(int value, int low, int high) { return value >= low && value <= high; }
}  // namespace

bool CWndShadow::SetSize(int size) {
  // SetSize(25) returns false and keeps the old size; accepted values fit the int8_t field.
  if (!Within(size, -20, 20)) return false;
  settings_.size = static_cast<int8_t>(size);
  if (IsVisible()) Update();
  return true;
}

bool CWndShadow::SetSharpness(int sharpness) {
  if (!Within(sharpness, 0, 20)) return false;
  settings_.sharpness = static_cast<uint8_t>(sharpness);
  if (IsVisible()) Update();
  return true;
}

bool CWndShadow::SetDarkness(int darkness) {
  if (!Within(darkness, 0, 255)) return false;
  settings_.darkness = static_cast<uint8_t>(darkness);
  if (IsVisible()) Update();
  return true;
}

bool CWndShadow::SetPosition(int x, int y) {
  if (!Within(x, -20, 20) || !Within(y, -20, 20)) return false;
  settings_.offsetX = static_cast<int8_t>(x);
  settings_.offsetY = static_cast<int8_t>(y);
  if (IsVisible()) Update();
  return true;
}

bool CWndShadow::SetColor(uint32_t color) {
  settings_.color = color;
  if (IsVisible()) Update();
  return true;
}

bool CWndShadow::SetImage(const std::wstring& name, const Rect& corners, const Rect& holeOffsets) {
  std::optional<TImage> image = LoadImage(name, L"", 0);
  if (!image) return false;
  image_ = std::move(image);
  imageCorners_ = corners;
  holeOffsets_ = holeOffsets;
  if (IsVisible()) Update();
  return true;
}

Point CWndShadow::Place() const {
  const Rect r = parent_->WindowRect();
  // With an image, the shadow sits outward by the image corners: a parent at (100,100) with
  // corners of 10 gives (90,90).
  if (image_) return {r.left - imageCorners_.left, r.top - imageCorners_.top};
  // Without one, offset and size move it: a parent at (100,100) with offset (3,3) and size 5 gives
  // (98,98).
  return {r.left + settings_.offsetX - settings_.size, r.top + settings_.offsetY - settings_.size};
}

void CWndShadow::Update() {
  if (!window_ || !parent_ || !parent_->IsAlive()) return;
  updatePending_ = false;
  const Size size = parent_->ClientSize();
  Surface bitmap;
  if (image_) {
    const Rect& c = imageCorners_;
    // The bitmap is the client size grown by the corners on each side: a 400x300 client with
    // corners of 10 gives 420x320.
    bitmap = Surface(size.cx + c.left + c.right, size.cy + c.top + c.bottom);
    ImageDrawing drawing;
    drawing.destination = bitmap.Bounds();
    drawing.paint = bitmap.Bounds();
    drawing.source = {0, 0, image_->Width(), image_->Height()};
    // The nine-part split uses the corners widened by the hole offsets, and `hole` leaves the
    // centre part undrawn.
    drawing.corners = {c.left + holeOffsets_.left, c.top + holeOffsets_.top, c.right + holeOffsets_.right,
                       c.bottom + holeOffsets_.bottom};
    drawing.alpha = true;
    drawing.hole = true;
    DrawImage(bitmap, *image_, drawing);
  } else {
    INativeWindowUI* parent = parent_;
    const auto inside = [parent](int x, int y) { return parent->RegionContains({x, y}); };
    // The shape test is given only when the parent has a region; otherwise ComputeShadow gets
    // none.
    bitmap = ComputeShadow(size.cx, size.cy, parent->HasRegion() ? std::function<bool(int, int)>(inside) : nullptr,
                           settings_);
  }
  window_->Update(bitmap, Place());
}

void CWndShadow::OnParentMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!window_) return;
  switch (message) {
    case Wm::kDestroy:
      window_.reset();
      // With window_ released and status_ cleared, every later message returns at the first check.
      status_ = 0;
      return;
    case Wm::kMove:
      if (IsVisible()) window_->Move(Place());
      return;
    case Wm::kSize: {
      if (!(status_ & kEnabled)) return;
      // Maximising or minimising hides the shadow but leaves kParentVisible set.
      if (wParam == kSizeMaximized || wParam == kSizeMinimized) {
        window_->Show(false);
        status_ &= ~kVisible;
        return;
      }
      // The new client width and height are unpacked from lParam.
      const Size size{UnpackPoint(lParam).x, UnpackPoint(lParam).y};
      if (parent_->IsVisible()) {
        status_ |= kParentVisible;
        // Shrinking is drawn now; growing waits for the paint that follows.
        if (size.cx <= lastSize_.cx && size.cy <= lastSize_.cy) Update();
        else updatePending_ = true;
        if (!(status_ & kVisible)) {
          status_ |= kVisible;
          window_->Show(true);
        }
      }
      // lastSize_ is updated even while the parent is hidden, so the next comparison uses the
      // latest size.
      lastSize_ = size;
      return;
    }
    case Wm::kPaint:
      if (updatePending_) Update();
      return;
    case Wm::kExitSizeMove:
    case Wm::kActivate:
      // At the end of a move or resize, and on activation, a visible shadow is redrawn at once.
      if (IsVisible()) Update();
      return;
    case Wm::kShowWindow:
      if (!(status_ & kEnabled)) return;
      if (!wParam) {
        window_->Show(false);
        status_ &= ~(kVisible | kParentVisible);
      } else if (!(status_ & kParentVisible)) {
        updatePending_ = true;
        window_->Show(true);
        status_ |= kVisible | kParentVisible;
      }
      return;
    default:
      return;
  }
}

}  // namespace SkinUI
