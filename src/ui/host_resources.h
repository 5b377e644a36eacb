// What a window's host keeps from its layout document besides the controls:
// fonts, images, default attribute lists by element name, the window
// attributes; and the builder's pass over the document-level declarations.
#pragma once
#include <map>
#include <string>

#include "ui/layout_markup.h"
#include "ui/render/font_table.h"
#include "ui/render/image_table.h"
#include "ui/window_attributes.h"

namespace SkinUI {

struct HostResources {
  FontTable fonts;
  ImageTable images;
  std::map<std::wstring, std::wstring> defaultAttributes;  // element name to attribute list
  WindowAttributes window;
  bool sharedMode = false;  // declarations go to the shared tables
};

// Default attribute lists shared by every host; live until the process ends.
std::map<std::wstring, std::wstring>& SharedDefaultAttributes();

// The attribute list for an element name (letter case ignored): the host's,
// else the shared one; null when there is none.
const std::wstring* FindDefaultAttributes(const HostResources& host, const std::wstring& element);

// The builder's first pass over the root's children (element and attribute
// names compared ignoring case; booleans "true" in any case):
// - Font: "id" (default -1), "name", "size" (default 12), "bold", "underline",
//   "italic", "default", "shared"; with an id of 0 or more and a name, made and
//   kept under the id (replacing one), and made the default when asked; in the
//   shared table when "shared" or the host is in shared mode. A font the
//   system cannot make is not added.
// - Image: "name", "restype", "mask", "shared": loaded now and kept by name.
// - Default: "name", "value", "shared": the attribute list for that element.
// - MultiLanguage: "id", "value": into the process's language table.
void ApplyLayoutDeclarations(const CLayoutMarkupNode& root, HostResources& host);

// Every attribute of a root named "Window" (any case), in document order.
void ApplyRootWindowAttributes(const CLayoutMarkupNode& root, HostResources& host);

}  // namespace SkinUI
