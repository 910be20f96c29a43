// Finds where a value sits in a JSON text, so a load error can name the line and column of the
// field that is wrong, not just of the file. The JSON parser keeps no positions, so this walks the
// (already validated) text once and remembers the offset of every value by its pointer path.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::anim {

struct TextLocation {
    int line = 1;
    int column = 1;
};

class JsonLocator {
  public:
    explicit JsonLocator(std::string_view text);

    // Location of the value at `pointer` ("/transitions/3/to"); when absent, of its nearest
    // ancestor that exists (a missing field is reported at the object that lacks it).
    TextLocation locate(std::string_view pointer) const;

    static TextLocation locationOf(std::string_view text, std::size_t offset);

  private:
    void scanValue(std::size_t& i, std::string& path);
    void skipSpace(std::size_t& i) const;
    void skipString(std::size_t& i) const;

    std::string_view text_;
    std::unordered_map<std::string, std::size_t> offsets_;
};

}  // namespace engine::anim
