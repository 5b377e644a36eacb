/*
 * Joins COM when constructed and leaves it when destroyed, but only if joining succeeded, so each
 * successful CoInitialize gets exactly one CoUninitialize.
 */
#include <objbase.h>

#include "utils/com_apartment.h"

namespace Utils {

ComApartment::ComApartment() : initialized_(SUCCEEDED(CoInitialize(nullptr))) {}

ComApartment::~ComApartment() {
  if (initialized_) CoUninitialize();
}

}  // namespace Utils
