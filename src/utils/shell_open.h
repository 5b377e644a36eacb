// Asking the system to "open" a document, an address or a program, as the
// window does for the installed product and its start page.
#pragma once
#include <string>

namespace Utils {

enum class ShellShow { Normal, Maximized };

// Returns whether the system took the request. Windows: ShellExecuteW with
// the verb "open" (`folder` the working folder, may be empty). POSIX has no
// shell association: an executable file is started on its own (detached,
// in `folder`), anything else is refused.
bool ShellOpen(const std::wstring& target, const std::wstring& folder, ShellShow show);

}  // namespace Utils
