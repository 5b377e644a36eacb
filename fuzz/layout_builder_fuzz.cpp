// The layout builder: a layout document built into a headless window with
// the installer's own skin behind it (so includes and pictures resolve),
// then painted, its timers run and a click delivered.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/host_window.h"
#include "ui/controls/sequence_label.h"
#include "ui/skin_blob.h"
#include "ui/skin_state.h"
#include "utils/text_compare.h"
#include "utils/text_convert.h"

namespace {

// The controls the main window adds to the toolkit's own.
class MainWindowControls : public SkinUI::IDialogBuilderCallback {
 public:
  SkinUI::CControlUI* CreateControl(const std::wstring& element) override {
    if (Utils::EqualIgnoringCase(element, L"SequenceLabel")) return new SkinUI::CSequenceLabelUI;
    if (Utils::EqualIgnoringCase(element, L"SequenceButton")) return new SkinUI::CSequenceButtonUI;
    return nullptr;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool skinOpen = [] {
    SkinUI::SetSkinFolderPath(L"unused");
    SkinUI::SetArchiveFromMemory(SkinUI::EmbeddedSkin::kBytes, SkinUI::EmbeddedSkin::kSize);
    return true;
  }();
  (void)skinOpen;
  // A document that does not start with "<" names a skin file.
  const std::wstring layout =
      Utils::NarrowToWide(std::string(reinterpret_cast<const char*>(data), size), Utils::kUtf8CodePage);
  SkinUI::CHeadlessWindowSystem system;
  TestSupport::HostWindow window(system, {0, 0, 600, 400});
  MainWindowControls controls;
  if (!window.Build(layout, &controls)) return 0;
  window.Pump();
  system.AdvanceClock(500);
  window.Pump();
  system.Click(window.Handle(), {300, 200});
  window.Pump();
  return 0;
}
