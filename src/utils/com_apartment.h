// COM for the calling thread while the object lives (Windows); nothing on
// POSIX, which has no COM.
#pragma once

namespace Utils {

class ComApartment {
 public:
  ComApartment();
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool initialized_ = false;
};

}  // namespace Utils
