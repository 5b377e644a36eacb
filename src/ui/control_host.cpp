/*
 * Implements the host's bookkeeping for one tree of controls: attaching and destroying the tree,
 * the name table, focus and tab order, timers, receiver and filter lists, option groups and
 * notifications. A control that leaves the tree goes through ReapTree, which clears every host
 * slot and list that points at it, then waits in delayedCleanup_ until a posted kDelayedCleanup
 * message, DestroyTree or the destructor deletes it. dispatchDepth_ holds that deletion back while
 * nested handlers still run. Watch objects put a pointer into watches_ so that ReapObjects can
 * null it when a handler destroys the watched control. Each host enters a thread-wide list on Init
 * and leaves it in its destructor.
 */
#include "ui/control_host.h"

#include <algorithm>

#include "ui/value_syntax.h"
#include "utils/text_compare.h"

namespace SkinUI {

namespace {
std::vector<CControlHostUI*>& Hosts() {
  static auto* hosts = new std::vector<CControlHostUI*>;  // UI thread; lives until the process ends
  return *hosts;
}
}  // namespace

bool CControlHostUI::TranslateForHosts(const QueuedMessage& message) {
  // The loop runs over a copy because a handler may create or destroy hosts. The find skips any
  // host destroyed by an earlier one.
  for (CControlHostUI* host : std::vector<CControlHostUI*>(Hosts()))
    if (std::find(Hosts().begin(), Hosts().end(), host) != Hosts().end() && host->PreMessageHandler(message))
      return true;
  return false;
}

void CControlHostUI::DestroyTree() {
  // Focus and the mouse slots are cleared while the controls still exist. root_ is nulled before
  // Delete, so nothing reached during deletion sees a half-destroyed tree.
  SetFocus(nullptr, false);
  keyPress_ = hover_ = click_ = nullptr;
  ReleaseCapture();
  CControlUI* root = root_;
  root_ = nullptr;
  names_.clear();
  if (root) root->Delete();
  CleanUpDelayed();
}

CControlHostUI::~CControlHostUI() {
  // The host leaves the list first, so TranslateForHosts no longer reaches it during the teardown
  // that follows.
  std::erase(Hosts(), this);
  CControlUI* root = root_;
  root_ = nullptr;
  if (root) root->Delete();
  CleanUpDelayed();
}

void CControlHostUI::Init(IWindowSystemUI& system, INativeWindowUI& window) {
  // Init may be repeated: the host is listed once. The notification queue is made anew each time,
  // for the current window handle.
  if (std::find(Hosts().begin(), Hosts().end(), this) == Hosts().end()) Hosts().push_back(this);
  system_ = &system;
  window_ = &window;
  timers_.SetWindow(&window);
  asyncNotifications_ = std::make_unique<NotificationQueue>(system, window.Handle());
}

bool CControlHostUI::AttachDialog(CControlUI* root) {
  // The old tree is reaped now but deleted only later. A control of that tree whose handler made
  // this call therefore outlives the call.
  SetFocus(nullptr, false);
  keyPress_ = hover_ = click_ = nullptr;
  ReleaseCapture();
  if (root_) {
    AddDelayedCleanup(root_);
    names_.clear();
  }
  root_ = root;
  updateNeeded_ = true;
  firstLayout_ = true;
  focusNeeded_ = true;
  // The whole client area is repainted. The three flags make the next paint lay out, send
  // "windowinit" and move focus to the first tab stop. A null root still clears the old tree and
  // returns false.
  if (window_) window_->Invalidate({0, 0, GetClientSize().cx, GetClientSize().cy});
  if (!root_) return false;
  InitControls(root_, nullptr);
  return true;
}

void CControlHostUI::InitControls(CControlUI* control, CControlUI* parent) {
  if (!control) return;
  // SetHost with true initialises the whole subtree. Names are entered only after that.
  control->SetHost(this, parent, true);
  RegisterNames(control);
}

namespace {
// Every control of a subtree, children before their parents (as they are
// initialised), covers after the control they lie over.
void ForEachInTree(CControlUI* control, const std::function<void(CControlUI*)>& visit) {
  // The callback never returns a control, so kFindAll visits every control without stopping.
  // Covers are walked recursively from the control they lie over.
  control->FindControl(
      [&visit](CControlUI* each, void*) -> CControlUI* {
        visit(each);
        if (CControlUI* cover = each->GetCover()) ForEachInTree(cover, visit);
        return nullptr;
      },
      nullptr, kFindAll);
}
}  // namespace

void CControlHostUI::RegisterNames(CControlUI* control) {
  if (!control) return;
  // The first control of a name keeps it.
  ForEachInTree(control, [this](CControlUI* each) {
    const std::wstring name = each->GetName();
    // emplace leaves an existing entry alone. A later control with a taken name cannot be found by
    // name, even after the first one is reaped, until RegisterNames runs again.
    if (!name.empty()) names_.emplace(name, each);
  });
}

void CControlHostUI::ReapTree(CControlUI* control) {
  if (control)
    ForEachInTree(control, [this](CControlUI* each) {
      ReapObjects(each);
      // The host forgets the control before OnLeaveHost runs.
      each->OnLeaveHost();
    });
}

CControlHostUI::Watch::Watch(CControlHostUI& host, CControlUI* watched) : host(host), control(watched) {
  // The Watch registers the address of its own field, and ReapObjects writes null through it. A
  // Watch must therefore not outlive its host.
  host.watches_.push_back(&control);
}

CControlHostUI::Watch::~Watch() { std::erase(host.watches_, &control); }

void CControlHostUI::ReapObjects(CControlUI* control) {
  if (!control) return;
  if (control == keyPress_) keyPress_ = nullptr;
  if (control == hover_) hover_ = nullptr;
  if (control == click_) {
    click_ = nullptr;
    ReleaseCapture();  // nothing is pressed any more
  }
  if (control == focus_) focus_ = nullptr;
  for (CControlUI** watched : watches_)
    if (*watched == control) *watched = nullptr;
  timers_.KillAll(control);
  // Removes every name that maps to this control, not just its own current name.
  std::erase_if(names_, [control](const auto& entry) { return entry.second == control; });
  std::erase(postPaint_, control);
  for (auto group = optionGroups_.begin(); group != optionGroups_.end();) {
    std::erase(group->second, control);
    // A group that becomes empty is erased, so GetOptionGroup then returns nullptr for it.
    group = group->second.empty() ? optionGroups_.erase(group) : std::next(group);
  }
  std::erase(mouseLeaveNeeded_, control);
  if (asyncNotifications_) asyncNotifications_->ForgetSender(control);
}

void CControlHostUI::AddDelayedCleanup(CControlUI* control) {
  if (!control) return;
  // Out of the tree from now on, with its whole subtree: no events, no
  // timers, no painting, no lookups.
  ReapTree(control);
  // The control is detached from its parent without being initialised again.
  control->SetHost(this, nullptr, false);
  delayedCleanup_.push_back(control);
  // Only one cleanup message is posted at a time. If the post fails, cleanupPosted_ stays false
  // and the next request tries again. Without a system or window, controls wait for DestroyTree or
  // the destructor.
  if (!cleanupPosted_ && system_ && window_)
    cleanupPosted_ = system_->PostMessage(window_->Handle(), kDelayedCleanup, 0, 0);
}

void CControlHostUI::CleanUpDelayed() {
  cleanupPosted_ = false;
  // The cleanup message itself is handled at depth 1, so a greater depth means an outer handler is
  // still running, for example in a nested message loop. MessageHandler posts the cleanup again
  // once the depth returns to 0.
  if (dispatchDepth_ > 1) {  // inside a handler: later
    cleanupDeferred_ = true;
    return;
  }
  std::vector<CControlUI*> doomed;
  // The list is swapped out first. Controls queued while Delete runs then wait for the next round
  // instead of changing the vector being walked.
  doomed.swap(delayedCleanup_);
  for (CControlUI* control : doomed) control->Delete();
}

CControlUI* CControlHostUI::FindControl(const std::wstring& name) const {
  const auto found = names_.find(name);
  return found == names_.end() ? nullptr : found->second;
}

CControlUI* CControlHostUI::FindControl(Point point) const {
  if (!root_) return nullptr;
  // The callback accepts the first control it is given. With kFindTopFirst, that is the topmost
  // control hit at the point.
  return root_->FindControl([](CControlUI* control, void*) { return control; }, &point,
                            kFindVisible | kFindHitTest | kFindTopFirst);
}

void CControlHostUI::FocusWindow() {
  // A window marked noActivate never takes the keyboard focus on its own.
  if (window_ && !resources_.window.noActivate && !window_->HasKeyboardFocus()) window_->SetKeyboardFocus();
}

void CControlHostUI::SetFocus(CControlUI* control, bool focusWindow) {
  if (focusWindow) FocusWindow();
  // The window may be focused even when the control does not change.
  if (control == focus_) return;
  // The wanted control is watched because the killfocus handlers below may destroy it.
  Watch wanted(*this, control);
  if (CControlUI* old = focus_) {
    focus_ = nullptr;
    Watch leaving(*this, old);
    TEvent event = MakeEvent(kEventKillFocus, control);
    old->Event(event);
    // "killfocus" is sent only if the old control survived its event.
    if (leaving.control) SendNotify(old, L"killfocus");
    // A receiver that moved the focus itself has the last word.
    if (focus_) return;
  }
  control = wanted.control;
  // A control that is gone, belongs to another host, or is hidden or disabled gets no focus. The
  // old focus is already cleared at this point, so focus_ stays null.
  if (!control || control->GetHost() != this || !control->IsVisible() || !control->IsEnabled()) return;
  focus_ = control;
  TEvent event = MakeEvent(kEventSetFocus, control);
  control->Event(event);
  SendNotify(control, L"setfocus");
}

bool CControlHostUI::SetNextTabControl(bool forward) {
  // While a layout is pending the move waits for the next paint.
  if (updateNeeded_ && forward) {
    focusNeeded_ = true;
    Invalidate({0, 0, GetClientSize().cx, GetClientSize().cy});
    return true;
  }
  if (!root_) return false;
  // Every visible, enabled control, each before its children; the focused
  // one need not be a tab stop (a click focuses any control).
  std::vector<CControlUI*> walk;
  // kFindMeFirst puts each parent before its children, which gives the tab order.
  root_->FindControl(
      [&walk](CControlUI* control, void*) -> CControlUI* {
        walk.push_back(control);
        return nullptr;
      },
      nullptr, kFindVisible | kFindEnabled | kFindMeFirst);
  focusNeeded_ = false;
  const auto isStop = [](CControlUI* c) { return (c->GetControlFlags() & kControlTabStop) != 0; };
  const auto first = std::find_if(walk.begin(), walk.end(), isStop);
  // When there is no tab stop at all, focus is left unchanged and the call still reports success.
  if (first == walk.end()) return true;
  const auto last = std::find_if(walk.rbegin(), walk.rend(), isStop);
  const auto at = focus_ ? std::find(walk.begin(), walk.end(), focus_) : walk.end();
  CControlUI* next = nullptr;
  if (at == walk.end()) {
    // This branch covers a focused control that is no longer in the walk (hidden or disabled):
    // forward goes to the first stop, backward to the last. With no focus at all, both directions
    // go to the first stop.
    next = forward || !focus_ ? *first : *last;
  } else if (forward) {
    const auto after = std::find_if(at + 1, walk.end(), isStop);
    // The search wraps around. For example, with a walk of [A stop, B, C stop] and C focused,
    // moving forward finds nothing after C and picks A.
    next = after != walk.end() ? *after : *first;
  } else {
    // The reverse iterator made from at starts at the element just before at.
    const auto before = std::find_if(std::make_reverse_iterator(at), walk.rend(), isStop);
    next = before != walk.rend() ? *before : *last;
  }
  SetFocus(next, true);
  return true;
}

bool CControlHostUI::SetTimer(CControlUI* control, uint32_t id, uint32_t periodMs) {
  // Timers are set only for controls of this host.
  if (!control || control->GetHost() != this) return false;
  return timers_.Set(control, id, periodMs);
}

void CControlHostUI::KillTimer(CControlUI* control, uint32_t id) { timers_.Kill(control, id); }

void CControlHostUI::KillTimers(CControlUI* control) { timers_.KillAll(control); }

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  // Null items and duplicates are ignored, so each list holds an item at most once.
  if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
}  // namespace

void CControlHostUI::AddNotifier(INotifyUI* notifier) { AddOnce(notifiers_, notifier); }
void CControlHostUI::RemoveNotifier(INotifyUI* notifier) { std::erase(notifiers_, notifier); }
void CControlHostUI::AddPreMessageFilter(IMessageFilterUI* filter) { AddOnce(preMessageFilters_, filter); }
void CControlHostUI::RemovePreMessageFilter(IMessageFilterUI* filter) { std::erase(preMessageFilters_, filter); }
void CControlHostUI::AddMessageFilter(IMessageFilterUI* filter) { AddOnce(messageFilters_, filter); }
void CControlHostUI::RemoveMessageFilter(IMessageFilterUI* filter) { std::erase(messageFilters_, filter); }
void CControlHostUI::AddPostPaint(CControlUI* control) { AddOnce(postPaint_, control); }
void CControlHostUI::RemovePostPaint(CControlUI* control) { std::erase(postPaint_, control); }
void CControlHostUI::AddMouseLeaveNeeded(CControlUI* control) { AddOnce(mouseLeaveNeeded_, control); }
void CControlHostUI::RemoveMouseLeaveNeeded(CControlUI* control) { std::erase(mouseLeaveNeeded_, control); }

void CControlHostUI::AddNativeWindow(WindowHandle child, IMessageFilterUI* filter) {
  // A second registration for the same child replaces its filter.
  if (child && filter) nativeWindows_[child] = filter;
}
void CControlHostUI::RemoveNativeWindow(WindowHandle child) { nativeWindows_.erase(child); }

bool CControlHostUI::SendNotify(CControlUI* control, const std::wstring& type, uintptr_t wParam, intptr_t lParam,
                                bool async, bool allowRepeat) {
  TNotification notification;
  notification.type = type;
  notification.sender = control;
  notification.timestamp = GetTickCount();
  notification.mouse = GetMousePos();
  notification.wParam = wParam;
  notification.lParam = lParam;
  // The virtual window name is attached only after UseVirtualWindows.
  if (virtualWindows_ && control) notification.virtualWindow = control->GetVirtualWnd();
  // An asynchronous send fails before Init (there is no queue yet) or when Post fails. A
  // synchronous send always reports true.
  if (async) return asyncNotifications_ && asyncNotifications_->Post(notification, allowRepeat);
  DeliverNotification(notification);
  return true;
}

void CControlHostUI::DeliverNotification(TNotification& notification) {
  // If the sender's own OnNotify returns false, the notification stops here.
  if (notification.sender && !notification.sender->OnNotify(notification)) return;
  // By index over a copy: a receiver may register or remove receivers.
  const std::vector<INotifyUI*> notifiers = notifiers_;
  for (INotifyUI* notifier : notifiers)
    if (std::find(notifiers_.begin(), notifiers_.end(), notifier) != notifiers_.end()) notifier->Notify(notification);
}

void CControlHostUI::AddOptionGroup(const std::wstring& group, CControlUI* option) {
  if (group.empty() || !option) return;
  // operator[] creates the group the first time it is named.
  AddOnce(optionGroups_[group], option);
}

const std::vector<CControlUI*>* CControlHostUI::GetOptionGroup(const std::wstring& group) const {
  const auto found = optionGroups_.find(group);
  return found == optionGroups_.end() ? nullptr : &found->second;
}

void CControlHostUI::RemoveOptionGroup(const std::wstring& group, CControlUI* option) {
  const auto found = optionGroups_.find(group);
  if (found == optionGroups_.end()) return;
  std::erase(found->second, option);
  if (found->second.empty()) optionGroups_.erase(found);
}

void CControlHostUI::ReleaseCapture() {
  if (!mouseCapture_) return;
  mouseCapture_ = false;
  if (window_) window_->ReleaseCapture();
}

void CControlHostUI::Invalidate(const Rect& rect) {
  if (window_ && !rect.IsEmpty()) window_->Invalidate(rect);
}

void CControlHostUI::SetWindowAttribute(const std::wstring& name, const std::wstring& value) {
  resources_.window.Set(name, value);
  // The name is matched without regard to case. Once a tree is attached, the size is only stored.
  if (Utils::EqualIgnoringCase(name, L"size") && !root_ && window_) {
    // The layout's numbers may be anything up to the 32-bit range.
    const Size size = ParseSize(value.c_str());
    // For example, -5 becomes 0 and anything above kMaxWindowSide is capped at it. The window's
    // left and top stay where they are.
    const int cx = std::clamp(size.cx, 0, kMaxWindowSide), cy = std::clamp(size.cy, 0, kMaxWindowSide);
    const Rect r = window_->WindowRect();
    window_->SetWindowRect({r.left, r.top, r.left + cx, r.top + cy}, false);
  }
}

const TImage* CControlHostUI::GetImage(const std::wstring& name, const std::wstring& resourceType, uint32_t mask) {
  return GetOrLoadImage(resources_.images, resources_.sharedMode, name, resourceType, mask);
}

Point CControlHostUI::GetMousePos() const { return UnpackPoint(lastMouse_.load()); }

uint32_t CControlHostUI::GetTickCount() const { return system_ ? system_->TickCount() : 0; }

Size CControlHostUI::GetClientSize() const { return window_ ? window_->ClientSize() : Size{}; }

TEvent CControlHostUI::MakeEvent(int type, CControlUI* sender, uintptr_t wParam, intptr_t lParam) const {
  TEvent event;
  event.type = type;
  event.sender = sender;
  event.timestamp = GetTickCount();
  event.mouse = GetMousePos();
  // Without mouse-key bits, only the live key state is used.
  event.keyState = KeyState(0);
  event.wParam = wParam;
  event.lParam = lParam;
  return event;
}

uint16_t CControlHostUI::KeyState(uintptr_t mouseKeys) const {
  uint16_t state = 0;
  const auto held = [this](uint32_t key) { return system_ && system_->IsKeyDown(key); };
  // Each mouse or modifier bit comes from the message's key flags or from the live state. Alt
  // comes from the live state only.
  if ((mouseKeys & kMkLButton) || held(Vk::kLButton)) state |= kKeyStateLeftButton;
  if ((mouseKeys & kMkRButton) || held(Vk::kRButton)) state |= kKeyStateRightButton;
  if ((mouseKeys & kMkShift) || held(Vk::kShift)) state |= kKeyStateShift;
  if ((mouseKeys & kMkControl) || held(Vk::kControl)) state |= kKeyStateControl;
  if (held(Vk::kMenu)) state |= kKeyStateAlt;
  return state;
}

}  // namespace SkinUI
