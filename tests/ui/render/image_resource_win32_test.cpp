// Images a layout names with "res" and "restype": resources of the skin
// module, here the installer's own PNG icon image.
#include <windows.h>

#include <gtest/gtest.h>
#include <cstring>
#include <string>

#include "support/program_runner.h"
#include "ui/render/image_loader.h"
#include "ui/render/image_table.h"
#include "ui/skin_resource.h"
#include "ui/skin_state.h"

namespace {

// The "#id" name of the module's icon image stored as PNG; empty when none.
std::wstring PngIconName(HMODULE module) {
  std::wstring found;
  EnumResourceNamesW(
      module, MAKEINTRESOURCEW(3),  // icon images
      [](HMODULE m, LPCWSTR, LPWSTR name, LONG_PTR context) -> BOOL {
        if (!IS_INTRESOURCE(name)) return TRUE;
        const std::wstring id = L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name));
        const SkinUI::ResourceBytes bytes = SkinUI::FindNamedResource(m, L"#3", id);
        if (bytes.size < 8 || std::memcmp(bytes.data, "\x89PNG\r\n\x1a\n", 8) != 0) return TRUE;
        *reinterpret_cast<std::wstring*>(context) = id;
        return FALSE;
      },
      reinterpret_cast<LONG_PTR>(&found));
  return found;
}

TEST(ImageResourceWin32, ResourceImagesComeFromTheSkinModule) {
  const HMODULE installer =
      LoadLibraryExW(BesideTestProgram(L"KelvraInstaller").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(installer);
  const std::wstring icon = PngIconName(installer);
  ASSERT_FALSE(icon.empty());

  // The test program has no such image; the installer module does.
  SkinUI::SetSkinModule(nullptr);
  EXPECT_FALSE(SkinUI::LoadImage(icon, L"#3", 0));
  SkinUI::SetSkinModule(installer);
  const auto image = SkinUI::LoadImage(icon, L"#3", 0);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Width(), 256);
  EXPECT_EQ(image->Height(), 256);
  EXPECT_EQ(image->resourceType, L"#3");

  // Through a description, as a layout would name it.
  SkinUI::ImageTable host;
  SkinUI::ImageDescriptionState state;
  state.SetText(L"res='" + icon + L"' restype='#3'");
  SkinUI::Surface surface(256, 256);
  EXPECT_EQ(state.Draw(surface, &host, false, surface.Bounds(), surface.Bounds()), SkinUI::ImageDraw::Drawn);
  EXPECT_EQ(surface.Pixels(), image->pixels.Pixels());

  SkinUI::SetSkinModule(nullptr);
  FreeLibrary(installer);
}

}  // namespace
