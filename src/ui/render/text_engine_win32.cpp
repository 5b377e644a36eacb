// GDI draws the text white on black into a private bitmap with grey-scale
// anti-aliasing; the grey level is the coverage the colour is blended with,
// so the glyphs get a proper alpha on the premultiplied surface.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "ui/render/text_engine.h"

namespace SkinUI {
namespace {

UINT FormatOf(unsigned style) {
  // DT_NOPREFIX is always set, so "&" is drawn as itself and never turned into an underlined
  // mnemonic.
  UINT format = DT_NOPREFIX;
  if (style & kTextCenter) format |= DT_CENTER;
  if (style & kTextRight) format |= DT_RIGHT;
  if (style & kTextVCenter) format |= DT_VCENTER;
  if (style & kTextBottom) format |= DT_BOTTOM;
  if (style & kTextWordBreak) format |= DT_WORDBREAK;
  if (style & kTextSingleLine) format |= DT_SINGLELINE;
  if (style & kTextEndEllipsis) format |= DT_END_ELLIPSIS;
  return format;
}

class GdiFont : public IFontUI {
 public:
  GdiFont(const FontSpec& spec, HFONT font, int height) : spec_(spec), font_(font), height_(height) {}
  // The font owns its HFONT; copying is deleted so the handle is deleted exactly once.
  ~GdiFont() override { DeleteObject(font_); }
  GdiFont(const GdiFont&) = delete;
  GdiFont& operator=(const GdiFont&) = delete;
  const FontSpec& Wanted() const override { return spec_; }
  int CharacterHeight() const override { return height_; }
  void* PlatformHandle() const override { return font_; }

 private:
  FontSpec spec_;
  HFONT font_;
  int height_;
};

class GdiTextEngine : public ITextEngineUI {
 public:
  // One memory DC serves every call; if it cannot be created, each method returns early or returns
  // nothing.
  GdiTextEngine() : dc_(CreateCompatibleDC(nullptr)) {}
  ~GdiTextEngine() override {
    if (dc_) DeleteDC(dc_);
  }

  std::unique_ptr<IFontUI> MakeFont(const FontSpec& font) override {
    if (!dc_) return nullptr;
    // A negative height asks GDI for that character height rather than cell height; GDI draws the
    // underline itself through the font.
    HFONT handle = CreateFontW(-font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic, font.underline,
                               FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                               DEFAULT_PITCH, font.face.c_str());
    if (!handle) return nullptr;
    TEXTMETRICW metrics{};
    // The font is selected only long enough to read its metrics, then the previous object is put
    // back.
    HGDIOBJ old = SelectObject(dc_, handle);
    const bool measured = GetTextMetricsW(dc_, &metrics);
    SelectObject(dc_, old);
    if (!measured) {
      DeleteObject(handle);
      return nullptr;
    }
    // tmHeight is the full cell height, ascent plus descent.
    return std::make_unique<GdiFont>(font, handle, metrics.tmHeight);
  }

  void Draw(Surface& surface, const Rect& rect, const std::wstring& text, Color color, const IFontUI& font,
            unsigned style) override {
    if (rect.IsEmpty() || text.empty() || !dc_) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = rect.Width();
    info.bmiHeader.biHeight = -rect.Height();  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return;
    HGDIOBJ oldBitmap = SelectObject(dc_, bitmap);
    HGDIOBJ oldFont = SelectObject(dc_, static_cast<HFONT>(font.PlatformHandle()));
    SetBkMode(dc_, TRANSPARENT);
    // White text on black makes each pixel's brightness its coverage.
    SetTextColor(dc_, RGB(255, 255, 255));
    RECT box{0, 0, rect.Width(), rect.Height()};
    DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &box, FormatOf(style));
    // GdiFlush makes sure batched drawing has reached the bits before they are read.
    GdiFlush();
    const size_t count = static_cast<size_t>(rect.Width()) * rect.Height();
    std::vector<uint8_t> coverage(count);
    const auto* pixels = static_cast<const uint32_t*>(bits);
    for (size_t i = 0; i < count; ++i) {
      const uint32_t p = pixels[i];
      // The brightest channel is taken as coverage: the pixel 0x00A0B0C0 gives 0xC0.
      coverage[i] = static_cast<uint8_t>(std::max({p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF}));
    }
    // The DC gets its previous font and bitmap back before the bitmap is deleted.
    SelectObject(dc_, oldFont);
    SelectObject(dc_, oldBitmap);
    DeleteObject(bitmap);
    BlendCoverage(surface, rect, coverage.data(), color, rect);
  }

  Rect Measure(const Rect& rect, const std::wstring& text, const IFontUI& font, unsigned style) override {
    if (!dc_) return {rect.left, rect.top, rect.left, rect.top};
    HGDIOBJ oldFont = SelectObject(dc_, static_cast<HFONT>(font.PlatformHandle()));
    RECT box{rect.left, rect.top, rect.right, rect.bottom};
    // DT_CALCRECT only computes the box, starting from the given rect, and draws nothing.
    DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &box, FormatOf(style) | DT_CALCRECT);
    SelectObject(dc_, oldFont);
    return {box.left, box.top, box.right, box.bottom};
  }

 private:
  HDC dc_;
};

}  // namespace

std::unique_ptr<ITextEngineUI> CreateTextEngine() { return std::make_unique<GdiTextEngine>(); }

FontSpec DefaultInterfaceFont() {
  FontSpec font;
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  // If the system metrics cannot be read, the default FontSpec is returned.
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return font;
  const LOGFONTW& message = metrics.lfMessageFont;
  font.face = message.lfFaceName;
  // A negative lfHeight is a character height and is negated, so -12 becomes 12; a positive cell
  // height is kept, and zero becomes 1.
  font.height = message.lfHeight < 0 ? -message.lfHeight : std::max<LONG>(message.lfHeight, 1);
  // Any weight from FW_BOLD (700) upward counts as bold.
  font.bold = message.lfWeight >= FW_BOLD;
  font.italic = message.lfItalic != 0;
  font.underline = message.lfUnderline != 0;
  return font;
}

}  // namespace SkinUI
