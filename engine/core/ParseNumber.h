// A word of a console line, a flag's value or a scene field's text read as a number.
#pragma once

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace engine {

// The whole word or nothing: "12x", "" and a number out of T's range fail and leave `out` as it
// was. A leading '+' is taken, as people write it; real numbers must be finite ("inf" and "nan"
// are not numbers here).
template <typename T>
bool parseNumber(std::string_view word, T& out) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if (!word.empty() && word.front() == '+') {
        word.remove_prefix(1);
        if (!word.empty() && word.front() == '-') return false;
    }
    if (word.empty()) return false;
    T value{};
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || ptr != word.data() + word.size()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return false;
    }
    out = value;
    return true;
}

}  // namespace engine
