#include "ui/layout_markup.h"

#include <cstring>
#include <cwchar>

#include "ui/skin_file_reader.h"
#include "utils/text_convert.h"
#include "utils/utf16_bytes.h"

namespace SkinUI {
namespace {

constexpr size_t kMaxErrorMessage = 99;
constexpr size_t kMaxErrorLocation = 49;

// Every character from 1 to 32; 0 ends the text.
bool IsWhitespace(wchar_t c) { return c > 0 && c <= 32; }

void SkipWhitespace(wchar_t*& at) {
  while (IsWhitespace(*at)) ++at;
}

// ASCII letters and digits, "_" and ":", the same on every target.
bool IsNameChar(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
         c == L':';
}

// Copies text from `at` to `to` up to `end` (or the end of the text),
// decoding the five entities; other ampersands stay as written. What the
// decoding freed between the two becomes blanks, so the attribute walk reads
// over it as over any blank.
void DecodeUntil(wchar_t*& at, wchar_t*& to, wchar_t end) {
  static const struct {
    const wchar_t* name;  // after the ampersand
    wchar_t character;
  } kEntities[] = {{L"amp;", L'&'}, {L"lt;", L'<'}, {L"gt;", L'>'}, {L"quot;", L'"'}, {L"apos;", L'\''}};
  while (*at && *at != end) {
    if (*at == L'&') {
      bool decoded = false;
      for (const auto& entity : kEntities) {
        const size_t length = std::wcslen(entity.name);
        if (std::wcsncmp(at + 1, entity.name, length) == 0) {
          *to++ = entity.character;
          at += 1 + length;
          decoded = true;
          break;
        }
      }
      if (decoded) continue;
    }
    *to++ = *at++;
  }
  for (wchar_t* fill = to + 1; fill < at; ++fill) *fill = L' ';
}

}  // namespace

bool CLayoutMarkup::LoadFromFile(const std::wstring& name, MarkupEncoding encoding) {
  Release();
  const LayoutBytes read = ReadSkinLayout(name);
  if (!read.ok) {
    errorMessage_ = read.error.substr(0, kMaxErrorMessage);
    errorLocation_.clear();
    return false;
  }
  return LoadFromMemory(read.bytes.data(), read.bytes.size(), encoding);
}

bool CLayoutMarkup::LoadFromMemory(const void* bytes, size_t size, MarkupEncoding encoding) {
  Release();
  std::string data(static_cast<const char*>(bytes), bytes ? size : 0);
  switch (encoding) {
    case MarkupEncoding::Utf8:
      if (data.rfind("\xEF\xBB\xBF", 0) == 0) data.erase(0, 3);
      return Load(Utils::NarrowToWide(data, Utils::kUtf8CodePage));
    case MarkupEncoding::SystemCodePage:
      return Load(Utils::NarrowToWide(data, Utils::kAnsiCodePage));
    case MarkupEncoding::Utf16:
      if (data.rfind("\xFF\xFE", 0) == 0) return Load(Utils::Utf16BytesToWide(data.substr(2), false));
      if (data.rfind("\xFE\xFF", 0) == 0) return Load(Utils::Utf16BytesToWide(data.substr(2), true));
      errorMessage_ = L"UTF-16 text without byte-order mark";
      errorLocation_.clear();
      return false;
  }
  return false;
}

bool CLayoutMarkup::Load(const std::wstring& text) {
  Release();
  errorMessage_.clear();
  errorLocation_.clear();
  text_.assign(text.begin(), text.end());
  text_.push_back(L'\0');
  if (Parse()) return true;
  Release();
  return false;
}

void CLayoutMarkup::Release() {
  std::vector<wchar_t>().swap(text_);
  std::vector<Element>().swap(elements_);
}

CLayoutMarkupNode CLayoutMarkup::GetRoot() const {
  if (elements_.size() < 2) return {};
  return CLayoutMarkupNode(this, 1);
}

size_t CLayoutMarkup::AddElement() {
  if (elements_.size() == elements_.capacity())
    elements_.reserve(elements_.capacity() + elements_.capacity() / 2 + 500);
  elements_.emplace_back();
  return elements_.size() - 1;
}

bool CLayoutMarkup::Fail(const wchar_t* message, const wchar_t* at) {
  errorMessage_ = std::wstring(message).substr(0, kMaxErrorMessage);
  errorLocation_.clear();
  for (; *at && errorLocation_.size() < kMaxErrorLocation; ++at) errorLocation_ += *at;
  return false;
}

bool CLayoutMarkup::Parse() {
  AddElement();  // the sentinel
  wchar_t* at = text_.data();
  return ParseLevel(at, 0, 0);
}

// One level of elements under `parent`; returns at the "</" that closes the
// parent, or at the end of the text on the top level.
bool CLayoutMarkup::ParseLevel(wchar_t*& at, size_t parent, int depth) {
  wchar_t* const base = text_.data();
  size_t previous = 0;
  for (;;) {
    SkipWhitespace(at);
    if (!*at && parent == 0) return true;
    if (*at != L'<') return Fail(L"Expected start tag", at);
    if (at[1] == L'/') {
      // A closing tag with nothing open is as unmatched as a wrong one.
      return parent == 0 ? Fail(L"Unmatched closing tag", at) : true;
    }
    if (at[1] == L'!' || at[1] == L'?') {  // comment or declaration; processing instruction
      const wchar_t close = at[1] == L'!' ? L'-' : L'?';
      at += 2;
      while (*at && !(at[0] == close && at[1] == L'>')) ++at;
      if (*at) at += 2;
      continue;
    }
    ++at;
    if (depth >= kMaxDepth) return Fail(L"Elements nested too deeply", at);

    // Indexes only: the table may move as it grows.
    const size_t index = AddElement();
    elements_[index].start = static_cast<size_t>(at - base);
    elements_[index].parent = parent;
    if (previous) elements_[previous].next = index;
    else if (parent) elements_[parent].child = index;
    previous = index;

    const wchar_t* const name = at;
    while (IsNameChar(*at)) ++at;
    wchar_t* const nameEnd = at;
    if (nameEnd == name) return Fail(L"Error parsing element name", at);
    if (!ParseAttributes(at)) return false;

    if (at[0] == L'/' && at[1] == L'>') {
      elements_[index].data = static_cast<size_t>(at - base);
      *at = L'\0';  // no text
      at += 2;
    } else {
      if (*at != L'>') return Fail(L"Expected start-tag closing", at);
      *at++ = L'\0';  // the start tag ends in a zero either way
      elements_[index].data = static_cast<size_t>(at - base);
      wchar_t* text = at;
      DecodeUntil(at, text, L'<');
      if (!*at) {
        if (parent != 0) return Fail(L"Expected end-tag start", at);
        *text = L'\0';
        *nameEnd = L'\0';
        return true;
      }
      if (at[1] != L'/' && !ParseLevel(at, index, depth + 1)) return false;
      // Here at is "</": the children's level ends nowhere else.
      *text = L'\0';
      at += 2;
      const size_t nameLength = static_cast<size_t>(nameEnd - name);
      if (std::wcsncmp(at, name, nameLength) != 0) return Fail(L"Unmatched closing tag", at);
      at += nameLength;
      SkipWhitespace(at);
      if (*at != L'>') return Fail(L"Unmatched closing tag", at);
      ++at;
    }
    *nameEnd = L'\0';
  }
}

// name="value" pairs up to "/" or ">" (or the end of the text). Each name is
// terminated where it ends and its "=" becomes a blank; each value is
// decoded in place and terminated, its closing quote a blank.
bool CLayoutMarkup::ParseAttributes(wchar_t*& at) {
  for (;;) {
    SkipWhitespace(at);
    if (!*at || *at == L'/' || *at == L'>') return true;
    wchar_t* const name = at;
    while (IsNameChar(*at)) ++at;
    wchar_t* const nameEnd = at;
    SkipWhitespace(at);
    // A pair without a name could not be told from the blanks around it.
    if (*at != L'=' || nameEnd == name) return Fail(L"Error while parsing attributes", at);
    *at++ = L' ';
    *nameEnd = L'\0';
    SkipWhitespace(at);
    if (*at != L'"') return Fail(L"Expected attribute value", at);
    wchar_t* value = ++at;
    DecodeUntil(at, value, L'"');
    if (!*at) return Fail(L"Error while parsing attribute string", at);
    *value = L'\0';
    if (at != value) *at = L' ';
    ++at;
  }
}

}  // namespace SkinUI
