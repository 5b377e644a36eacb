/*
 * Backs the main window with a skinned frame laid out from "MainWnd.xml". The wrapper's create,
 * centre, modal-run and handle calls each forward to that frame, which also supplies the skin's
 * two custom control kinds.
 */
#include "workflow/main_wnd.h"

#include "ui/controls/sequence_label.h"
#include "ui/skin_frame.h"
#include "ui/window_system.h"
#include "utils/text_compare.h"

namespace {
constexpr wchar_t kMainWndLayout[] = L"MainWnd.xml";
}  // namespace

struct CMainWnd::Frame : SkinUI::CSkinFrame {
  Frame() : CSkinFrame(SkinUI::PlatformWindowSystem(), SkinUI::SkinWindowSettings(kMainWndLayout)) {}
  SkinUI::CControlUI* CreateControl(const std::wstring& element) override {
    // Element names match whatever their case; any other element answers null.
    if (Utils::EqualIgnoringCase(element, L"SequenceLabel")) return new SkinUI::CSequenceLabelUI;
    if (Utils::EqualIgnoringCase(element, L"SequenceButton")) return new SkinUI::CSequenceButtonUI;
    return nullptr;
  }
};

CMainWnd::CMainWnd() : frame_(std::make_unique<Frame>()) {}
CMainWnd::~CMainWnd() = default;

bool CMainWnd::Create(void* parent, const std::wstring& caption, uint32_t, uint32_t) {
  // The frame starts 600 x 400 at the work area's top-left corner. RunMainWindow centres it
  // afterwards.
  const SkinUI::Rect work = frame_->System().WorkArea();
  return frame_->Create(reinterpret_cast<SkinUI::WindowHandle>(parent), caption,
                        {work.left, work.top, work.left + 600, work.top + 400});
}

void CMainWnd::CenterWindow() { frame_->CenterWindow(); }

void CMainWnd::ShowModal() { frame_->ShowModal(); }

// A window handle of zero comes back as a null pointer.
void* CMainWnd::Handle() const { return reinterpret_cast<void*>(frame_->GetHWND()); }
