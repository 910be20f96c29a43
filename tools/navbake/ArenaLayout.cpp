/*
 * Turns arena JSON into a layout, checking types and sizes on the way. Loading reads the whole
 * file and hands the text to parse, which builds the JSON tree and lets Reader walk it into a
 * temporary layout. Reader's methods return false at the first problem and leave its message
 * behind, so callers only pass the false upwards.
 */
#include "ArenaLayout.h"

#include <fstream>
#include <sstream>

#include "core/Json.h"

namespace navbake {
namespace {

using engine::JsonValue;

// Reads one layout, stopping at the first problem; every problem names the line and column of the
// value that is wrong (or of the object that lacks a field) and the field, as "L:C: field: what".
class Reader {
  public:
    // Always returns false, so a check can record its message and leave in one return statement.
    bool fail(const JsonValue& at, const std::string& field, const std::string& what) {
        error_ = std::to_string(at.line) + ":" + std::to_string(at.column) + ": " + field + ": " + what;
        return false;
    }
    const std::string& error() const { return error_; }

    // For required fields only: a null return means the error is already recorded, and callers
    // just stop. Optional fields use find directly, where absence is no error.
    const JsonValue* field(const JsonValue& object, const char* name, const std::string& where) {
        const JsonValue* v = object.find(name);
        if (!v) fail(object, where, std::string("missing field \"") + name + "\"");
        return v;
    }

    bool readVec3(const JsonValue& value, const std::string& where, std::array<float, 3>& out) {
        if (!value.isArray() || value.items.size() != 3)
            return fail(value, where, "expected an array of 3 numbers");
        for (std::size_t i = 0; i < 3; ++i) {
            if (!value.items[i].isNumber())
                return fail(value.items[i], where, "expected an array of 3 numbers");
            // Numbers are stored as they are checked, so a bad third element leaves the first two
            // already written to out.
            out[i] = static_cast<float>(value.items[i].number);
        }
        return true;
    }

    bool readBox(const JsonValue& value, const std::string& where, ArenaBox& box) {
        if (!value.isObject()) return fail(value, where, "expected an object");
        const JsonValue* center = field(value, "center", where);
        if (!center || !readVec3(*center, where + ".center", box.center)) return false;
        const JsonValue* size = field(value, "size", where);
        if (!size || !readVec3(*size, where + ".size", box.size)) return false;
        for (float s : box.size) {
            // Written as a negated comparison so that NaN is rejected along with zero and negative
            // sizes.
            if (!(s > 0.f)) return fail(*size, where + ".size", "every extent must be positive");
        }
        // Without this field the box keeps its default and blocks walking.
        if (const JsonValue* walkable = value.find("walkable")) {
            if (walkable->type != JsonValue::Type::Bool)
                return fail(*walkable, where + ".walkable", "expected true or false");
            box.walkable = walkable->boolean;
        }
        return true;
    }

    bool readLayout(const JsonValue& root, ArenaLayout& layout) {
        if (!root.isObject()) return fail(root, "top level", "expected an object");
        const JsonValue* floor = field(root, "floor", "top level");
        if (!floor || !readBox(*floor, "floor", layout.floor)) return false;
        // An open arena with nothing standing in it is fine.
        if (const JsonValue* boxes = root.find("boxes")) {
            if (!boxes->isArray()) return fail(*boxes, "boxes", "expected an array");
            for (std::size_t i = 0; i < boxes->items.size(); ++i) {
                ArenaBox box;
                // The index goes into the field path, so a bad size in the third box is reported
                // as boxes[2].size.
                if (!readBox(boxes->items[i], "boxes[" + std::to_string(i) + "]", box)) return false;
                layout.boxes.push_back(box);
            }
        }
        return true;
    }

  private:
    std::string error_;
};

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
    JsonValue root;
    engine::JsonError syntax;
    if (!engine::parseJson(text, root, syntax)) {
        error = syntax.describe(sourceName);
        return false;
    }
    Reader reader;
    // Filled separately and moved out only on success, which is what keeps the caller's layout
    // intact when a later box turns out to be bad.
    ArenaLayout layout;
    if (!reader.readLayout(root, layout)) {
        // The reader's message already starts with line and column, so this gives for example
        // arena.json:4:12: floor.size: and the reason.
        error = sourceName + ":" + reader.error();
        return false;
    }
    out = std::move(layout);
    return true;
}

}  // namespace navbake
