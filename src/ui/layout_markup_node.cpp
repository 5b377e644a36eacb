/*
 * Gives views of a parsed layout document. A node is a document pointer plus an index into its
 * element table, where index 0 is the sentinel meaning none. Navigation follows the table's
 * parent, child and next links. Attribute access maps the name and value offsets of the terminated
 * start tag on first use and caches them in that node object. A node returned by GetChild or
 * GetSibling starts unmapped.
 */
#include <cwchar>

#include "ui/layout_markup.h"

namespace SkinUI {
namespace {

// The same test as the parser's, so the walk skips exactly the blanks the parser left.
bool IsWhitespace(wchar_t c) { return c > 0 && c <= 32; }

}  // namespace

bool CLayoutMarkupNode::IsValid() const {
  // A link of 0 yields an invalid node, which ends loops over GetSibling or GetChild.
  return document_ && index_ > 0 && index_ < document_->elements_.size();
}

const wchar_t* CLayoutMarkupNode::GetName() const {
  if (!IsValid()) return L"";
  return document_->text_.data() + document_->elements_[index_].start;
}

CLayoutMarkupNode CLayoutMarkupNode::GetParent() const {
  if (!IsValid()) return {};
  // The root's parent link is 0, so its parent is invalid.
  return CLayoutMarkupNode(document_, document_->elements_[index_].parent);
}

CLayoutMarkupNode CLayoutMarkupNode::GetChild() const {
  if (!IsValid()) return {};
  return CLayoutMarkupNode(document_, document_->elements_[index_].child);
}

CLayoutMarkupNode CLayoutMarkupNode::GetSibling() const {
  if (!IsValid()) return {};
  return CLayoutMarkupNode(document_, document_->elements_[index_].next);
}

bool CLayoutMarkupNode::HasChildren() const { return IsValid() && document_->elements_[index_].child != 0; }

int CLayoutMarkupNode::GetAttributeCount() const {
  MapAttributes();
  return count_;
}

const wchar_t* CLayoutMarkupNode::GetAttributeName(int index) const {
  MapAttributes();
  // An out-of-range index gives empty text, never null.
  if (index < 0 || index >= count_) return L"";
  return document_->text_.data() + attributes_[index].name;
}

const wchar_t* CLayoutMarkupNode::GetAttributeValue(int index) const {
  MapAttributes();
  if (index < 0 || index >= count_) return L"";
  return document_->text_.data() + attributes_[index].value;
}

bool CLayoutMarkupNode::GetAttributeValue(const wchar_t* name, wchar_t* buffer, size_t length) const {
  MapAttributes();
  if (!name || !buffer || length == 0) return false;
  for (int i = 0; i < count_; ++i) {
    // Letter case counts here.
    if (std::wcscmp(GetAttributeName(i), name) != 0) continue;
    const wchar_t* value = GetAttributeValue(i);
    size_t n = 0;
    // With length 8 and the value "abcdefghij", seven characters "abcdefg" are copied and then the
    // zero.
    for (; n + 1 < length && value[n]; ++n) buffer[n] = value[n];
    buffer[n] = L'\0';
    return true;
  }
  return false;
}

// The parser left the start tag as: name, zero, then for each attribute
// blanks, name, zero, blanks, a quote, value, zero; a zero where "/" or ">"
// stood ends it. The walk never passes the table's data offset.
void CLayoutMarkupNode::MapAttributes() const {
  if (mapped_) return;
  // Set before the validity check, so an invalid node is not walked again.
  mapped_ = true;
  count_ = 0;
  if (!IsValid()) return;
  const wchar_t* const base = document_->text_.data();
  const auto& element = document_->elements_[index_];
  const wchar_t* at = base + element.start;
  const wchar_t* const end = base + element.data;
  // Steps over the element name and its terminating zero.
  at += std::wcslen(at) + 1;
  // Attributes past 64 are never mapped.
  while (count_ < kMaxAttributes) {
    while (at < end && IsWhitespace(*at)) ++at;
    // A zero here is where "/" or ">" stood, ending the start tag.
    if (at >= end || !*at) return;
    const size_t name = static_cast<size_t>(at - base);
    // Steps over the name and its zero; the parser turned the "=" into a blank.
    at += std::wcslen(at) + 1;
    while (at < end && IsWhitespace(*at)) ++at;
    if (at >= end || *at != L'"') return;
    ++at;
    // The value starts just past the opening quote.
    attributes_[count_++] = {name, static_cast<size_t>(at - base)};
    // Steps over the value and its zero; the closing quote is already a blank.
    at += std::wcslen(at) + 1;
  }
}

}  // namespace SkinUI
