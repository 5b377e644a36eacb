/*
 * Reads the top-level declarations of a layout document into a host's resource tables, and copies
 * a root Window element's attributes into the host's window attributes. A small reader,
 * Declaration, finds attributes by name with letter case ignored. One function per element kind
 * then builds a font, loads an image or stores a default attribute list. Each of them writes to
 * the process-wide table instead when the element says "shared" or the host is in shared mode.
 * Default lists are looked up by element name in the host's table before the shared one, trying an
 * exact key before a case-blind scan.
 */
#include "ui/host_resources.h"

#include "ui/render/image_loader.h"
#include "ui/render/language_table.h"
#include "ui/value_syntax.h"
#include "utils/text_compare.h"

namespace SkinUI {
namespace {

// An element's attributes by name, letter case ignored; the first of a name
// counts, as a lookup by name finds it.
class Declaration {
 public:
  explicit Declaration(const CLayoutMarkupNode& node) : node_(node) {}
  // A linear scan that returns the first match, so a repeated name later in the tag is never seen.
  // Null, not empty text, tells callers the attribute is absent.
  const wchar_t* Text(const wchar_t* name) const {
    for (int i = 0; i < node_.GetAttributeCount(); ++i)
      if (Utils::EqualIgnoringCase(node_.GetAttributeName(i), name)) return node_.GetAttributeValue(i);
    return nullptr;
  }
  std::wstring String(const wchar_t* name) const {
    const wchar_t* value = Text(name);
    return value ? value : L"";
  }
  // The fallback is used only when the attribute is absent; a present value always goes through
  // ParseInteger. For example, Integer(L"size", 12) on a tag without "size" gives 12.
  int Integer(const wchar_t* name, int fallback) const {
    const wchar_t* value = Text(name);
    return value ? ParseInteger(value) : fallback;
  }
  // An absent attribute reads as false.
  bool Flag(const wchar_t* name) const {
    const wchar_t* value = Text(name);
    return value && ParseBooleanIgnoringCase(value);
  }

 private:
  const CLayoutMarkupNode& node_;
};

void DeclareFont(const Declaration& d, HostResources& host) {
  const int id = d.Integer(L"id", -1);
  const std::wstring name = d.String(L"name");
  // A missing id takes the -1 default and is rejected here, as is any negative id or an empty
  // name.
  if (id < 0 || name.empty()) return;
  FontSpec wanted;
  wanted.face = name;
  wanted.height = d.Integer(L"size", 12);
  wanted.bold = d.Flag(L"bold");
  wanted.underline = d.Flag(L"underline");
  wanted.italic = d.Flag(L"italic");
  // Either condition is enough: with sharedMode set, a Font without "shared" still goes to
  // SharedFontTable().
  FontTable& table = d.Flag(L"shared") || host.sharedMode ? SharedFontTable() : host.fonts;
  // SetDefault runs only when Add reports success, so a font that was not added never becomes the
  // default.
  if (table.Add(id, wanted) && d.Flag(L"default")) table.SetDefault(wanted);
}

void DeclareImage(const Declaration& d, HostResources& host) {
  const std::wstring name = d.String(L"name");
  if (name.empty()) return;
  const wchar_t* mask = d.Text(L"mask");
  // Without a "mask" attribute, 0 is passed rather than a parsed color.
  std::optional<TImage> image = LoadImage(name, d.String(L"restype"), mask ? ParseColor(mask) : 0);
  if (!image) return;
  (d.Flag(L"shared") || host.sharedMode ? SharedImageTable() : host.images).Add(name, std::move(*image));
}

void DeclareDefault(const Declaration& d, HostResources& host) {
  const std::wstring name = d.String(L"name");
  if (name.empty()) return;
  auto& table = d.Flag(L"shared") || host.sharedMode ? SharedDefaultAttributes() : host.defaultAttributes;
  // A later Default for the same name overwrites the earlier one; a missing "value" stores empty
  // text.
  table[name] = d.String(L"value");
}

// The exact lookup comes first because it is cheap. If keys differ only in letter case, the map's
// sort order decides which one the scan returns.
const std::wstring* FindIgnoringCase(const std::map<std::wstring, std::wstring>& table, const std::wstring& key) {
  if (const auto exact = table.find(key); exact != table.end()) return &exact->second;
  for (const auto& [name, list] : table)
    if (Utils::EqualIgnoringCase(name, key)) return &list;
  return nullptr;
}

}  // namespace

std::map<std::wstring, std::wstring>& SharedDefaultAttributes() {
  static auto* table = new std::map<std::wstring, std::wstring>;  // lives until the process ends
  return *table;
}

const std::wstring* FindDefaultAttributes(const HostResources& host, const std::wstring& element) {
  // The host's list shadows a shared list declared for the same element name.
  if (const std::wstring* list = FindIgnoringCase(host.defaultAttributes, element)) return list;
  return FindIgnoringCase(SharedDefaultAttributes(), element);
}

void ApplyLayoutDeclarations(const CLayoutMarkupNode& root, HostResources& host) {
  // Only the root's direct children are visited; declarations nested deeper are not applied here.
  for (CLayoutMarkupNode node = root.GetChild(); node.IsValid(); node = node.GetSibling()) {
    const std::wstring element = node.GetName();
    const Declaration d(node);
    // Any other element name is left for the control builder, which skips these four.
    if (Utils::EqualIgnoringCase(element, L"Font")) DeclareFont(d, host);
    else if (Utils::EqualIgnoringCase(element, L"Image")) DeclareImage(d, host);
    else if (Utils::EqualIgnoringCase(element, L"Default")) DeclareDefault(d, host);
    else if (Utils::EqualIgnoringCase(element, L"MultiLanguage")) AddLanguageText(d.Integer(L"id", 0), d.String(L"value"));
  }
}

void ApplyRootWindowAttributes(const CLayoutMarkupNode& root, HostResources& host) {
  // A root with any other name contributes nothing.
  if (!Utils::EqualIgnoringCase(root.GetName(), L"Window")) return;
  // Each attribute goes to Set in document order, so a repeated name is set twice.
  for (int i = 0; i < root.GetAttributeCount(); ++i) host.window.Set(root.GetAttributeName(i), root.GetAttributeValue(i));
}

}  // namespace SkinUI
