// Layout documents: an XML-like text parsed in place into a flat element
// table (CLayoutMarkup), and cheap views of its elements (CLayoutMarkupNode).
// Names and values are terminated where they end and entities are decoded in
// place, so a node's texts point into the document and live as long as it.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace SkinUI {

enum class MarkupEncoding {
  Utf8,            // a leading byte-order mark is skipped
  SystemCodePage,  // the ANSI code page (UTF-8 on POSIX)
  Utf16,           // only with a byte-order mark, either order
};

class CLayoutMarkupNode;

class CLayoutMarkup {
 public:
  // Elements nested deeper than this fail the parse with "Elements nested too
  // deeply": far beyond any layout, and it keeps the parser's (and later the
  // builder's) recursion off the end of the stack.
  static constexpr int kMaxDepth = 256;

  // Through the skin's layout reader (loose file or archive entry); its
  // errors ("File too large", ...) become the last error, with no location.
  bool LoadFromFile(const std::wstring& name, MarkupEncoding encoding = MarkupEncoding::Utf8);
  bool LoadFromMemory(const void* bytes, size_t size, MarkupEncoding encoding = MarkupEncoding::Utf8);
  bool Load(const std::wstring& text);
  void Release();  // text and table; the last error stays

  bool IsValid() const { return !elements_.empty(); }
  // Invalid when there is no element.
  CLayoutMarkupNode GetRoot() const;

  // At most 99 characters; the location is the text where parsing stopped,
  // at most 49 characters (empty for reader errors).
  const std::wstring& GetLastErrorMessage() const { return errorMessage_; }
  const std::wstring& GetLastErrorLocation() const { return errorLocation_; }

  // The table's room in records: it grows by half its room plus 500.
  size_t ElementCapacity() const { return elements_.capacity(); }

 private:
  friend class CLayoutMarkupNode;

  // Offsets into the text and indexes into the table; element 0 is a
  // sentinel, so 0 means none.
  struct Element {
    size_t start = 0;  // the name
    size_t child = 0, next = 0, parent = 0;
    size_t data = 0;  // just past the start tag, where the element's text begins
  };

  bool Parse();
  bool ParseLevel(wchar_t*& at, size_t parent, int depth);
  bool ParseAttributes(wchar_t*& at);
  size_t AddElement();
  bool Fail(const wchar_t* message, const wchar_t* at);

  std::vector<wchar_t> text_;  // terminated by a zero
  std::vector<Element> elements_;
  std::wstring errorMessage_, errorLocation_;
};

class CLayoutMarkupNode {
 public:
  // Attributes past this many are invisible to every caller.
  static constexpr int kMaxAttributes = 64;

  CLayoutMarkupNode() = default;

  bool IsValid() const;
  const wchar_t* GetName() const;  // empty for an invalid node
  CLayoutMarkupNode GetParent() const;
  CLayoutMarkupNode GetChild() const;
  CLayoutMarkupNode GetSibling() const;
  bool HasChildren() const;

  int GetAttributeCount() const;
  bool HasAttributes() const { return GetAttributeCount() > 0; }
  // Empty text for an index outside the range.
  const wchar_t* GetAttributeName(int index) const;
  const wchar_t* GetAttributeValue(int index) const;
  // The value of the attribute named exactly `name` (letter case counts),
  // cut to fit `length` units with its terminating zero. False when absent
  // (or when nothing fits).
  bool GetAttributeValue(const wchar_t* name, wchar_t* buffer, size_t length) const;

 private:
  friend class CLayoutMarkup;
  CLayoutMarkupNode(const CLayoutMarkup* document, size_t index) : document_(document), index_(index) {}
  void MapAttributes() const;

  const CLayoutMarkup* document_ = nullptr;
  size_t index_ = 0;
  // Built on first use by walking the start tag's terminated pairs.
  mutable bool mapped_ = false;
  mutable int count_ = 0;
  mutable struct {
    size_t name, value;
  } attributes_[kMaxAttributes] = {};
};

}  // namespace SkinUI
