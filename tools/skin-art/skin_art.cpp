// Draws the installer skin's pictures into a folder (names as the layouts ask
// for them, "res/..."), and optionally a contact sheet of them all.
//
//   skin-art SKIN-FOLDER [CONTACT-SHEET.png]
#include <cstdio>
#include <filesystem>
#include <map>

#include "common/png_encode.h"
#include "skin-art/contact_sheet.h"
#include "skin-art/pictures.h"

namespace {

std::vector<uint8_t> Encode(const Art::Picture& picture) {
  const Art::Canvas& canvas = picture.canvas;
  const std::vector<uint8_t> rgba = canvas.ToRgba8();
  if (!picture.palette) return Art::EncodePngRgba(canvas.Width(), canvas.Height(), rgba);
  std::vector<uint8_t> palette, indices;
  std::map<uint32_t, uint8_t> known;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    const uint32_t key = rgba[i] << 24 | rgba[i + 1] << 16 | rgba[i + 2] << 8 | rgba[i + 3];
    auto found = known.find(key);
    if (found == known.end()) {
      if (known.size() == 256) throw std::runtime_error(picture.name + " has more than 256 colours");
      found = known.emplace(key, static_cast<uint8_t>(known.size())).first;
      palette.insert(palette.end(), &rgba[i], &rgba[i] + 4);
    }
    indices.push_back(found->second);
  }
  return Art::EncodePngPalette(canvas.Width(), canvas.Height(), palette, indices);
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
