// One per skinned window: holds the window's tree of controls, turns the
// native window's input, timer and paint messages into control events, keeps
// focus, hover and capture, lays the tree out before painting, paints it into
// an off-screen buffer and delivers notifications to the window's receivers.
// UI thread only, except what NotificationQueue allows.
#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/host_resources.h"
#include "ui/host_timers.h"
#include "ui/native_window.h"
#include "ui/notification_queue.h"
#include "ui/notifications.h"

namespace SkinUI {

// The host's private message for destroying controls removed from the tree.
inline constexpr uint32_t kDelayedCleanup = 0x8000 + 0x11;

class CControlHostUI {
 public:
  CControlHostUI() = default;
  ~CControlHostUI();  // destroys the tree and what waits for delayed destruction
  CControlHostUI(const CControlHostUI&) = delete;
  CControlHostUI& operator=(const CControlHostUI&) = delete;

  void Init(IWindowSystemUI& system, INativeWindowUI& window);
  IWindowSystemUI* GetSystem() const { return system_; }
  INativeWindowUI* GetWindow() const { return window_; }

  // Takes the tree (a previous one goes to delayed destruction), then
  // initialises it: every control gets the host and its parent, is
  // initialised, and its name enters the name table unless taken.
  bool AttachDialog(CControlUI* root);
  CControlUI* GetRoot() const { return root_; }
  // A control code holds across calls into handlers; a handler may
  // destroy it, and then ReapObjects clears it here.
  struct Watch {
    Watch(CControlHostUI& host, CControlUI* watched);
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    CControlHostUI& host;
    CControlUI* control;
  };

  // Initialises a subtree added later (host, parent, init, names).
  void InitControls(CControlUI* control, CControlUI* parent = nullptr);
  // Forgets a control that goes away: its timers, the focus, hover, click
  // and key-press slots, its name, its place in the host's lists.
  void ReapObjects(CControlUI* control);
  // The same for a control and everything under it (children and covers),
  // which leave the tree (removed to be kept, or to be destroyed later).
  void ReapTree(CControlUI* control);
  // Enters the names of a subtree that are not taken yet.
  void RegisterNames(CControlUI* control);
  // Destroyed on the host's next cleanup message (or with the host).
  void AddDelayedCleanup(CControlUI* control);

  CControlUI* FindControl(const std::wstring& name) const;  // exact name
  CControlUI* FindControl(Point point) const;  // topmost visible, hit-testable

  CControlUI* GetFocus() const { return focus_; }
  void SetFocus(CControlUI* control, bool focusWindow = true);
  // Moves focus to the next (or previous) tab-stop control.
  bool SetNextTabControl(bool forward = true);

  bool SetTimer(CControlUI* control, uint32_t id, uint32_t periodMs);
  void KillTimer(CControlUI* control, uint32_t id);
  void KillTimers(CControlUI* control);

  void AddNotifier(INotifyUI* notifier);
  void RemoveNotifier(INotifyUI* notifier);
  // Synchronous: to the sender's notify hooks, then to every notifier in
  // order. Asynchronous (from any thread; the sender must outlive the call):
  // queued and delivered on the UI thread by the window's wake-up message.
  // False when an asynchronous one cannot reach the window (it is gone).
  bool SendNotify(CControlUI* control, const std::wstring& type, uintptr_t wParam = 0, intptr_t lParam = 0,
                  bool async = false, bool allowRepeat = true);
  void AddPreMessageFilter(IMessageFilterUI* filter);
  void RemovePreMessageFilter(IMessageFilterUI* filter);
  void AddMessageFilter(IMessageFilterUI* filter);
  void RemoveMessageFilter(IMessageFilterUI* filter);
  void AddPostPaint(CControlUI* control);
  void RemovePostPaint(CControlUI* control);
  void AddMouseLeaveNeeded(CControlUI* control);
  void RemoveMouseLeaveNeeded(CControlUI* control);
  // kCommand messages from a native child window go to its filter.
  void AddNativeWindow(WindowHandle child, IMessageFilterUI* filter);
  void RemoveNativeWindow(WindowHandle child);
  // Control factories asked for element names the builder does not know.
  using ControlFactory = std::function<CControlUI*(const std::wstring& element)>;
  void AddControlFactory(ControlFactory factory) { factories_.push_back(std::move(factory)); }
  const std::vector<ControlFactory>& ControlFactories() const { return factories_; }

  // Option groups: group name to its options, in the order they joined.
  void AddOptionGroup(const std::wstring& group, CControlUI* option);
  const std::vector<CControlUI*>* GetOptionGroup(const std::wstring& group) const;
  void RemoveOptionGroup(const std::wstring& group, CControlUI* option);

  // A control that takes the mouse back from the host's capture.
  void ReleaseCapture();

  void Invalidate(const Rect& rect);
  void NeedUpdate() { updateNeeded_ = true; }
  bool IsUpdateNeeded() const { return updateNeeded_; }

  HostResources& Resources() { return resources_; }
  const HostResources& Resources() const { return resources_; }
  // A window attribute of the root element; "size" also resizes the window
  // at once while no tree is attached.
  void SetWindowAttribute(const std::wstring& name, const std::wstring& value);
  const TImage* GetImage(const std::wstring& name, const std::wstring& resourceType = L"", uint32_t mask = 0);
  void UseVirtualWindows() { virtualWindows_ = true; }

  Point GetMousePos() const;
  uint32_t GetTickCount() const;
  Size GetClientSize() const;

  // The window calls this first for every message; true when handled.
  bool MessageHandler(uint32_t message, uintptr_t wParam, intptr_t lParam, MessageResult& result);
  // The modal loop's pre-translation: Tab and Alt shortcuts; true when taken.
  bool PreMessageHandler(const QueuedMessage& message);
  // The same for whichever host's window the message is for (every host
  // of the UI thread, from its Init to its end).
  static bool TranslateForHosts(const QueuedMessage& message);
  // Destroys the tree now (the window's final message).
  void DestroyTree();

 private:
  bool Route(uint32_t message, uintptr_t wParam, intptr_t lParam, MessageResult& result);
  bool ReflectToChild(uint32_t message, uintptr_t wParam, intptr_t lParam, MessageResult& result);
  void OnMouseMove(Point point, uintptr_t wParam);
  void OnPaint();
  void LayOut();
  TEvent MakeEvent(int type, CControlUI* sender, uintptr_t wParam = 0, intptr_t lParam = 0) const;
  uint16_t KeyState(uintptr_t mouseKeys) const;
  void FocusWindow();
  void DeliverNotification(TNotification& notification);
  void CleanUpDelayed();

  IWindowSystemUI* system_ = nullptr;
  INativeWindowUI* window_ = nullptr;
  std::unique_ptr<NotificationQueue> asyncNotifications_;
  Surface offscreen_;

  CControlUI* root_ = nullptr;
  CControlUI* focus_ = nullptr;
  CControlUI* hover_ = nullptr;
  CControlUI* click_ = nullptr;
  CControlUI* keyPress_ = nullptr;
  // Packed as a message's lParam: an asynchronous notification from another
  // thread reads it.
  std::atomic<intptr_t> lastMouse_{PackPoint({-1, -1})};
  bool mouseTracking_ = false, mouseCapture_ = false;
  bool updateNeeded_ = false, firstLayout_ = true, focusNeeded_ = false;
  std::atomic<bool> virtualWindows_{false};
  bool cleanupPosted_ = false;
  // Handlers being run: controls are not destroyed under them; a cleanup
  // asked for meanwhile waits until the outermost message is done.
  int dispatchDepth_ = 0;
  bool cleanupDeferred_ = false;
  std::vector<CControlUI**> watches_;

  HostResources resources_;
  std::map<std::wstring, CControlUI*> names_;
  HostTimers timers_;
  std::vector<INotifyUI*> notifiers_;
  std::vector<IMessageFilterUI*> preMessageFilters_, messageFilters_;
  std::vector<CControlUI*> postPaint_, mouseLeaveNeeded_, delayedCleanup_;
  std::map<WindowHandle, IMessageFilterUI*> nativeWindows_;
  std::map<std::wstring, std::vector<CControlUI*>> optionGroups_;
  std::vector<ControlFactory> factories_;
};

}  // namespace SkinUI
