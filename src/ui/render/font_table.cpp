/*
 * Keeps fonts per host and in one process-wide table, and resolves a control's font index through
 * a fixed fallback chain before drawing or measuring with the single shared text engine. Fonts are
 * made only through that engine and are never freed while their table lives, so the raw pointers
 * SelectFont returns stay valid.
 */
#include "ui/render/font_table.h"

#include "ui/render/language_table.h"

namespace SkinUI {
namespace {

// Made on first use and kept, as the hosts' fonts are.
const IFontUI* SystemFont() {
  // A failure here is not retried: the static keeps a null font and SelectFont then answers null.
  static const std::unique_ptr<IFontUI> font = SharedTextEngine().MakeFont(DefaultInterfaceFont());
  return font.get();
}

}  // namespace

ITextEngineUI& SharedTextEngine() {
  static ITextEngineUI* engine = CreateTextEngine().release();  // lives until the process ends
  return *engine;
}

bool FontTable::Add(int id, const FontSpec& wanted) {
  std::unique_ptr<IFontUI> font = SharedTextEngine().MakeFont(wanted);
  if (!font) return false;
  // The slot is taken only after the font was made, so a failed Add leaves no empty entry under
  // the id.
  std::unique_ptr<IFontUI>& slot = fonts_[id];
  if (slot) replaced_.push_back(std::move(slot));
  slot = std::move(font);
  return true;
}

const IFontUI* FontTable::Find(int id) const {
  const auto found = fonts_.find(id);
  return found == fonts_.end() ? nullptr : found->second.get();
}

bool FontTable::SetDefault(const FontSpec& wanted) {
  std::unique_ptr<IFontUI> font = SharedTextEngine().MakeFont(wanted);
  if (!font) return false;
  if (default_) replaced_.push_back(std::move(default_));
  default_ = std::move(font);
  return true;
}

FontTable& SharedFontTable() {
  static FontTable* table = new FontTable;  // lives until the process ends
  return *table;
}

const IFontUI* SelectFont(const FontTable& host, int index) {
  // An index of -1 skips both id lookups and goes straight to the defaults.
  if (index != -1) {
    if (const IFontUI* font = host.Find(index)) return font;
    if (const IFontUI* font = SharedFontTable().Find(index)) return font;
  }
  if (const IFontUI* font = host.Default()) return font;
  if (const IFontUI* font = SharedFontTable().Default()) return font;
  return SystemFont();
}

void DrawSkinText(Surface& surface, const FontTable& host, const Rect& rect, const std::wstring& text,
                  Color color, int fontIndex, unsigned style) {
  const IFontUI* font = SelectFont(host, fontIndex);
  if (!font) return;
  SharedTextEngine().Draw(surface, rect, ReplaceLanguageTokens(text), color, *font, style);
}

Rect MeasureSkinText(const FontTable& host, const Rect& rect, const std::wstring& text, int fontIndex,
                     unsigned style) {
  const IFontUI* font = SelectFont(host, fontIndex);
  // Without a font the answer is an empty rectangle at the top-left of `rect`.
  if (!font) return {rect.left, rect.top, rect.left, rect.top};
  return SharedTextEngine().Measure(rect, ReplaceLanguageTokens(text), *font, style);
}

}  // namespace SkinUI
