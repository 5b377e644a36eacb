/*
 * Provides a text field that is painted as a label with state images and, while it has focus,
 * opens a native edit field from the host's window over its text rectangle. OpenEditor copies the
 * settings and text into the field. MessageHandler receives the field's kCommand notices, copies
 * the text back and sends "textchanged" and "return". Losing focus, being hidden or leaving the
 * host closes the field, and moves or window resizes re-place it through EditorRect. A closed
 * field is kept in retired_ until the next opening or destruction.
 */
#include "ui/controls/edit.h"

#include "ui/control_host.h"
#include "ui/controls/button.h"
#include "ui/render/font_table.h"
#include "ui/value_syntax.h"

namespace SkinUI {
namespace {
// The child id given to CreateEdit for every field this control opens.
constexpr int kEditorId = 0x3E8;  // the native field's child id
}  // namespace

CEditUI::CEditUI() { textPadding_ = {4, 3, 4, 3}; }

CEditUI::~CEditUI() {
  // Closing first unregisters the field from the host; the reset then destroys it along with any
  // earlier retired field.
  CloseEditor();
  retired_.reset();
}

void* CEditUI::GetInterface(const std::wstring& name) {
  return name == L"Edit" ? this : CLabelUI::GetInterface(name);
}

uint32_t CEditUI::GetControlFlags() const { return IsEnabled() ? kControlTabStop | kControlSetCursor : 0; }

void CEditUI::SetText(const std::wstring& text) {
  CLabelUI::SetText(text);
  // An open field is updated only when its text differs from the new one.
  if (editor_ && editor_->Text() != text_) editor_->SetText(text_);
  Invalidate();
}

void CEditUI::SetEnabled(bool enabled) {
  CLabelUI::SetEnabled(enabled);
  // Disabling replaces the whole state with the disabled bit alone, dropping focused and hot.
  // Enabling clears only the disabled bit.
  state_ = IsEnabled() ? state_ & ~kStateDisabled : kStateDisabled;
  if (editor_) editor_->SetEnabled(IsEnabled());
}

void CEditUI::SetVisible(bool visible) {
  CLabelUI::SetVisible(visible);
  // Focus is moved away before the field is closed.
  if (!IsVisible() && host_ && host_->GetFocus() == this) host_->SetFocus(nullptr);
  if (!IsVisible()) CloseEditor();
}

void CEditUI::SetInternVisible(bool visible) {
  CLabelUI::SetInternVisible(visible);
  if (!IsVisible()) CloseEditor();
}

void CEditUI::SetPos(Rect rect, bool needInvalidate) {
  CLabelUI::SetPos(rect, needInvalidate);
  PlaceEditor();
}

void CEditUI::Move(Size offset, bool needInvalidate) {
  CLabelUI::Move(offset, needInvalidate);
  PlaceEditor();
}

std::optional<Rect> CEditUI::EditorRect() const {
  Rect rect = TextRect();
  const int height = FontHeight();
  // Centring example: a 30-pixel text rectangle with a 16-pixel font moves the top down by 7 and
  // keeps 16 of height. Nothing changes when the font height is unknown or not smaller.
  if (height > 0 && rect.Height() > height) {
    rect.top += (rect.Height() - height) / 2;
    rect.bottom = rect.top + height;
  }
  // The rectangle is cut by each ancestor. Any hidden ancestor gives no rectangle, which
  // PlaceEditor treats as hide and OpenEditor as do not open.
  for (const CControlUI* parent = parent_; parent; parent = parent->GetParent()) {
    if (!parent->IsVisible()) return std::nullopt;
    rect = Intersect(rect, parent->GetPos());
  }
  return rect;
}

void CEditUI::PlaceEditor() {
  if (!editor_) return;
  const std::optional<Rect> rect = EditorRect();
  // A rectangle cut away entirely hides the field but keeps it open.
  if (!rect || rect->IsEmpty()) {
    editor_->Show(false);
    return;
  }
  editor_->SetRect(*rect);
  editor_->Show(true);
}

void CEditUI::OnLeaveHost() {
  CloseEditor();
  CLabelUI::OnLeaveHost();
}

void CEditUI::OpenEditor() {
  // The field opens only once, and only when the control is attached and the host has a window.
  if (editor_ || !IsAttached() || !host_->GetWindow()) return;
  retired_.reset();  // the field closed last time, outside its own messages by now
  FillDefaultColors();
  const std::optional<Rect> rect = EditorRect();
  if (!rect) return;
  editor_ = host_->GetWindow()->CreateEdit(kEditorId, *rect);
  if (!editor_) return;
  // The field is registered with the host against this control; CloseEditor removes the same
  // handle.
  host_->AddNativeWindow(editor_->Handle(), this);
  // Right takes precedence over centre; otherwise the text is left-aligned.
  editor_->SetAlign(textStyle_ & kTextRight ? EditAlign::Right
                    : textStyle_ & kTextCenter ? EditAlign::Center
                                               : EditAlign::Left);
  editor_->SetPassword(password_);
  editor_->SetPasswordChar(passwordChar_);
  editor_->SetReadOnly(readOnly_);
  editor_->SetNumberOnly(numberOnly_);
  if (const IFontUI* font = SelectFont(host_->Resources().fonts, font_)) editor_->SetFont(font->PlatformHandle());
  editor_->SetLimit(maxChar_);
  // The native text colour falls back to textColor_. The last argument is true only while
  // nativeBkColor_ keeps its default.
  editor_->SetColors(nativeTextColor_ ? nativeTextColor_ : textColor_, nativeBkColor_, nativeBkColor_ == 0xFFFFFFFF);
  editor_->SetText(text_);
  editor_->SetEnabled(IsEnabled());
  // An empty rectangle leaves the field created but hidden, and it still takes focus.
  editor_->Show(!rect->IsEmpty());
  editor_->SetFocus();
  if (autoSelectAll_) editor_->SelectAll();
  else editor_->CaretToEnd();
}

void CEditUI::CloseEditor() {
  if (!editor_) return;
  // Hidden now and destroyed later: this may run inside the field's own
  // notice (its focus loss, or a receiver of "textchanged" that hides the
  // page), and a system field must not be destroyed under its own message.
  std::unique_ptr<INativeEditUI> editor = std::move(editor_);
  if (host_) host_->RemoveNativeWindow(editor->Handle());
  editor->Show(false);
  // Moving a field into retired_ destroys whichever field was retired before it.
  retired_ = std::move(editor);
  Invalidate();
}

MessageResult CEditUI::MessageHandler(uint32_t message, uintptr_t wParam, intptr_t, bool& handled) {
  // Anything other than kCommand with an open field returns 0 and leaves handled untouched.
  if (message != Wm::kCommand || !editor_) return 0;
  handled = true;
  // The notice code is taken from the upper 16 bits of wParam.
  switch (static_cast<uint32_t>(wParam >> 16) & 0xFFFF) {
    case kEditChanged:
      // The label's SetText is used, so the text is not written back into the field it came from.
      CLabelUI::SetText(editor_->Text());
      if (host_) host_->SendNotify(this, L"textchanged");
      break;
    case kEditReturn:
      if (host_) host_->SendNotify(this, L"return");
      break;
    case kEditKillFocus:
      // Closing from inside the field's own notice works because the field is only retired, not
      // destroyed.
      CloseEditor();
      break;
    default:
      // Any other notice is reported as not handled.
      handled = false;
  }
  return 0;
}

void CEditUI::DoEvent(TEvent& event) {
  // Mouse events go to the parent while the mouse is disabled, as in the button.
  if (!IsMouseEnabled() && event.type >= kEventMouseMove && event.type <= kEventScrollWheel) {
    if (parent_) parent_->DoEvent(event);
    else CLabelUI::DoEvent(event);
    return;
  }
  switch (event.type) {
    case kEventSetCursor:
      if (IsEnabled() && host_ && host_->GetWindow()) {
        host_->GetWindow()->SetCursor(CursorShape::IBeam);
        return;
      }
      break;
    case kEventWindowSize:
      PlaceEditor();
      break;
    case kEventSetFocus:
      if (IsEnabled()) {
        // The focused bit and the base's handling come before opening. A disabled control skips
        // the opening and goes to the base.
        state_ |= kStateFocused;
        CLabelUI::DoEvent(event);
        OpenEditor();
        return;
      }
      break;
    case kEventKillFocus:
      state_ &= ~kStateFocused;
      CloseEditor();
      break;
    case kEventButtonDown:
    case kEventDoubleClick:
    case kEventRightButtonDown:
      if (IsEnabled()) {
        if (host_) host_->ReleaseCapture();
        // Clicking a focused control whose field has closed reopens it; with the field open and no
        // auto-select, the caret moves to the end.
        if (IsFocused() && !editor_) OpenEditor();
        else if (editor_ && !autoSelectAll_) editor_->CaretToEnd();
        return;
      }
      break;
    case kEventMouseMove:
    case kEventButtonUp:
    case kEventContextMenu:
      // These events are swallowed here and never reach the label.
      return;
    case kEventMouseEnter:
      if (IsEnabled()) {
        // The hot bit only selects the hover image; no notification is sent.
        state_ |= kStateHot;
        Invalidate();
      }
      return;
    case kEventMouseLeave:
      if (IsEnabled()) {
        state_ &= ~kStateHot;
        Invalidate();
      }
      return;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

void CEditUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
  const wchar_t* text = value.c_str();
  // Follows the same rule as the button's SetImage: an unchanged description with a loaded image
  // is skipped.
  const auto image = [this](ImageDescriptionState& state, const std::wstring& description) {
    if (description == state.Text() && state.Image()) return;
    state.SetText(description);
    Invalidate();
  };
  if (name == L"readonly") readOnly_ = ParseBoolean(value);
  else if (name == L"numberonly") numberOnly_ = ParseBoolean(value);
  else if (name == L"password") password_ = ParseBoolean(value);
  else if (name == L"autoselall") autoSelectAll_ = ParseBoolean(value);
  else if (name == L"maxchar") maxChar_ = ParseInteger(text);
  else if (name == L"normalimage") image(normalImage_, value);
  else if (name == L"hotimage") image(hotImage_, value);
  else if (name == L"focusedimage") image(focusedImage_, value);
  else if (name == L"disabledimage") image(disabledImage_, value);
  else if (name == L"nativebkcolor") nativeBkColor_ = ParseColor(text);
  else if (name == L"nativetextcolor") nativeTextColor_ = ParseColor(text);
  else if (name == L"tipvaluecolor") tipColor_ = ParseColor(text);
  else if (name == L"tipvalue") tip_ = value;
  else CLabelUI::SetAttribute(name, value);
  // Every attribute repaints, including those passed on to the label.
  Invalidate();
}

void CEditUI::PaintStatusImage(Surface& surface, const Rect& paint) {
  // The order of precedence is disabled, focused, hot, then normal. A chosen image that cannot be
  // drawn falls back to the normal one, and the normal image is drawn only once.
  ImageDescriptionState* image = &normalImage_;
  if (!IsEnabled()) image = &disabledImage_;
  else if (IsFocused()) image = &focusedImage_;
  else if (state_ & kStateHot) image = &hotImage_;
  if (image == &normalImage_ || DrawImage(surface, *image, paint) == ImageDraw::Unavailable)
    DrawImage(surface, normalImage_, paint);
}

void CEditUI::PaintText(Surface& surface, const Rect&) {
  FillDefaultColors();
  // Always drawn on a single line, with word breaking removed.
  const unsigned style = (textStyle_ & ~kTextWordBreak) | kTextSingleLine;
  Color color = IsEnabled() ? textColor_ : disabledTextColor_;
  std::wstring shown = text_;
  // The tip is shown in tipColor_ when the text is empty or equals the tip. A password shows one
  // passwordChar_ per character, so five characters give "*****".
  if (text_.empty() || text_ == tip_) {
    shown = tip_;
    color = tipColor_;
  } else if (password_) {
    shown.assign(text_.size(), passwordChar_);
  }
  // With both the text and the tip empty, nothing is drawn.
  if (!shown.empty()) DrawText(surface, TextRect(), shown, color, style);
}

}  // namespace SkinUI
