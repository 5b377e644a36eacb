/*
 * Parses a skin's image description, either a plain name or space-separated key='value' pairs,
 * into an ImageDescription, and places its destination offsets inside an item's rectangle.
 */
#include "ui/render/image_description.h"

#include <algorithm>

#include "ui/value_syntax.h"

namespace SkinUI {
namespace {

// Far beyond any window, and small enough that adding two never overflows.
constexpr int32_t kCoordinateLimit = 1 << 20;

// "l,t,r,b", each number held within the coordinate limit.
Rect FourIntegers(const std::wstring& value) {
  int32_t n[4];
  ParseIntegerList(value.c_str(), n, 4);
  // With each value held within 2^20 either way, a sum such as item.left + dest.right in
  // ResolveDestination stays inside int32.
  for (int32_t& number : n) number = std::clamp(number, -kCoordinateLimit, kCoordinateLimit);
  return {n[0], n[1], n[2], n[3]};
}

// What the pairs say about where the image comes from; the type applies only
// when "res" or "color" named the image.
struct Origin {
  bool resource = false, color = false;
  std::wstring resourceType;
};

// Unknown keys are ignored, a repeated key overwrites the earlier value, and "corner" and "scale9"
// set the same field.
void Apply(ImageDescription& d, Origin& origin, const std::wstring& key, const std::wstring& value) {
  if (key == L"file") {
    d.name = value;
  } else if (key == L"res") {
    d.name = value;
    origin.resource = true;
  } else if (key == L"restype") {
    origin.resourceType = value;
  } else if (key == L"color") {
    d.name = value;
    origin.color = true;
  } else if (key == L"dest") {
    d.dest = FourIntegers(value);
  } else if (key == L"source") {
    d.source = FourIntegers(value);
  } else if (key == L"corner" || key == L"scale9") {
    const Rect c = FourIntegers(value);
    d.corners = {c.left, c.top, c.right, c.bottom};
  } else if (key == L"mask") {
    d.mask = ParseColor(value.c_str());
  } else if (key == L"fade") {
    d.fade = static_cast<uint8_t>(ParseInteger(value.c_str()));
  } else if (key == L"hole") {
    d.hole = ParseBoolean(value);
  } else if (key == L"xtiled") {
    d.xtiled = ParseBoolean(value);
  } else if (key == L"ytiled") {
    d.ytiled = ParseBoolean(value);
  } else if (key == L"hsl") {
    d.hsl = ParseBoolean(value);
  }
}

}  // namespace

ImageDescription ParseImageDescription(const std::wstring& text) {
  ImageDescription d;
  Origin origin;
  // For "button.png" the key scan reaches the end with no '=', the loop breaks, and this name
  // stays as the whole text.
  d.name = text;  // the plain form
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    while (i < n && IsBlank(text[i])) ++i;
    if (i >= n) break;
    const size_t keyStart = i;
    while (i < n && text[i] != L'=' && !IsBlank(text[i])) ++i;
    const std::wstring key = text.substr(keyStart, i - keyStart);
    while (i < n && IsBlank(text[i])) ++i;
    if (i >= n || text[i] != L'=') break;
    ++i;
    while (i < n && IsBlank(text[i])) ++i;
    if (i >= n || text[i] != L'\'') break;
    const size_t valueStart = ++i;
    while (i < n && text[i] != L'\'') ++i;
    if (i >= n) break;
    const std::wstring value = text.substr(valueStart, i - valueStart);
    ++i;
    if (!value.empty()) Apply(d, origin, key, value);
    // After the closing quote the next character must be a space; anything else ends parsing,
    // keeping the pairs already applied.
    if (i >= n || text[i] != L' ') break;
  }
  // "color" wins over "res", and "restype" counts only when "res" named the image; otherwise the
  // type keeps its default.
  if (origin.color) d.resourceType = L"*COLOR*";
  else if (origin.resource) d.resourceType = origin.resourceType;
  return d;
}

Rect ResolveDestination(const Rect& item, const Rect& dest) {
  // An all-zero dest means the whole item; otherwise offsets start at the item's top-left, with
  // right and bottom clipped to the item, so item {10,20,110,70} with dest {5,5,200,30} gives
  // {15,25,110,50}.
  if (dest == Rect{}) return item;
  return {item.left + dest.left, item.top + dest.top, std::min(item.left + dest.right, item.right),
          std::min(item.top + dest.bottom, item.bottom)};
}

}  // namespace SkinUI
