// Names that people write (key names, action names in a settings file or at the console) match
// whatever their case: "space", "Space" and "SPACE" are one key.
#pragma once

#include <algorithm>
#include <cctype>
#include <string_view>

namespace engine {

inline bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace engine
