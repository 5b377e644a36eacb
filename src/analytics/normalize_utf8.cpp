/*
 * Passes valid UTF-8 through and converts any other text from the ANSI code page, going through
 * wide characters.
 */
#include "analytics/normalize_utf8.h"

#include "analytics/core/utf8_validation.h"
#include "utils/text_convert.h"

namespace kelvra::usage {

std::string NormalizeUtf8(const std::string& text) {
  if (usage_analytics::utils::IsValidUtf8(text)) return text;
  return Utils::WideToNarrow(Utils::NarrowToWide(text, Utils::kAnsiCodePage), Utils::kUtf8CodePage);
}

}  // namespace kelvra::usage
