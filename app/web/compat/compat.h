// The C++20 pieces that the web compiler's C++ library (libc++ 13) lacks, included before every file
// of the web build. Keep this list short: the web build runs in the tests, so a new gap shows at once.
#pragma once

#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <bit>
#include <compare>
#include <type_traits>
#include <utility>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

struct compare_three_way {
  template <class T, class U>
  constexpr auto operator()(T&& t, U&& u) const {
    return std::forward<T>(t) <=> std::forward<U>(u);
  }
  using is_transparent = void;
};

}  // namespace std
#endif
