// The attributes every control understands; names are exact.
#include <cwchar>

#include "ui/control.h"
#include "ui/control_host.h"
#include "ui/value_syntax.h"

namespace SkinUI {
namespace {

// "bkcolor" skips blanks before its "#"; the other colours only the "#".
Color ColorAfterBlanks(const std::wstring& value) {
  // Skips characters with codes 1 through space, so " #..." parses the same as "#..."; the other
  // colour attributes pass the text on untouched.
  size_t at = 0;
  while (at < value.size() && value[at] > 0 && value[at] <= L' ') ++at;
  return ParseColor(value.c_str() + at);
}

// Four reals separated by commas; numbers not given stay 0.
CControlUI::FloatPercent ParseFloatPercent(const std::wstring& value) {
  // Slots that are not read stay 0. For example, "0.1,0.2" gives {0.1, 0.2, 0, 0}.
  double numbers[4] = {};
  const wchar_t* at = value.c_str();
  for (double& number : numbers) {
    wchar_t* end = nullptr;
    number = std::wcstod(at, &end);
    // Stops when nothing was read or the text ends right after a number. Otherwise it steps over
    // exactly one separator character; wcstod itself skips any blanks after it. Trace for
    // "0.1,0.2": 0.1 ends at ',', the next read starts at "0.2", and that read ends at the
    // terminator.
    if (end == at || *end == 0) break;
    at = end + 1;
  }
  return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

}  // namespace

// Names are compared exactly, so case matters. Any name not listed here is stored through
// AddCustomAttribute instead of being rejected.
void CControlUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
  const wchar_t* text = value.c_str();
  if (name == L"pos") {
    // "pos" is left, top, right, bottom. For example, "10,20,110,50" gives a fixed origin of
    // (10,20), width 100 and height 30.
    const Rect r = ParseRect(text);
    SetFixedXY({r.left, r.top});
    SetFixedWidth(r.right - r.left);
    SetFixedHeight(r.bottom - r.top);
  } else if (name == L"padding") {
    SetPadding(ParseRect(text));
  } else if (name == L"bkcolor" || name == L"bkcolor1") {
    // "bkcolor" and "bkcolor1" set the same colour. Only this pair skips leading blanks.
    SetBkColor(ColorAfterBlanks(value));
  } else if (name == L"bkcolor2") {
    SetBkColor2(ParseColor(text));
  } else if (name == L"bkcolor3") {
    SetBkColor3(ParseColor(text));
  } else if (name == L"bordercolor") {
    SetBorderColor(ParseColor(text));
  } else if (name == L"focusbordercolor") {
    SetFocusBorderColor(ParseColor(text));
  } else if (name == L"colorhsl") {
    colorHsl_ = ParseBoolean(value);
    Invalidate();
  } else if (name == L"bordersize") {
    // Without a comma, one integer applies to all four sides: "2" becomes {2,2,2,2}. With a comma,
    // the value is read as left, top, right, bottom.
    if (value.find(L',') == std::wstring::npos) {
      const int size = ParseInteger(text);
      SetBorderSize({size, size, size, size});
    } else {
      SetBorderSize(ParseRect(text));
    }
  } else if (name == L"borderstyle") {
    SetBorderStyle(ParseInteger(text));
  } else if (name == L"borderround") {
    SetBorderRound(ParseSize(text));
  } else if (name == L"bkimage") {
    SetBkImage(value);
  } else if (name == L"width") {
    SetFixedWidth(ParseInteger(text));
  } else if (name == L"height") {
    SetFixedHeight(ParseInteger(text));
  } else if (name == L"minwidth") {
    SetMinWidth(ParseInteger(text));
  } else if (name == L"minheight") {
    SetMinHeight(ParseInteger(text));
  } else if (name == L"maxwidth") {
    SetMaxWidth(ParseInteger(text));
  } else if (name == L"maxheight") {
    SetMaxHeight(ParseInteger(text));
  } else if (name == L"name") {
    SetName(value);
  } else if (name == L"text") {
    SetText(value);
  } else if (name == L"tooltip") {
    SetToolTip(value);
  } else if (name == L"userdata") {
    SetUserData(value);
  } else if (name == L"tag") {
    SetTag(ParseInteger(text));
  } else if (name == L"enabled") {
    SetEnabled(ParseBoolean(value));
  } else if (name == L"mouse") {
    SetMouseEnabled(ParseBoolean(value));
  } else if (name == L"keyboard") {
    SetKeyboardEnabled(ParseBoolean(value));
  } else if (name == L"visible") {
    SetVisible(ParseBoolean(value));
  } else if (name == L"float") {
    // With no comma, the value is a boolean. With a comma, for example "0,0,1,1", the percentages
    // are stored first and floating is then switched on.
    if (value.find(L',') == std::wstring::npos) {
      SetFloat(ParseBoolean(value));
    } else {
      SetFloatPercent(ParseFloatPercent(value));
      SetFloat(true);
    }
  } else if (name == L"shortcut") {
    // Only the first character is kept. An empty value gives 0, which PreMessageHandler never
    // matches.
    SetShortcut(value.empty() ? 0 : value[0]);
  } else if (name == L"menu") {
    SetContextMenuUsed(ParseBoolean(value));
  } else if (name == L"virtualwnd") {
    SetVirtualWnd(value);
  } else {
    AddCustomAttribute(name, value);
  }
}

void CControlUI::SetBkColor(Color color) {
  // The colour setters skip the repaint when nothing changes. The border size, style and round
  // setters below always invalidate.
  if (bkColor_ == color) return;
  bkColor_ = color;
  Invalidate();
}
void CControlUI::SetBkColor2(Color color) {
  if (bkColor2_ == color) return;
  bkColor2_ = color;
  Invalidate();
}
void CControlUI::SetBkColor3(Color color) {
  if (bkColor3_ == color) return;
  bkColor3_ = color;
  Invalidate();
}
void CControlUI::SetBorderColor(Color color) {
  if (borderColor_ == color) return;
  borderColor_ = color;
  Invalidate();
}
void CControlUI::SetFocusBorderColor(Color color) {
  if (focusBorderColor_ == color) return;
  focusBorderColor_ = color;
  Invalidate();
}
void CControlUI::SetBorderSize(const Rect& sizes) {
  borderSize_ = sizes;
  Invalidate();
}
void CControlUI::SetBorderStyle(int style) {
  borderStyle_ = style;
  Invalidate();
}
void CControlUI::SetBorderRound(Size ellipse) {
  borderRound_ = ellipse;
  Invalidate();
}

void CControlUI::SetBkImage(const std::wstring& description) {
  // The same description is skipped only once its image has loaded, so a description that failed
  // to load is tried again.
  if (description == bkImage_.Text() && bkImage_.Image()) return;
  bkImage_.SetText(description);
  // Without a host nothing is loaded here, so the image size cannot be adopted yet.
  if (host_ && bkImage_.Load(&host_->Resources().images, host_->Resources().sharedMode)) {
    const TImage* image = bkImage_.Image();
    // Only a floating control with no fixed width or height takes the image's size.
    if (float_ && fixedSize_.cx == 0 && fixedSize_.cy == 0) {
      SetFixedWidth(image->Width());
      SetFixedHeight(image->Height());
    }
  }
  Invalidate();
}

}  // namespace SkinUI
