/*
 * Hands back SystemTempFolder unchanged; no ownership check is made here.
 */
#include "utils/files.h"
#include "utils/private_folder.h"

namespace Utils {

std::wstring UserPrivateFolder() { return SystemTempFolder(); }

}  // namespace Utils
