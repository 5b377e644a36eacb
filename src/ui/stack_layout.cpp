/*
 * Lays out a stack container's children in a line, vertically or horizontally, with Axis mapping
 * one placing routine onto both directions. SetPos measures the children PlaceFloatingChildren
 * returns in a first pass. Children that measure 0 along the stack are counted as stretchable, and
 * the room the others and all paddings and gaps need is summed. A second pass places them one
 * after another: each stretchable child gets an equal share and the last one gets what is left.
 * The other members read the separator attributes and report the class names.
 */
#include "ui/stack_layout.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "ui/value_syntax.h"

namespace SkinUI {
namespace {

// A child's numbers seen along the stack ("along") and across it ("across"),
// so one placing routine serves both directions.
struct Axis {
  bool vertical;
  int Along(Size s) const { return vertical ? s.cy : s.cx; }
  int Across(Size s) const { return vertical ? s.cx : s.cy; }
  Size Make(int along, int across) const { return vertical ? Size{across, along} : Size{along, across}; }
  // along == vertical picks the height when measuring along a vertical stack or across a
  // horizontal one, and the width otherwise.
  int Fixed(const CControlUI* c, bool along) const {
    return along == vertical ? c->GetFixedHeight() : c->GetFixedWidth();
  }
  int Min(const CControlUI* c, bool along) const { return along == vertical ? c->GetMinHeight() : c->GetMinWidth(); }
  int Max(const CControlUI* c, bool along) const { return along == vertical ? c->GetMaxHeight() : c->GetMaxWidth(); }
  // The cap: the fixed size when at least 1, else the maximum.
  int Cap(const CControlUI* c, bool along) const {
    const int fixed = Fixed(c, along);
    return fixed >= 1 ? fixed : Max(c, along);
  }
  // Padding before and after the child, along and across.
  int Before(const Rect& p, bool along) const { return along == vertical ? p.top : p.left; }
  int After(const Rect& p, bool along) const { return along == vertical ? p.bottom : p.right; }
};

// Sums run in 64 bits (paddings may be anything the markup says); what a
// child gets is held within its limits.
int Clamp(int64_t value, int low, int high) {
  // When low exceeds high, low wins.
  return static_cast<int>(std::max<int64_t>(low, std::min<int64_t>(value, high)));
}

}  // namespace

void CStackLayoutUI::SetPos(Rect rect, bool needInvalidate) {
  CControlUI::SetPos(rect, needInvalidate);
  const Rect inner = GetInnerRect();
  // With no children nothing more is placed; the container's own rectangle is already set.
  if (items_.empty()) return;
  const Axis a{vertical_};
  const int alongSpace = vertical_ ? inner.Height() : inner.Width();
  const int acrossSpace = vertical_ ? inner.Width() : inner.Height();

  const std::vector<CControlUI*> laidOut = PlaceFloatingChildren();
  if (laidOut.empty()) return;

  // What a child asks for along the stack (0: it stretches) given the room
  // along the stack.
  // A horizontal stack does not ask a child without a fixed width: it stretches.
  const auto measure = [&](CControlUI* child, int room) {
    if (!vertical_ && child->GetFixedWidth() == 0) return 0;
    const Rect& p = child->GetPadding();
    const int acrossRoom = acrossSpace - a.Before(p, false) - a.After(p, false);
    // The child is offered its fixed size or else its maximum, but no more than the room along and
    // the space across less its padding.
    const int alongCap = std::min(a.Cap(child, true), room);
    const int acrossCap = std::min(a.Cap(child, false), acrossRoom);
    const Size estimate = child->EstimateSize(a.Make(alongCap, acrossCap));
    return a.Along(estimate);
  };

  // Measuring pass.
  int stretchables = 0;
  int64_t fixedTotal = 0;
  for (CControlUI* child : laidOut) {
    const Rect& p = child->GetPadding();
    int along = measure(child, alongSpace);
    // Stretchable children add only their paddings here; fixed ones count at the clamped size the
    // placing pass will give them.
    if (along == 0) ++stretchables;
    else along = Clamp(along, a.Min(child, true), a.Max(child, true));
    fixedTotal += static_cast<int64_t>(along) + a.Before(p, true) + a.After(p, true);
  }
  // Gaps go only between children: n children have n-1 gaps.
  fixedTotal += static_cast<int64_t>(childPadding_) * (static_cast<int64_t>(laidOut.size()) - 1);
  // Example: with 100 along, one child of 20 and two stretchable ones and no padding, fixedTotal
  // is 20 and share is (100-20)/2 = 40; if the fixed children fill the space the share is 0.
  const int64_t share = stretchables ? std::max<int64_t>(0, (alongSpace - fixedTotal) / stretchables) : 0;

  // Placing pass.
  int64_t position = vertical_ ? inner.top : inner.left;
  // remaining is the room free from the current position on; fixedRemaining is what the children
  // not yet placed still need apart from stretch shares, so the last stretchable child can take
  // everything else.
  int64_t remaining = alongSpace, fixedRemaining = fixedTotal;
  int stretched = 0;
  for (size_t i = 0; i < laidOut.size(); ++i) {
    CControlUI* child = laidOut[i];
    const Rect& p = child->GetPadding();
    const int before = a.Before(p, true), after = a.After(p, true);
    remaining -= before;
    fixedRemaining -= before + after;
    if (i > 0) fixedRemaining -= childPadding_;

    // Measured again, this time against the room still left, held within int.
    int along = measure(child, Clamp(remaining, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (along == 0) {
      ++stretched;
      // With 101 along in the example the first stretchable child gets the share 40 and the last
      // gets 101 - 20 - 40 = 41, taking the rounding remainder; minimum and maximum can still
      // change either.
      const int64_t wanted = stretched == stretchables ? std::max<int64_t>(0, remaining - after - fixedRemaining) : share;
      along = Clamp(wanted, a.Min(child, true), a.Max(child, true));
    } else {
      along = Clamp(along, a.Min(child, true), a.Max(child, true));
      fixedRemaining -= along;
    }

    // Across the stack the estimate does not count.
    const int acrossBefore = a.Before(p, false), acrossAfter = a.After(p, false);
    // Across, the child gets its fixed size or maximum within the space its padding leaves, then
    // is held within its limits, the minimum winning over the maximum.
    int across = std::min(a.Cap(child, false), acrossSpace - acrossBefore - acrossAfter);
    across = std::max(std::min(across, a.Max(child, false)), a.Min(child, false));
    int start = 0;
    // Held to half the int range, leaving headroom for at + along.
    const int at = Clamp(position + before, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2);
    if (vertical_) {
      // Centred on the middle of the inner rectangle, ignoring padding: inner 0..100 and across 30
      // give start 35.
      if (childAlign_ == kAlignCenter) start = (inner.left + inner.right) / 2 - across / 2;
      else if (childAlign_ == kAlignRight) start = inner.right - acrossAfter - across;
      else start = inner.left + acrossBefore;
      child->SetPos({start, at, start + across, at + along}, false);
    } else {
      if (childVAlign_ == kAlignVCenter) start = (inner.top + inner.bottom) / 2 - across / 2;
      else if (childVAlign_ == kAlignBottom) start = inner.bottom - acrossAfter - across;
      else start = inner.top + acrossBefore;
      child->SetPos({at, start, at + along, start + across}, false);
    }
    // The position moves past the child, its padding and one gap; remaining drops by the same, its
    // before padding having been taken at the top of the loop.
    position += static_cast<int64_t>(along) + before + after + childPadding_;
    remaining -= static_cast<int64_t>(along) + after + childPadding_;
  }
}

void CStackLayoutUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
  // A vertical stack reads "sepheight" and a horizontal one "sepwidth"; the other direction's name
  // goes on to the container.
  if (name == (vertical_ ? L"sepheight" : L"sepwidth")) separator_ = ParseInteger(value.c_str());
  else if (name == L"sepimm") separatorImmediate_ = ParseBoolean(value);
  else CContainerUI::SetAttribute(name, value);
}

uint32_t CStackLayoutUI::GetControlFlags() const {
  // The set-cursor flag is reported only while enabled with a separator set.
  return IsEnabled() && separator_ != 0 ? kControlSetCursor : 0;
}

void* CVerticalLayoutUI::GetInterface(const std::wstring& name) {
  return name == L"VerticalLayout" ? this : CContainerUI::GetInterface(name);
}

void* CHorizontalLayoutUI::GetInterface(const std::wstring& name) {
  return name == L"HorizontalLayout" ? this : CContainerUI::GetInterface(name);
}

}  // namespace SkinUI
