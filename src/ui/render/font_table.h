// The fonts a host keeps by id (and the table the whole process shares), and
// the text-drawing entry of the controls: the font chosen by index, language
// tokens replaced.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/render/surface.h"
#include "ui/render/text_engine.h"

namespace SkinUI {

// The process's text engine; lives until the process ends. UI thread only.
ITextEngineUI& SharedTextEngine();

class FontTable {
 public:
  // Each font is made once, here, with the process's text engine.
  // False, and nothing changes, when the system cannot make the font. A font
  // added under an id that is taken replaces it for later lookups; the old
  // object lives on with the table, so nothing that holds it dangles.
  bool Add(int id, const FontSpec& wanted);
  const IFontUI* Find(int id) const;
  bool SetDefault(const FontSpec& wanted);
  const IFontUI* Default() const { return default_.get(); }  // none until set

 private:
  std::map<int, std::unique_ptr<IFontUI>> fonts_;
  std::unique_ptr<IFontUI> default_;
  std::vector<std::unique_ptr<IFontUI>> replaced_;
};

FontTable& SharedFontTable();

// The font of `index`: the host's, else the shared table's, else the host's
// default, else the shared default, else the system's default interface
// font; an index of -1 always means a default. None only when not even the
// system's font can be made.
const IFontUI* SelectFont(const FontTable& host, int index);

// Language tokens replaced, then drawn (or measured) with the selected font.
void DrawSkinText(Surface& surface, const FontTable& host, const Rect& rect, const std::wstring& text,
                  Color color, int fontIndex, unsigned style);
Rect MeasureSkinText(const FontTable& host, const Rect& rect, const std::wstring& text, int fontIndex,
                     unsigned style);

}  // namespace SkinUI
