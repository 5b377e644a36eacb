// The skin controls in a headless window: button looks that follow the
// pointer, clicks, options and check boxes, the progress bar's fill, label
// alignment words and the edit field's native text entry.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <filesystem>
#include <limits>

#include "support/host_window.h"
#include "support/test_files.h"
#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/option.h"
#include "ui/controls/progress.h"
#include "ui/render/font_table.h"
#include "ui/skin_state.h"
#include "ui/tab_layout.h"

namespace {

using namespace SkinUI;
using TestSupport::HostWindow;

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kGrey = 0xFF808080;

struct Controls : ::testing::Test {
  CHeadlessWindowSystem system;
  HostWindow window{system, {0, 0, 100, 40}};

  void Open(const std::wstring& body) {
    ASSERT_NE(window.Build(L"<Window size=\"100,40\"><HorizontalLayout bkcolor=\"#FF808080\">" + body +
                           L"</HorizontalLayout></Window>"),
              nullptr);
    window.Pump();
  }
  template <class T = CControlUI>
  T* Named(const wchar_t* name) {
    return static_cast<T*>(window.host.FindControl(name));
  }
  uint32_t PixelAt(Point p) {
    window.Pump();
    return window.Headless()->Frame().At(p.x, p.y);
  }
  std::vector<std::wstring> Notices() { return window.Types({L"setfocus", L"killfocus", L"mouseenter", L"mouseleave"}); }
};

// Buttons of 20 x 40 at x 0, 20, 40, ...; their looks are colour swatches.
const wchar_t kLooks[] =
    L"normalimage=\"color='#FFFF0000'\" hotimage=\"color='#FF00FF00'\" pushedimage=\"color='#FF0000FF'\" ";

TEST_F(Controls, AButtonsLookFollowsThePointer) {
  Open(std::wstring(L"<Button name=\"b\" width=\"20\" ") + kLooks + L"/><Control/>");
  const Point inside{10, 20}, outside{60, 20};
  EXPECT_EQ(PixelAt(inside), kRed);
  window.seen.clear();
  system.MoveMouse(window.Handle(), inside);
  EXPECT_EQ(PixelAt(inside), kGreen);
  EXPECT_EQ(window.Types(), (std::vector<std::wstring>{L"mouseenter:b"}));
  system.PressLeft(window.Handle(), inside);
  EXPECT_EQ(PixelAt(inside), kBlue);
  system.MoveMouse(window.Handle(), outside);  // dragged out: the normal look
  EXPECT_EQ(PixelAt(inside), kRed);
  system.MoveMouse(window.Handle(), inside);  // and back in: pushed again
  EXPECT_EQ(PixelAt(inside), kBlue);
  system.MoveMouse(window.Handle(), outside);
  window.seen.clear();
  system.ReleaseLeft(window.Handle(), outside);
  window.Pump();
  EXPECT_TRUE(Notices().empty());  // released outside: no click
  system.MoveMouse(window.Handle(), {61, 20});  // free again: it is left
  window.Pump();
  EXPECT_EQ(window.Types({L"setfocus", L"killfocus"}), (std::vector<std::wstring>{L"mouseleave:b"}));

  system.Click(window.Handle(), inside);
  window.Pump();
  EXPECT_EQ(Notices(), (std::vector<std::wstring>{L"click:b"}));
}

TEST_F(Controls, ABackgroundImageShowsUnderTheHotAndPushedLooks) {
  Open(L"<Button name=\"b\" width=\"20\" bkimage=\"color='#FFFF0000'\" hotimage=\"color='#FF00FF00'\" "
       L"pushedimage=\"color='#FF0000FF'\"/><Control/>");
  EXPECT_EQ(PixelAt({10, 20}), kRed);
  system.MoveMouse(window.Handle(), {10, 20});
  EXPECT_EQ(PixelAt({10, 20}), kGreen);
  system.PressLeft(window.Handle(), {10, 20});
  EXPECT_EQ(PixelAt({10, 20}), kBlue);
}

TEST_F(Controls, ADisabledButtonTakesNoClickAndNoFocus) {
  Open(std::wstring(L"<Button name=\"off\" width=\"20\" enabled=\"false\" disabledimage=\"color='#FFFFFF00'\" ") +
       kLooks + L"/><Button name=\"on\" width=\"20\"/><Button name=\"plain\" width=\"20\" enabled=\"false\" " +
       kLooks + L"/><Control/>");
  EXPECT_EQ(window.host.GetFocus(), Named(L"on"));
  window.seen.clear();
  system.Click(window.Handle(), {10, 20});
  window.Pump();
  EXPECT_TRUE(Notices().empty());
  EXPECT_EQ(PixelAt({10, 20}), 0xFFFFFF00u);  // its disabled look
  EXPECT_EQ(PixelAt({50, 20}), kRed);         // without one: the normal look

  // The click took the focus away (a disabled control takes none); Tab
  // passes the disabled one by.
  EXPECT_EQ(window.host.GetFocus(), nullptr);
  system.TypeKey(Vk::kTab);
  window.Pump();
  EXPECT_EQ(window.host.GetFocus(), Named(L"on"));
  system.TypeKey(Vk::kSpace);
  window.Pump();
  EXPECT_EQ(Notices(), (std::vector<std::wstring>{L"click:on"}));
}

TEST_F(Controls, CheckBoxesToggleAndGroupedOptionsSelectOnce) {
  // Nothing is told while the markup selects.
  Open(L"<CheckBox name=\"cb\" width=\"20\" normalimage=\"color='#FFFF0000'\" "
       L"selectedimage=\"file='none' \" selectedbkcolor=\"#FF0000FF\"/>"
       L"<Option name=\"a\" width=\"20\" group=\"g\" selected=\"true\"/>"
       L"<Option name=\"b\" width=\"20\" group=\"g\" selected=\"true\"/><Control/>");
  auto* cb = Named<CCheckBoxUI>(L"cb");
  auto* a = Named<COptionUI>(L"a");
  auto* b = Named<COptionUI>(L"b");
  ASSERT_TRUE(cb && a && b);
  EXPECT_EQ(cb->GetInterface(L"Option"), static_cast<void*>(static_cast<COptionUI*>(cb)));
  EXPECT_FALSE(a->IsSelected());  // "selected" while building: the later one wins
  EXPECT_TRUE(b->IsSelected());
  EXPECT_TRUE(window.Types({L"setfocus", L"killfocus", L"windowinit"}).empty());

  window.seen.clear();
  system.Click(window.Handle(), {10, 20});
  window.Pump();
  EXPECT_TRUE(cb->IsSelected());
  EXPECT_EQ(PixelAt({10, 20}), kBlue);  // no selected image: the selected colour
  system.Click(window.Handle(), {10, 20});
  window.Pump();
  EXPECT_FALSE(cb->IsSelected());
  EXPECT_EQ(PixelAt({10, 20}), kRed);
  EXPECT_EQ(Notices(), (std::vector<std::wstring>{L"click:cb", L"selectchanged:cb", L"click:cb",
                                                  L"selectchanged:cb"}));

  window.seen.clear();
  system.Click(window.Handle(), {30, 20});
  system.Click(window.Handle(), {30, 20});  // already selected: stays, nothing changes
  window.Pump();
  EXPECT_TRUE(a->IsSelected());
  EXPECT_FALSE(b->IsSelected());
  EXPECT_EQ(Notices(), (std::vector<std::wstring>{L"click:a", L"selectchanged:a", L"click:a"}));
}

TEST_F(Controls, AnOptionNeverShowsItsPushedLook) {
  Open(std::wstring(L"<Option name=\"o\" width=\"20\" ") + kLooks +
       L"selectedhotimage=\"color='#FFFFFF00'\"/><Control/>");
  system.MoveMouse(window.Handle(), {10, 20});
  system.PressLeft(window.Handle(), {10, 20});
  EXPECT_EQ(PixelAt({10, 20}), kGreen);  // hot, not pushed
  system.ReleaseLeft(window.Handle(), {10, 20});
  EXPECT_EQ(PixelAt({10, 20}), 0xFFFFFF00u);  // selected and hot
}

TEST_F(Controls, ReceiversMayDestroyTheSender) {
  // Under the sanitizers a control used after its receiver destroyed it is
  // a fault.
  Open(L"<HorizontalLayout name=\"row\"><Button name=\"b\" width=\"20\"/><Option name=\"o\" width=\"20\"/>"
       L"<CheckBox name=\"c\" width=\"20\"/></HorizontalLayout>");
  auto* row = Named<CContainerUI>(L"row");
  row->SetDelayedDestroy(false);
  struct Destroyer : INotifyUI {
    CContainerUI* row;
    std::wstring on;
    void Notify(TNotification& n) override {
      if (n.type == on && n.sender) row->Remove(n.sender);
    }
  } destroyer;
  destroyer.row = row;
  window.host.AddNotifier(&destroyer);
  destroyer.on = L"click";
  system.Click(window.Handle(), {10, 20});
  system.Click(window.Handle(), {30, 20});
  window.Pump();
  EXPECT_EQ(Named(L"b"), nullptr);
  EXPECT_EQ(Named(L"o"), nullptr);
  destroyer.on = L"selectchanged";
  system.Click(window.Handle(), {10, 20});  // the check box, now first
  window.Pump();
  EXPECT_EQ(Named(L"c"), nullptr);
  window.host.RemoveNotifier(&destroyer);
}

TEST(Option, KeptAfterRemovalOutlivesItsHost) {
  COptionUI* kept = nullptr;
  {
    CHeadlessWindowSystem system;
    HostWindow window(system);
    ASSERT_NE(window.Build(L"<Window><HorizontalLayout name=\"row\"><Option name=\"o\" group=\"g\"/>"
                           L"</HorizontalLayout></Window>"),
              nullptr);
    kept = static_cast<COptionUI*>(window.host.FindControl(L"o"));
    ASSERT_NE(kept, nullptr);
    ASSERT_TRUE(static_cast<CContainerUI*>(window.host.FindControl(L"row"))->Remove(kept, true));
    EXPECT_EQ(window.host.GetOptionGroup(L"g"), nullptr);
  }
  kept->Delete();  // its old host is gone
}

TEST_F(Controls, LabelAlignmentWords) {
  Open(L"<Label name=\"l1\" valign=\"center\"/><Label name=\"l2\" align=\"right\" valign=\"bottom\"/>"
       L"<Label name=\"l3\" align=\"centerleft\" multiline=\"true\" endellipsis=\"true\"/>");
  EXPECT_EQ(Named<CLabelUI>(L"l1")->GetTextStyle(), kTextVCenter | kTextSingleLine);  // "center" is no valign word
  EXPECT_EQ(Named<CLabelUI>(L"l2")->GetTextStyle(), kTextRight | kTextBottom | kTextSingleLine);
  // Both words found: "left" applies, then "center".
  EXPECT_EQ(Named<CLabelUI>(L"l3")->GetTextStyle(), kTextCenter | kTextVCenter | kTextWordBreak | kTextEndEllipsis);
}

std::string StripedPng() {
  // 10 x 8: two red columns, six green, two blue.
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) {
      const uint32_t c = x < 2 ? kRed : x < 8 ? kGreen : kBlue;
      rgba.insert(rgba.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 0xFF});
    }
  std::string png;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
      },
      &png, 10, 8, 4, rgba.data(), 40);
  return png;
}

TEST(ProgressBar, FillsItsShareWithTheForeImageScaledByItsCorners) {
  TempFolder folder;
  WriteBytes((folder.Path() / "fore.png").wstring(), StripedPng());
  const std::wstring savedSkin = SkinFolderPath();
  SetSkinFolderPath(folder.Path().wstring());

  CHeadlessWindowSystem system;
  HostWindow window(system, {0, 0, 260, 8});
  ASSERT_NE(window.Build(L"<Window size=\"260,8\"><Progress name=\"p\" bkcolor=\"#FF808080\" "
                         L"foreimage=\"file='fore.png' corner='2,2,2,2' dest='0,0,1,1'\" value=\"0\"/></Window>"),
            nullptr);
  window.Pump();
  auto* progress = static_cast<CProgressUI*>(window.host.FindControl(L"p"));
  ASSERT_NE(progress, nullptr);
  const Surface& frame = window.Headless()->Frame();
  for (int x = 0; x < 260; ++x) ASSERT_EQ(frame.At(x, 4), kGrey) << x;  // 0: no fill at all

  progress->SetValue(50);
  window.Pump();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 260; ++x) {
      const uint32_t expected = x < 2 ? kRed : x < 128 ? kGreen : x < 130 ? kBlue : kGrey;
      ASSERT_EQ(frame.At(x, y), expected) << x << "," << y;
    }
  progress->SetValue(150);  // held at the maximum
  EXPECT_EQ(progress->GetValue(), 100);

  // Ranges at the ends of the integers (the sanitizers watch the arithmetic).
  progress->SetMinValue(-2000000000);
  progress->SetMaxValue(2000000000);
  progress->SetValue(2000000000);
  window.Pump();
  EXPECT_EQ(frame.At(259, 4), kBlue);  // full
  progress->SetMinValue(std::numeric_limits<int>::max());
  progress->SetMaxValue(0);  // repaired to a range of one
  window.Pump();
  EXPECT_EQ(progress->GetMaxValue(), std::numeric_limits<int>::max());
  SetSkinFolderPath(savedSkin);
}

TEST_F(Controls, TheEditFieldTypesThroughItsNativeField) {
  Open(L"<Edit name=\"e\" width=\"60\" text=\"C:\\\" textpadding=\"2,2,2,2\"/><Button name=\"next\" width=\"20\"/>");
  auto* edit = Named<CEditUI>(L"e");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(window.host.GetFocus(), edit);  // the first tab stop
  ASSERT_TRUE(edit->IsEditorOpen());
  ASSERT_EQ(window.Headless()->Edits().size(), 1u);
  CHeadlessEdit* field = window.Headless()->Edits()[0];
  EXPECT_EQ(field->Text(), L"C:\\");
  EXPECT_EQ(field->Limit(), 255);
  EXPECT_EQ(system.Focus(), field->Handle());
  // The text rectangle (0 + 2 to 60 - 2, 2 to 38), as tall as the font's
  // characters, centred.
  const int height = SelectFont(window.host.Resources().fonts, -1)->CharacterHeight();
  ASSERT_LT(height, 36);
  const int top = 2 + (36 - height) / 2;
  EXPECT_EQ(field->GetRect(), (Rect{2, top, 58, top + height}));

  window.seen.clear();
  system.TypeChar(L'a');
  system.TypeChar(L'b');
  system.TypeKey(Vk::kBack);
  system.TypeKey(Vk::kReturn);
  window.Pump();
  EXPECT_EQ(Notices(), (std::vector<std::wstring>{L"textchanged:e", L"textchanged:e", L"textchanged:e",
                                                  L"return:e"}));
  EXPECT_EQ(edit->GetText(), L"C:\\a");

  // Set by the program: no notice; Tab moves on and closes the field.
  window.seen.clear();
  edit->SetText(L"D:\\");
  EXPECT_EQ(field->Text(), L"D:\\");
  system.TypeKey(Vk::kTab);
  window.Pump();
  EXPECT_EQ(window.host.GetFocus(), Named(L"next"));
  EXPECT_FALSE(edit->IsEditorOpen());
  ASSERT_EQ(window.Headless()->Edits().size(), 1u);  // closed: hidden, destroyed at the next opening
  EXPECT_FALSE(window.Headless()->Edits()[0]->IsVisible());
  EXPECT_EQ(Notices(), std::vector<std::wstring>{});

  // A click on it opens the field again (the old one is gone then).
  system.Click(window.Handle(), {30, 20});
  window.Pump();
  EXPECT_TRUE(edit->IsEditorOpen());
  ASSERT_EQ(window.Headless()->Edits().size(), 1u);
  EXPECT_TRUE(window.Headless()->Edits()[0]->IsVisible());
}

}  // namespace
