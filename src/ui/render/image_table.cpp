/*
 * Caches decoded images by name in per-host tables and in one shared table. It also gives each
 * image attribute a lazy state: the first Load parses the description and looks up or loads its
 * image. Every Draw then clips the source to the picture before drawing.
 */
#include "ui/render/image_table.h"

#include "ui/render/image_loader.h"

namespace SkinUI {

const TImage* ImageTable::Find(const std::wstring& name) const {
  const auto found = images_.find(name);
  return found == images_.end() ? nullptr : found->second.get();
}

const TImage* ImageTable::Add(const std::wstring& name, TImage image) {
  // The subscript inserts an empty slot for a new name; an existing slot's object is overwritten
  // in place, so its address survives.
  auto& slot = images_[name];
  if (slot) *slot = std::move(image);
  else slot = std::make_unique<TImage>(std::move(image));
  return slot.get();
}

ImageTable& SharedImageTable() {
  static ImageTable* table = new ImageTable;  // lives until the process ends
  return *table;
}

const TImage* GetOrLoadImage(ImageTable& hostTable, bool sharedMode, const std::wstring& name,
                             const std::wstring& resourceType, uint32_t mask) {
  // Lookups go by name only, so once a picture is cached under a name, a later call's resource
  // type and mask make no difference. A failed load stores nothing.
  if (const TImage* image = hostTable.Find(name)) return image;
  if (const TImage* image = SharedImageTable().Find(name)) return image;
  std::optional<TImage> loaded = LoadImage(name, resourceType, mask);
  if (!loaded) return nullptr;
  return (sharedMode ? SharedImageTable() : hostTable).Add(name, std::move(*loaded));
}

void ImageDescriptionState::SetText(const std::wstring& text) {
  text_ = text;
  parsed_ = {};
  image_ = nullptr;
  attempted_ = false;
}

bool ImageDescriptionState::Load(ImageTable* hostTable, bool sharedMode) {
  // Returning before attempted_ is set lets a later call that has a table still try. A load that
  // was tried and failed stays failed until SetText.
  if (text_.empty() || !hostTable) return false;
  if (!attempted_) {
    attempted_ = true;
    parsed_ = ParseImageDescription(text_);
    image_ = GetOrLoadImage(*hostTable, sharedMode, parsed_.name, parsed_.resourceType, parsed_.mask);
  }
  return image_ != nullptr;
}

ImageDraw ImageDescriptionState::Draw(Surface& surface, ImageTable* hostTable, bool sharedMode, const Rect& item,
                                      const Rect& paint, const std::optional<Rect>& dest) {
  if (!Load(hostTable, sharedMode)) return ImageDraw::Unavailable;
  ImageDrawing drawing;
  // No source is the whole picture as it is now: a name added again may
  // have put a picture of another size where this one points.
  drawing.source = parsed_.source == Rect{} ? image_->pixels.Bounds() : parsed_.source;
  drawing.source.right = std::min(drawing.source.right, image_->Width());
  drawing.source.bottom = std::min(drawing.source.bottom, image_->Height());
  drawing.destination = ResolveDestination(item, dest ? *dest : parsed_.dest);
  // Only right and bottom are clipped to the item, so a left or top offset larger than the item
  // still yields a destination that misses it.
  if (Intersect(drawing.destination, item).IsEmpty() || Intersect(drawing.destination, paint).IsEmpty())
    return ImageDraw::Outside;
  drawing.paint = paint;
  drawing.corners = parsed_.corners;
  drawing.alpha = image_->alpha;
  drawing.fade = parsed_.fade;
  drawing.hole = parsed_.hole;
  drawing.xtiled = parsed_.xtiled;
  drawing.ytiled = parsed_.ytiled;
  DrawImage(surface, *image_, drawing);
  return ImageDraw::Drawn;
}

}  // namespace SkinUI
