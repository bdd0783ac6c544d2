#pragma once
#include <stdexcept>

namespace rt {

// A package that cannot be used; the message names the file and the field
// ("file: field: reason").
class PackageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace rt
