/*
 * Constructor and destructor do nothing, since POSIX has no COM to join.
 */
#include "utils/com_apartment.h"

namespace Utils {

ComApartment::ComApartment() = default;
ComApartment::~ComApartment() = default;

}  // namespace Utils
