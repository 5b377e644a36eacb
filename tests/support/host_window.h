// A window with a control host on the headless window system, as the
// skinned windows will have it: the host sees every message first, the
// window records the notifications, and Pump runs the modal loop's steps
// (pre-translation, translation, dispatch) until nothing is left.
#pragma once
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ui/control.h"
#include "ui/control_host.h"
#include "ui/headless_window.h"
#include "ui/layout_builder.h"

namespace TestSupport {

struct SeenNotification {
  std::wstring type;
  std::wstring sender;  // the sender's name
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  bool paintPending = false;  // it came while the window waited to be painted
  std::thread::id thread;     // where it was delivered
};

class HostWindow : public SkinUI::IWindowMessageUI, public SkinUI::INotifyUI {
 public:
  explicit HostWindow(SkinUI::CHeadlessWindowSystem& system, SkinUI::Rect rect = {100, 100, 300, 200})
      : system_(system) {
    window_ = system.CreateNativeWindow({0, L"HostWnd", L"host", rect}, this);
    host.Init(system, *window_);
    host.AddNotifier(this);
    window_->Show(SkinUI::ShowCommand::Show);
  }
  // The window goes first (its last messages no longer reach the host), then
  // the host with its tree, while the window object it knows still exists.
  ~HostWindow() {
    host.RemoveNotifier(this);
    closing_ = true;
    window_->Destroy();
  }

  // Builds the document into the host and attaches the tree.
  SkinUI::CControlUI* Build(const std::wstring& layout, SkinUI::IDialogBuilderCallback* callback = nullptr) {
    SkinUI::CLayoutBuilder builder;
    SkinUI::CControlUI* root = builder.Create(layout, L"", callback, &host);
    if (root) host.AttachDialog(root);
    return root;
  }

  int Pump(int limit = 100000) {
    int count = 0;
    SkinUI::QueuedMessage message;
    while (count < limit && system_.PeekMessage(message)) {
      if (message.message == SkinUI::Wm::kQuit) break;
      if (!host.PreMessageHandler(message)) {
        system_.TranslateMessage(message);
        system_.DispatchMessage(message);
      }
      ++count;
    }
    return count;
  }

  SkinUI::MessageResult HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    if (!window_ || closing_) return 0;  // creation's and destruction's own messages
    SkinUI::MessageResult result = 0;
    if (host.GetWindow() && host.MessageHandler(message, wParam, lParam, result)) return result;
    return window_->DefaultProcessing(message, wParam, lParam);
  }

  void Notify(SkinUI::TNotification& n) override {
    seen.push_back({n.type, n.sender ? n.sender->GetName() : L"", n.wParam, n.lParam,
                    !Headless()->InvalidRect().IsEmpty(), std::this_thread::get_id()});
  }

  // The notification types in order, without those of the given types.
  std::vector<std::wstring> Types(const std::vector<std::wstring>& skip = {}) const {
    std::vector<std::wstring> out;
    for (const SeenNotification& n : seen)
      if (std::find(skip.begin(), skip.end(), n.type) == skip.end()) out.push_back(n.type + L":" + n.sender);
    return out;
  }

  SkinUI::CHeadlessWindow* Headless() const { return system_.Find(window_->Handle()); }
  SkinUI::WindowHandle Handle() const { return window_->Handle(); }
  SkinUI::INativeWindowUI& Native() { return *window_; }

  std::vector<SeenNotification> seen;

 private:
  SkinUI::CHeadlessWindowSystem& system_;
  std::unique_ptr<SkinUI::INativeWindowUI> window_;
  bool closing_ = false;

 public:
  SkinUI::CControlHostUI host;  // declared after the window: destroyed before it
};

}  // namespace TestSupport
