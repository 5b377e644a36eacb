/*
 * Pumps messages for a modal window until it is gone, offering each to the optional filter first
 * and posting any quit again so the outer loop ends too.
 */
#include "ui/native_window.h"

namespace SkinUI {

bool RunModalLoop(IWindowSystemUI& system, const INativeWindowUI& window,
                  const std::function<bool(const QueuedMessage&)>& preTranslate) {
  QueuedMessage message;
  while (window.IsAlive()) {
    if (!system.GetMessage(message)) {
      system.PostQuitMessage(static_cast<int>(message.wParam));
      return true;
    }
    if (preTranslate && preTranslate(message)) continue;
    system.TranslateMessage(message);
    system.DispatchMessage(message);
  }
  return false;
}

}  // namespace SkinUI
