/*
 * Hands a target to the shell's "open" verb and reports success from its result.
 */
#include <windows.h>
#include <shellapi.h>

#include "utils/com_apartment.h"
#include "utils/shell_open.h"

namespace Utils {

bool ShellOpen(const std::wstring& target, const std::wstring& folder, ShellShow show) {
  const ComApartment com;  // the shell's handlers may need it
  const HINSTANCE result =
      ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, folder.empty() ? nullptr : folder.c_str(),
                    show == ShellShow::Maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  // ShellExecuteW reports success with a value above 32; smaller values are error codes.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace Utils
