// Draws the installer skin's pictures into a folder (names as the layouts ask
// for them, "res/..."), and optionally a contact sheet of them all.
//
//   skin-art SKIN-FOLDER [CONTACT-SHEET.png]
#include <cstdio>
#include <filesystem>
#include <optional>

#include "common/png_encode.h"
#include "skin-art/contact_sheet.h"
#include "skin-art/palette.h"
#include "skin-art/pictures.h"

namespace {

// A palette picture wherever 256 colours hold it, RGBA otherwise.
std::vector<uint8_t> Encode(const Art::Picture& picture) {
  const Art::Canvas& canvas = picture.canvas;
  const std::vector<uint8_t> rgba = canvas.ToRgba8();
  std::optional<Art::IndexedPicture> indexed =
      picture.quantize ? Art::QuantizedPalette(rgba) : Art::ExactPalette(rgba);
  if (!indexed) return Art::EncodePngRgba(canvas.Width(), canvas.Height(), rgba);
  return Art::EncodePngPalette(canvas.Width(), canvas.Height(), indexed->palette, indexed->indices);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: skin-art SKIN-FOLDER [CONTACT-SHEET.png]\n");
    return 2;
  }
  try {
    const Art::Pictures pictures = Art::DrawSkinPictures();
    for (const Art::Picture& picture : pictures) {
      const std::filesystem::path path = std::filesystem::path(argv[1]) / picture.name;
      std::filesystem::create_directories(path.parent_path());
      if (!Art::WriteFileBytes(path.c_str(), Encode(picture))) return 1;
    }
    if (argc == 3) {
      const Art::Canvas sheet = Art::ContactSheet(pictures);
      if (!Art::WriteFileBytes(argv[2], Art::EncodePngRgba(sheet.Width(), sheet.Height(), sheet.ToRgba8())))
        return 1;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "skin-art: %s\n", error.what());
    return 1;
  }
  return 0;
}
