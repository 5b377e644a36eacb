// A folder only this user can reach, for what another user must not plant or
// swap first: the work folder and the single-instance lock.
#pragma once
#include <string>

namespace Utils {

// With its trailing separator; empty when there is none.
// Windows: the system's temporary folder, which is the user's own.
// POSIX: the runtime folder ($XDG_RUNTIME_DIR) when it is ours and closed to
// everyone else, else "kelvra-<user id>" in the system's temporary folder,
// made with mode 0700. A folder found there is taken only when it is a real
// folder (not a link), this user's, and closed to everyone else: a shared
// temporary folder lets anyone create that name first.
std::wstring UserPrivateFolder();

}  // namespace Utils
