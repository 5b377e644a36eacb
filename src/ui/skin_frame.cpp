/*
 * Builds the settings for a skinned window from its skin file name and adds a drop shadow and a
 * silent Escape key to the base window. InitWindow reads the shadow settings from the layout's
 * custom window attributes once the layout is built. HandleMessage then forwards window messages
 * to the shadow so it tracks the window.
 */
#include "ui/skin_frame.h"

#include "ui/value_syntax.h"
#include "utils/text_compare.h"

namespace SkinUI {

FrameSettings SkinWindowSettings(const std::wstring& skinFile) {
  FrameSettings settings;
  settings.skinFile = skinFile;
  // The class name is the file name up to its last dot: "MainWnd.xml" gives "MainWnd", and a name
  // with no dot is taken whole.
  const size_t dot = skinFile.rfind(L'.');
  settings.className = dot == std::wstring::npos ? skinFile : skinFile.substr(0, dot);
  return settings;
}

uint32_t ParseShadowColor(const std::wstring& text) { return ParseColor(text.c_str()); }

CSkinFrame::~CSkinFrame() { DestroyNative(); }

void CSkinFrame::InitWindow() {
  const WindowAttributes& w = host_.Resources().window;
  if (!Utils::EqualIgnoringCase(w.Custom(L"showshadow"), L"true")) return;
  // If creating the shadow fails, HasShadow stays false and none of the settings below is applied.
  shadowMade_ = shadow_.Create(*native_);
  if (!shadowMade_) return;
  const auto has = [&w](const wchar_t* name) { return !w.Custom(name).empty(); };
  // Reads up to `count` integers into a Rect from its left member on, so a count of 2 fills left
  // and top; numbers the text lacks stay 0.
  const auto integers = [&w](const wchar_t* name, int count) {
    Rect r;
    ParseIntegerList(w.Custom(name).c_str(), &r.left, count);
    return r;
  };
  if (has(L"shadowimage"))
    shadow_.SetImage(w.Custom(L"shadowimage"), integers(L"shadowcorner", 4), integers(L"shadowholeoffset", 4));
  if (has(L"shadowsize")) shadow_.SetSize(ParseInteger(w.Custom(L"shadowsize").c_str()));
  if (has(L"shadowsharpness")) shadow_.SetSharpness(ParseInteger(w.Custom(L"shadowsharpness").c_str()));
  if (has(L"shadowdarkness")) shadow_.SetDarkness(ParseInteger(w.Custom(L"shadowdarkness").c_str()));
  if (has(L"shadowposition")) {
    const Rect xy = integers(L"shadowposition", 2);
    shadow_.SetPosition(xy.left, xy.top);
  }
  if (has(L"shadowcolor")) shadow_.SetColor(ParseShadowColor(w.Custom(L"shadowcolor")));
}

MessageResult CSkinFrame::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // The shadow goes with the window, and follows it once it has taken its
  // new place, size and shape.
  if (message == Wm::kDestroy) shadow_.OnParentMessage(message, wParam, lParam);
  // Checked after the base call: when it reads false the shadow is left alone, and neither destroy
  // message reaches the shadow afterwards.
  const std::shared_ptr<const bool> alive = AliveToken();  // the object may go with its window
  const MessageResult result = WindowImplBase::HandleMessage(message, wParam, lParam);
  if (*alive && message != Wm::kDestroy && message != Wm::kNcDestroy) shadow_.OnParentMessage(message, wParam, lParam);
  return result;
}

MessageResult CSkinFrame::MessageHandler(uint32_t message, uintptr_t wParam, intptr_t lParam, bool& handled) {
  // Escape returns here marked handled, so the base handler, which closes the window on Escape,
  // never runs.
  if (message == Wm::kKeyDown && wParam == Vk::kEscape) {
    handled = true;
    return 0;
  }
  return WindowImplBase::MessageHandler(message, wParam, lParam, handled);
}

}  // namespace SkinUI
