// ScopedValue: gives a variable (a replaceable hook, a setting) a value for
// the life of the object and then puts back the one it had.
#pragma once

#include <utility>

namespace test_support {

template <typename T>
class ScopedValue {
 public:
  ScopedValue(T& slot, T value) : slot_(slot), old_(std::exchange(slot, std::move(value))) {}
  ~ScopedValue() { slot_ = std::move(old_); }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& slot_;
  T old_;
};

}  // namespace test_support
