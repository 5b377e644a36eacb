// A skinned window: built from its layout in the skin when it is created,
// its messages through the control host, the frame's behaviour (caption
// band, size box, round corners, tracking sizes, system commands) and the
// standard buttons ("closebtn", "minbtn", "maxbtn", "restorebtn").
#pragma once
#include <string>

#include "ui/control_host.h"
#include "ui/layout_builder.h"
#include "ui/skin_open.h"
#include "ui/window_wnd.h"

namespace SkinUI {

class WindowImplBase : public CWindowWnd, public INotifyUI, public IMessageFilterUI, public IDialogBuilderCallback {
 public:
  explicit WindowImplBase(IWindowSystemUI& system) : CWindowWnd(system) {}
  ~WindowImplBase() override;

  // Once the layout is attached.
  virtual void InitWindow() {}
  // "click" from any control: the standard buttons.
  virtual void OnClick(TNotification& notification);
  virtual std::wstring GetSkinFolder() const { return {}; }
  virtual std::wstring GetSkinFile() const = 0;  // a skin file name, or the layout text itself
  virtual SkinSource GetResourceType() const { return SkinSource::File; }
  virtual std::wstring GetZIPFileName() const { return {}; }
  virtual int GetResourceID() const { return 0; }
  // The layout could not be built: "加载资源文件失败" and the end of the
  // process (exit code 1). Answering lets the window be refused instead.
  virtual void OnLayoutFailure();

  MessageResult HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  virtual MessageResult HandleCustomMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, bool& handled);
  void Notify(TNotification& notification) override;
  // The pre-filter of the modal loop: Escape closes the window (result 1).
  MessageResult MessageHandler(uint32_t message, uintptr_t wParam, intptr_t lParam, bool& handled) override;
  CControlUI* CreateControl(const std::wstring&) override { return nullptr; }

  // Client coordinates: a resize zone of the size box, the caption band
  // (not over a button, option or text), or the client area.
  intptr_t HitTest(Point point) const;

  CControlHostUI& Host() { return host_; }

 protected:
  bool OnCreate();
  void OnSize(uintptr_t kind, Size size);
  bool OnSysCommand(uintptr_t command);
  void OnGetMinMaxInfo(MinMaxInfo& info) const;

  CControlHostUI host_;
};

}  // namespace SkinUI
