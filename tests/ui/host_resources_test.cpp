// The builder's pass over a layout's declarations: fonts, images, default
// attribute lists and language texts land in the host's or the shared tables.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_files.h"
#include "ui/host_resources.h"
#include "ui/render/language_table.h"
#include "ui/skin_state.h"

namespace {

using namespace SkinUI;

// A 1 x 1 opaque red PNG.
const std::string kRedDot(
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\rIDATx\x9c"
    "c\xf8\xcf\xc0\xf0\x1f\0\x05\0\x01\xff\x89\x99=\x1d\0\0\0\0IEND\xae\x42`\x82",
    70);

TEST(HostResources, DeclarationsGoToTheirTables) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "res");
  WriteBytes((folder.Path() / "res" / "dot.png").wstring(), kRedDot);
  SetSkinFolderPath(folder.Path().wstring());
  ClearLanguageTexts();

  CLayoutMarkup markup;
  ASSERT_TRUE(markup.Load(
      L"<Window size=\"600,400\" SHOWSHADOW=\"true\">"
      L"<Font id=\"0\" name=\"微软雅黑\" size=\"18\" bold=\"TRUE\" default=\"true\"/>"
      L"<FONT ID=\"1\" NAME=\"微软雅黑\"/>"
      L"<Font id=\"7\" name=\"微软雅黑\" size=\"13\" shared=\"true\"/>"
      L"<Font id=\"2\" size=\"20\"/>"                      // no name: ignored
      L"<Font id=\"-1\" name=\"微软雅黑\" size=\"21\"/>"   // negative id: ignored
      L"<Image name=\"res\\dot.png\" mask=\"#FFFF0000\"/>"
      L"<image name=\"res\\missing.png\"/>"
      L"<Default name=\"Button\" value=\"bkcolor=&quot;#FF1675FE&quot;\"/>"
      L"<Default name=\"Label\" value=\"height=&quot;20&quot;\" shared=\"True\"/>"
      L"<MultiLanguage id=\"7\" value=\"安装\"/>"
      L"<VerticalLayout><Font id=\"3\" name=\"微软雅黑\"/></VerticalLayout>"  // only the root's children
      L"</Window>"));
  HostResources host;
  const CLayoutMarkupNode root = markup.GetRoot();
  ApplyLayoutDeclarations(root, host);
  ApplyRootWindowAttributes(root, host);

  ASSERT_TRUE(host.fonts.Find(0));
  EXPECT_EQ(host.fonts.Find(0)->Wanted().height, 18);
  EXPECT_TRUE(host.fonts.Find(0)->Wanted().bold);
  ASSERT_TRUE(host.fonts.Default());
  EXPECT_EQ(host.fonts.Default()->Wanted(), host.fonts.Find(0)->Wanted());
  ASSERT_TRUE(host.fonts.Find(1));
  EXPECT_EQ(host.fonts.Find(1)->Wanted().height, 12);  // the size's default
  EXPECT_FALSE(host.fonts.Find(1)->Wanted().bold);
  EXPECT_EQ(host.fonts.Find(7), nullptr);
  ASSERT_TRUE(SharedFontTable().Find(7));
  EXPECT_EQ(SharedFontTable().Find(7)->Wanted().height, 13);
  EXPECT_EQ(host.fonts.Find(2), nullptr);
  EXPECT_EQ(host.fonts.Find(-1), nullptr);
  EXPECT_EQ(host.fonts.Find(3), nullptr);

  const TImage* dot = host.images.Find(L"res\\dot.png");
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot->pixels.At(0, 0), 0u);  // the mask took the red pixel out
  EXPECT_EQ(host.images.Find(L"res\\missing.png"), nullptr);

  ASSERT_TRUE(FindDefaultAttributes(host, L"button"));
  EXPECT_EQ(*FindDefaultAttributes(host, L"button"), L"bkcolor=\"#FF1675FE\"");
  EXPECT_EQ(host.defaultAttributes.count(L"Label"), 0u);
  ASSERT_TRUE(FindDefaultAttributes(host, L"Label"));  // from the shared lists
  EXPECT_EQ(*FindDefaultAttributes(host, L"Label"), L"height=\"20\"");
  EXPECT_EQ(FindDefaultAttributes(host, L"Option"), nullptr);

  EXPECT_EQ(LanguageText(7), L"安装");
  EXPECT_EQ(host.window.initialSize, (Size{600, 400}));
  EXPECT_EQ(host.window.Custom(L"SHOWSHADOW"), L"true");

  // In shared mode every declaration goes to the shared tables.
  HostResources shared;
  shared.sharedMode = true;
  CLayoutMarkup second;
  ASSERT_TRUE(second.Load(L"<Window><Font id=\"9\" name=\"微软雅黑\" size=\"15\"/><Default name=\"Edit\" value=\"\"/></Window>"));
  ApplyLayoutDeclarations(second.GetRoot(), shared);
  EXPECT_EQ(shared.fonts.Find(9), nullptr);
  ASSERT_TRUE(SharedFontTable().Find(9));
  EXPECT_EQ(SharedDefaultAttributes().count(L"Edit"), 1u);

  // A root of another name carries no window attributes.
  CLayoutMarkup other;
  ASSERT_TRUE(other.Load(L"<Dialog size=\"10,10\"/>"));
  HostResources none;
  ApplyRootWindowAttributes(other.GetRoot(), none);
  EXPECT_EQ(none.window.initialSize, (Size{}));

  // The shared lists outlive the test: later windows must not find them.
  SharedDefaultAttributes().clear();
  ClearLanguageTexts();
  SetSkinFolderPath(L"");
}

}  // namespace
