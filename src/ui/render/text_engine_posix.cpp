// FreeType renders the glyphs (grey-scale coverage), fontconfig finds the
// face. Layout follows the text styles of the controls: one line, hard line
// breaks, or word wrapping (at blanks, and between CJK characters, which
// need no blanks), aligned per line, with an end ellipsis when asked.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "ui/render/text_engine.h"
#include "utils/text_convert.h"

namespace SkinUI {
namespace {

// The interface face of the skins, and the installed face that stands in.
constexpr wchar_t kSkinFace[] = L"微软雅黑";
// Added to the fontconfig pattern as a second family only when the requested face equals kSkinFace
// (see FindFontFile), so the match can fall back to it.
constexpr char kCjkStandIn[] = "WenQuanYi Micro Hei";

// Every code unit from 0x2E80 upward counts, and wrapping may break before or after any such
// character.
bool IsCjk(wchar_t c) { return c >= 0x2E80; }

// One laid-out line: its text and its width in whole pixels, the sum of each character's advance
// as LoadedAdvance counts it.
struct Line {
  std::wstring text;
  int width = 0;
};

// The face belongs to the engine's cache.
class FreeTypeFont : public IFontUI {
 public:
  // The face is not released here; it lives in the engine's faces_ cache until the engine is
  // destroyed, so a font must not outlive its engine.
  FreeTypeFont(const FontSpec& spec, FT_Face face, int height) : spec_(spec), face_(face), height_(height) {}
  const FontSpec& Wanted() const override { return spec_; }
  int CharacterHeight() const override { return height_; }
  void* PlatformHandle() const override { return face_; }

 private:
  FontSpec spec_;
  FT_Face face_;
  int height_;
};

class FreeTypeEngine : public ITextEngineUI {
 public:
  FreeTypeEngine() {
    ready_ = FT_Init_FreeType(&library_) == 0;
  }
  ~FreeTypeEngine() override {
    // The cached faces go first, while the library that made them still exists.
    for (auto& [key, face] : faces_) FT_Done_Face(face);
    if (ready_) FT_Done_FreeType(library_);
  }

  std::unique_ptr<IFontUI> MakeFont(const FontSpec& font) override {
    FT_Face face = FaceFor(font);
    if (!face) return nullptr;
    return std::make_unique<FreeTypeFont>(font, face, LineHeight(face));
  }

  void Draw(Surface& surface, const Rect& rect, const std::wstring& text, Color color, const IFontUI& made,
            unsigned style) override {
    // MakeFont returns a font only when FaceFor found a face, so a null face here means the font
    // came from elsewhere.
    FT_Face face = static_cast<FT_Face>(made.PlatformHandle());
    const FontSpec& font = made.Wanted();
    if (!face || rect.IsEmpty() || text.empty()) return;
    const std::vector<Line> lines = Layout(face, font, rect, text, style);
    // FreeType metrics are 26.6 fixed point, so >> 6 gives whole pixels: an ascender of 1152
    // becomes 18.
    const int lineHeight = LineHeight(face), ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    // One coverage byte per pixel of the rect, row-major, starting at zero; glyphs and the
    // underline only ever raise it.
    std::vector<uint8_t> coverage(static_cast<size_t>(rect.Width()) * rect.Height(), 0);
    int top = 0;
    if ((style & kTextSingleLine) && (style & kTextVCenter)) top = (rect.Height() - lineHeight) / 2;
    if ((style & kTextSingleLine) && (style & kTextBottom)) top = rect.Height() - lineHeight;
    for (const Line& line : lines) {
      int x = 0;
      if (style & kTextCenter) x = (rect.Width() - line.width) / 2;
      if (style & kTextRight) x = rect.Width() - line.width;
      const int baseline = top + ascender;
      // RenderGlyph returns the same advance Layout measured, so after the loop x is the line's
      // right edge.
      for (wchar_t c : line.text) x += RenderGlyph(face, font, c, x, baseline, rect, coverage);
      if (font.underline) {
        // The underline row sits below the baseline by a twelfth of the line height, at least one
        // pixel.
        const int y = baseline + std::max(1, lineHeight / 12);
        // x - line.width recovers where the line began; both ends are clipped to the rect.
        const int from = std::max(0, x - line.width), to = std::min(rect.Width(), x);
        if (y >= 0 && y < rect.Height())
          for (int px = from; px < to; ++px) coverage[static_cast<size_t>(y) * rect.Width() + px] = 255;
      }
      top += lineHeight;
    }
    // All lines are blended at once in the one colour, from the finished coverage buffer.
    BlendCoverage(surface, rect, coverage.data(), color, rect);
  }

  Rect Measure(const Rect& rect, const std::wstring& text, const IFontUI& made, unsigned style) override {
    FT_Face face = static_cast<FT_Face>(made.PlatformHandle());
    const FontSpec& font = made.Wanted();
    // Without a face the result is an empty rect at the top-left corner.
    if (!face) return {rect.left, rect.top, rect.left, rect.top};
    const std::vector<Line> lines = Layout(face, font, rect, text, style);
    int width = 0;
    for (const Line& line : lines) width = std::max(width, line.width);
    // Layout always yields at least one line, even an empty one, so empty text measures one line
    // high.
    const int height = static_cast<int>(lines.size()) * LineHeight(face);
    // A single line reports its own width; other text is never narrower than the given rect.
    if (style & kTextSingleLine) return {rect.left, rect.top, rect.left + width, rect.top + height};
    return {rect.left, rect.top, std::max(rect.right, rect.left + width), rect.top + height};
  }

 private:
  static int LineHeight(FT_Face face) { return static_cast<int>(face->size->metrics.height >> 6); }

  // The pen's step after the glyph just loaded, as layout and drawing both
  // count it: a synthesised bold glyph is one pixel or so wider.
  static int LoadedAdvance(FT_Face face, const FontSpec& font) {
    int advance = static_cast<int>(face->glyph->advance.x >> 6);
    // Synthetic bold is added only when the face itself is not bold: a height of 12 adds 1 pixel,
    // 48 adds 2.
    if (font.bold && !(face->style_flags & FT_STYLE_FLAG_BOLD)) advance += std::max(1, font.height / 24);
    return advance;
  }

  int Advance(FT_Face face, const FontSpec& font, wchar_t c) {
    // A character that fails to load counts zero width, just as RenderGlyph skips it. Loading
    // replaces face->glyph, so LoadedAdvance must read it before the next load.
    if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT) != 0) return 0;
    return LoadedAdvance(face, font);
  }

  int Width(FT_Face face, const FontSpec& font, const std::wstring& text) {
    int width = 0;
    for (wchar_t c : text) width += Advance(face, font, c);
    return width;
  }

  // Cuts the line until it and "..." fit the width.
  void Ellipsize(FT_Face face, const FontSpec& font, Line& line, int width) {
    // A line that already fits is left as it is.
    if (line.width <= width) return;
    while (!line.text.empty() && Width(face, font, line.text + L"...") > width) line.text.pop_back();
    // If not even one character fits beside it, the line becomes just "..." and may still be wider
    // than width.
    line.text += L"...";
    line.width = Width(face, font, line.text);
  }

  std::vector<Line> Layout(FT_Face face, const FontSpec& font, const Rect& rect,
                           const std::wstring& text, unsigned style) {
    std::vector<Line> lines;
    // Wrapping and the ellipsis both work against the rect's width.
    const int available = rect.Width();
    std::vector<std::wstring> paragraphs;
    if (style & kTextSingleLine) {
      paragraphs.push_back(text);
      // Single-line text turns each CR and LF into a blank, so the whole text stays one line.
      for (wchar_t& c : paragraphs.back())
        if (c == L'\r' || c == L'\n') c = L' ';
    } else {
      size_t start = 0;
      // Splitting on LF only: "a\nb\n" gives "a", "b" and a last empty paragraph, which still
      // becomes an empty line.
      for (size_t at; (at = text.find(L'\n', start)) != std::wstring::npos; start = at + 1)
        paragraphs.push_back(text.substr(start, at - start));
      paragraphs.push_back(text.substr(start));
      // A CR left at the end of a paragraph is the first half of a CRLF and is dropped.
      for (auto& p : paragraphs)
        if (!p.empty() && p.back() == L'\r') p.pop_back();
    }
    for (const std::wstring& paragraph : paragraphs) {
      // Without wrapping, each paragraph is one line, however wide.
      if (!(style & kTextWordBreak) || (style & kTextSingleLine)) {
        lines.push_back({paragraph, Width(face, font, paragraph)});
        continue;
      }
      // Greedy wrapping: break after a blank or between CJK characters.
      Line current;
      // Position in current.text just after the last blank or CJK character, or npos when the line
      // has none.
      size_t lastBreak = std::wstring::npos;
      for (size_t i = 0; i < paragraph.size(); ++i) {
        const wchar_t c = paragraph[i];
        const int advance = Advance(face, font, c);
        // A blank never starts a new line; it hangs past the edge instead. A line that is still
        // empty always takes its first character, even one that does not fit.
        if (current.width + advance > available && !current.text.empty() && c != L' ') {
          // Width 45, 10 px per character, "ab cd": at "d" the text is "ab c", lastBreak is 3, so
          // "ab" is pushed and "c" carries on to become "cd". A CJK character that overflows
          // instead breaks right before itself.
          if (lastBreak != std::wstring::npos && !IsCjk(c)) {
            // Back to the last break; what follows it starts the next line.
            std::wstring rest = current.text.substr(lastBreak);
            current.text.erase(lastBreak);
            while (!current.text.empty() && current.text.back() == L' ') current.text.pop_back();
            // Trailing blanks are removed and the width is measured again, so alignment ignores
            // them.
            current.width = Width(face, font, current.text);
            lines.push_back(current);
            current = {rest, Width(face, font, rest)};
          } else {
            // With no break point, the word is cut right before the character that overflows.
            lines.push_back(current);
            current = {};
          }
          // Break positions refer to the old text, so none carries over.
          lastBreak = std::wstring::npos;
        }
        current.text += c;
        current.width += advance;
        if (c == L' ' || IsCjk(c)) lastBreak = current.text.size();
      }
      // The last line is pushed even when empty.
      lines.push_back(current);
    }
    if (style & kTextEndEllipsis)
      for (Line& line : lines) Ellipsize(face, font, line, available);
    return lines;
  }

  // Renders one glyph into the coverage buffer; returns its advance.
  int RenderGlyph(FT_Face face, const FontSpec& font, wchar_t c, int x, int baseline,
                  const Rect& rect, std::vector<uint8_t>& coverage) {
    if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT) != 0) return 0;
    // Taken before the synthesis changes the slot, so the text is as wide as measured.
    const int advance = LoadedAdvance(face, font);
    FT_GlyphSlot slot = face->glyph;
    // Slant and bold are synthesised only when the face lacks them, and only after the advance is
    // taken.
    if (font.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC)) FT_GlyphSlot_Oblique(slot);
    if (font.bold && !(face->style_flags & FT_STYLE_FLAG_BOLD)) FT_GlyphSlot_Embolden(slot);
    // A glyph that cannot be rendered still moves the pen, so the text keeps its measured width.
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return advance;
    const FT_Bitmap& bitmap = slot->bitmap;
    // bitmap_top is the height above the baseline, so it is subtracted to get the bitmap's top
    // row.
    const int left = x + slot->bitmap_left, top = baseline - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      const int y = top + static_cast<int>(row);
      if (y < 0 || y >= rect.Height()) continue;
      for (unsigned column = 0; column < bitmap.width; ++column) {
        const int px = left + static_cast<int>(column);
        if (px < 0 || px >= rect.Width()) continue;
        uint8_t& cell = coverage[static_cast<size_t>(y) * rect.Width() + px];
        // Overlapping glyphs keep the darker value instead of adding up past 255.
        cell = std::max(cell, bitmap.buffer[row * bitmap.pitch + column]);
      }
    }
    return advance;
  }

  FT_Face FaceFor(const FontSpec& font) {
    if (!ready_) return nullptr;
    // Underline is not part of the key, since it is drawn as a separate stroke, not by the face.
    const auto key = std::make_tuple(font.face, font.height, font.bold, font.italic);
    if (const auto found = faces_.find(key); found != faces_.end()) return found->second;
    FT_Face face = nullptr;
    std::string file;
    int index = 0;
    // The face is released here only when it opened but its pixel size could not be set; the
    // height is at least 1 pixel.
    if (FindFontFile(font, file, index) &&
        FT_New_Face(library_, file.c_str(), index, &face) == 0 &&
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, font.height))) != 0) {
      FT_Done_Face(face);
      face = nullptr;
    }
    // Failures are cached as null too, so a missing font is not searched for again.
    faces_[key] = face;
    return face;
  }

  static bool FindFontFile(const FontSpec& font, std::string& file, int& index) {
    static std::once_flag once;
    // Initialisation runs once per process, whatever the number of engines.
    std::call_once(once, [] {
      // fontconfig keeps its configuration until FcFini; release it at exit.
      if (FcInit()) std::atexit(FcFini);
    });
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    // fontconfig takes family names as UTF-8.
    const std::string family = Utils::WideToNarrow(font.face, Utils::kUtf8CodePage);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (font.face == kSkinFace)
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kCjkStandIn));
    // The skins' texts are Chinese: prefer faces that cover it.
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    // Weight and slant guide the match; any style the chosen face lacks is synthesised at render
    // time.
    FcPatternAddInteger(pattern, FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // The configuration and default substitutions must complete the pattern before FcFontMatch can
    // use it.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* path = nullptr;
    // path points into match, so it is copied into file before match is destroyed.
    const bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
    if (found) {
      file = reinterpret_cast<const char*>(path);
      // The face's index within a collection file; it defaults to 0.
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    }
    FcPatternDestroy(match);
    return found;
  }

  // False when FreeType did not start; every font lookup then fails, so MakeFont returns null.
  bool ready_ = false;
  FT_Library library_ = nullptr;
  // Owns every face it holds; the engine's destructor releases them.
  std::map<std::tuple<std::wstring, int, bool, bool>, FT_Face> faces_;
};

}  // namespace

std::unique_ptr<ITextEngineUI> CreateTextEngine() { return std::make_unique<FreeTypeEngine>(); }

// Here the default interface font is simply a default-constructed FontSpec.
FontSpec DefaultInterfaceFont() { return FontSpec{}; }

}  // namespace SkinUI
