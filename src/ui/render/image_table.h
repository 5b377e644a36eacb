// Decoded images by name, as each host keeps them (and one table shared by
// the whole process), and the per-attribute state of an image description:
// parsed once, loaded once, then drawn on every paint.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ui/render/image_description.h"
#include "ui/render/skin_image.h"

namespace SkinUI {

class ImageTable {
 public:
  const TImage* Find(const std::wstring& name) const;
  // A name added again keeps its address and takes the new picture, so no
  // one holding the older one is left with a freed image.
  const TImage* Add(const std::wstring& name, TImage image);

 private:
  std::map<std::wstring, std::unique_ptr<TImage>> images_;  // stable addresses
};

ImageTable& SharedImageTable();

// Looks in the host's table, then in the shared one; otherwise loads the
// image and keeps it in the host's table (in the shared one for a host in
// shared mode).
const TImage* GetOrLoadImage(ImageTable& hostTable, bool sharedMode, const std::wstring& name,
                             const std::wstring& resourceType, uint32_t mask);

// What drawing a description came to: drawn; nothing to draw here (the
// destination misses the item or the paint rectangle); or nothing to draw at
// all (no host table, an empty description, an image that did not load).
enum class ImageDraw { Drawn, Outside, Unavailable };

class ImageDescriptionState {
 public:
  void SetText(const std::wstring& text);  // forgets what was parsed and loaded
  const std::wstring& Text() const { return text_; }

  // Parses and loads on first use (nothing without a host table); true when
  // there is an image to draw.
  bool Load(ImageTable* hostTable, bool sharedMode);
  // Loads when needed, then draws. `dest`, when given, stands for the
  // description's own destination offsets in this draw.
  ImageDraw Draw(Surface& surface, ImageTable* hostTable, bool sharedMode, const Rect& item, const Rect& paint,
                 const std::optional<Rect>& dest = std::nullopt);

  const TImage* Image() const { return image_; }
  const ImageDescription& Parsed() const { return parsed_; }

 private:
  std::wstring text_;
  ImageDescription parsed_;
  const TImage* image_ = nullptr;
  bool attempted_ = false;
};

}  // namespace SkinUI
