// The one guard around the body of every export: no C++ exception crosses
// the C interface. Memory that cannot be had ends the call with
// KX_ERR_OUT_OF_RANGE, any other exception with KX_ERR_INTERNAL; an export
// that returns a handle returns none (0) instead.
#pragma once

#include <new>
#include <type_traits>

#include "tivrel.h"

namespace tivrel {

// Tests set this to make every guarded body throw first (a seam, never set
// by the library itself).
inline void (*g_exportProbe)() = nullptr;

template <typename Fn>
auto Guarded(Fn&& body) noexcept -> decltype(body()) {
  using Result = decltype(body());
  auto failure = [](int code) -> Result {
    if constexpr (std::is_void_v<Result>) {
      static_cast<void>(code);
    } else if constexpr (std::is_pointer_v<Result>) {
      return nullptr;
    } else if constexpr (std::is_same_v<Result, int>) {
      return code;
    } else {
      return Result{};
    }
  };
  try {
    if (g_exportProbe) g_exportProbe();
    return body();
  } catch (const std::bad_alloc&) {
    return failure(KX_ERR_OUT_OF_RANGE);
  } catch (...) {
    return failure(KX_ERR_INTERNAL);
  }
}

}  // namespace tivrel
