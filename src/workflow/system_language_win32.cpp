/*
 * Answers the system default language identifier as Windows reports it.
 */
#include <windows.h>

#include "workflow/language.h"

uint16_t SystemDefaultLanguageId() { return GetSystemDefaultLangID(); }
