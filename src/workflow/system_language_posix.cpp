// POSIX has no language identifiers: the locale's language and territory
// ("de_DE.UTF-8") stand for the identifier Windows gives the same language.
#include <cstdlib>
#include <cstring>
#include <string>

#include "workflow/language.h"

namespace {

struct LocaleId {
  const char* locale;
  uint16_t id;
};
constexpr LocaleId kLocales[] = {
    {"en_US", 1033}, {"zh_CN", 2052}, {"zh_TW", 1028}, {"id_ID", 1057}, {"tr_TR", 1055},
    {"de_DE", 1031}, {"fr_FR", 1036}, {"es_ES", 3082}, {"pt_BR", 1046}, {"ja_JP", 1041},
    {"ko_KR", 1042}, {"pl_PL", 1045}, {"nl_NL", 1043}, {"it_IT", 1040}};

}  // namespace

uint16_t SystemDefaultLanguageId() {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    const std::string locale(value, std::strcspn(value, ".@"));
    for (const LocaleId& known : kLocales)
      if (locale == known.locale) return known.id;
    return 1033;
  }
  return 1033;
}
