#include "ArenaLayout.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace navbake {
namespace {

using nlohmann::json;

// Thrown only inside this file and turned into the caller's error string.
struct LayoutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const json& field(const json& object, const char* name, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end()) throw LayoutError(where + ": missing field \"" + name + "\"");
    return *it;
}

std::array<float, 3> readVec3(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 3) throw LayoutError(where + ": expected an array of 3 numbers");
    std::array<float, 3> out{};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!value[i].is_number()) throw LayoutError(where + ": expected an array of 3 numbers");
        out[i] = value[i].get<float>();
    }
    return out;
}

ArenaBox readBox(const json& value, const std::string& where) {
    if (!value.is_object()) throw LayoutError(where + ": expected an object");
    ArenaBox box;
    box.center = readVec3(field(value, "center", where), where + ".center");
    box.size = readVec3(field(value, "size", where), where + ".size");
    for (float s : box.size) {
        if (!(s > 0.f)) throw LayoutError(where + ".size: every extent must be positive");
    }
    if (auto it = value.find("walkable"); it != value.end()) {
        if (!it->is_boolean()) throw LayoutError(where + ".walkable: expected true or false");
        box.walkable = it->get<bool>();
    }
    return box;
}

// nlohmann prefixes its messages with an exception id that means nothing to a level designer.
std::string withoutExceptionId(const std::string& what) {
    if (!what.empty() && what.front() == '[') {
        auto close = what.find("] ");
        if (close != std::string::npos) return what.substr(close + 2);
    }
    return what;
}

}  // namespace

bool ArenaLayout::load(const std::string& path, ArenaLayout& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read file";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path, out, error);
}

bool ArenaLayout::parse(const std::string& text, const std::string& sourceName, ArenaLayout& out,
                        std::string& error) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        error = sourceName + ": " + withoutExceptionId(e.what());
        return false;
    }
    try {
        if (!root.is_object()) throw LayoutError("top level: expected an object");
        ArenaLayout layout;
        layout.floor = readBox(field(root, "floor", "top level"), "floor");
        // An open arena with nothing standing in it is fine.
        if (auto it = root.find("boxes"); it != root.end()) {
            if (!it->is_array()) throw LayoutError("boxes: expected an array");
            for (std::size_t i = 0; i < it->size(); ++i) {
                layout.boxes.push_back(readBox((*it)[i], "boxes[" + std::to_string(i) + "]"));
            }
        }
        out = std::move(layout);
        return true;
    } catch (const LayoutError& e) {
        error = sourceName + ": " + e.what();
        return false;
    }
}

}  // namespace navbake
