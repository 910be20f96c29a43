// An arena as the designers lay it out: one floor slab and the boxes standing on it (walls, pillars,
// crates). Only what navigation needs is read; colours, layers and the like belong to the scene.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace navbake {

struct ArenaBox {
    std::array<float, 3> center{};
    std::array<float, 3> size{};
    // Most boxes block walking; a walkable one (a low platform) is baked like floor.
    bool walkable = false;
};

struct ArenaLayout {
    ArenaBox floor;
    std::vector<ArenaBox> boxes;

    // Errors read "SOURCE:LINE:COLUMN: field: what", the place of the value that is wrong (or of
    // the object that lacks it); `out` is left untouched on failure.
    static bool load(const std::string& path, ArenaLayout& out, std::string& error);
    static bool parse(const std::string& text, const std::string& sourceName, ArenaLayout& out,
                      std::string& error);
};

}  // namespace navbake
