// Record texts may come in the ANSI code page; the collection server takes
// UTF-8 only.
#pragma once
#include <string>

namespace kelvra::usage {

// Valid UTF-8 (by the analytics rule) unchanged; anything else read as the
// ANSI code page and converted to UTF-8.
std::string NormalizeUtf8(const std::string& text);

}  // namespace kelvra::usage
