// Values compared bit for bit: the same value written again compares equal, and any other write
// (a negative zero for a zero, a NaN) compares unequal, where == would call -0 and 0 the same and
// a NaN never the same. What a value was made from is compared so before the made one is reused.
#pragma once

#include <cstring>
#include <type_traits>

namespace engine {

template <class T>
bool sameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace engine
