/*
 * Admits or refuses a content name by its length and an ASCII character list, and words the
 * refusal.
 */
#include "core/ContentName.h"

namespace engine {

bool checkContentName(std::string_view kind, std::string_view name, std::string& error) {
    // Empty is ruled out here, since the loop below would let it through.
    bool plain = !name.empty() && name.size() <= 64;
    for (char c : name)
        plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '_' || c == '-');
    if (plain) return true;
    error = "bad " + std::string(kind) + " name '" + std::string(name) +
            "': a content name is 1 to 64 letters, digits, '_' or '-', never a path";
    return false;
}

}  // namespace engine
