// The skin archive reader: a 7z archive decoded from memory, then every
// entry found again by its name and copied out as the skin reader does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ui/skin_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SkinUI::SkinArchive* archive = SkinUI::OpenSkinArchiveFromMemory(data, size);
  if (!archive) return 0;
  for (const SkinUI::ArchiveEntry& entry : archive->entries) {
    uint32_t index = 0;
    uint64_t entrySize = 0;
    // A name that also matches an earlier entry (letter case, "\" for "/")
    // finds that one; every name finds something.
    if (SkinUI::FindArchiveEntry(archive, entry.name, &index, &entrySize) != SkinUI::kArchiveOk)
      std::abort();
    if (entry.index != index) continue;
    std::vector<unsigned char> copy(static_cast<size_t>(entrySize));
    if (SkinUI::ReadArchiveEntry(archive, index, copy.data()) != SkinUI::kArchiveOk ||
        copy != entry.bytes)
      std::abort();
  }
  SkinUI::CloseSkinArchive(archive);
  return 0;
}
