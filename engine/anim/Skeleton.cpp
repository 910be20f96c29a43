/*
 * Turns the JSON text of a rig into a Skeleton, or into one error line that names the source, the
 * position and the field. loadSkeletonFile hands a file's text to parseSkeleton, which parses the
 * JSON and lets a SkeletonParser check it and append the bones one at a time. Each bone looks up
 * its parent among those already appended, which is what keeps parents before children. Checking
 * stops at the first fault, and the caller's Skeleton changes only once the whole text has passed.
 */
#include "anim/Skeleton.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "core/Json.h"

namespace engine::anim {
namespace {

class SkeletonParser {
  public:
    explicit SkeletonParser(std::string_view source) : source_(source) {}

    bool parse(const JsonValue& root, Skeleton& out) {
        if (!root.isObject()) return fail(root, "(top level)", "expected an object");
        // Unknown keys are errors, so a misspelt optional field is reported rather than silently
        // left at its default.
        for (const auto& [key, value] : root.members)
            if (key != "bones" && key != "comment") return fail(value, key, "unknown field");
        const JsonValue* bones = root.find("bones");
        if (!bones || !bones->isArray() || bones->items.empty())
            return fail(bones ? *bones : root, "bones", "expected a non-empty array of bones");
        if (bones->items.size() > kMaxBones)
            return fail(*bones, "bones", "more than " + std::to_string(kMaxBones) + " bones");
        out.bones.clear();
        for (std::size_t i = 0; i < bones->items.size(); ++i)
            if (!parseBone(bones->items[i], "bones[" + std::to_string(i) + "]", out)) return false;
        return true;
    }

    const std::string& error() const { return error_; }

  private:
    // Returns false so that a check can report and leave in one statement; a message reads like
    // "rig.json:12:9: bones[3].length: missing (metres)".
    bool fail(const JsonValue& at, const std::string& field, const std::string& message) {
        std::ostringstream s;
        s << source_ << ':' << at.line << ':' << at.column << ": " << field << ": " << message;
        error_ = s.str();
        return false;
    }

    bool readVec3(const JsonValue& obj, const std::string& at, const char* key, Vec3& out, bool required) {
        const JsonValue* v = obj.find(key);
        const std::string field = at + "." + key;
        // An absent optional field counts as success and leaves `out` at the default its Bone was
        // built with.
        if (!v) return required ? fail(obj, field, "missing ([x, y, z] numbers)") : true;
        if (!v->isArray() || v->items.size() != 3) return fail(*v, field, "expected [x, y, z] numbers");
        for (int k = 0; k < 3; ++k) {
            const JsonValue& n = v->items[k];
            // Written as a negated "within range" so that NaN, which fails every comparison, is
            // refused too.
            if (!n.isNumber() || !(std::fabs(n.number) <= 1e6))
                return fail(n, field, "expected [x, y, z] numbers of at most 1000000 either way");
            out[k] = static_cast<float>(n.number);
        }
        return true;
    }

    bool readMetres(const JsonValue& obj, const std::string& at, const char* key, float& out, bool required) {
        const JsonValue* v = obj.find(key);
        const std::string field = at + "." + key;
        if (!v) return required ? fail(obj, field, "missing (metres)") : true;
        if (!v->isNumber() || !(v->number >= 0.0 && v->number <= 1000.0))
            return fail(*v, field, "expected metres from 0 to 1000");
        out = static_cast<float>(v->number);
        return true;
    }

    bool parseBone(const JsonValue& j, const std::string& at, Skeleton& out) {
        if (!j.isObject()) return fail(j, at, "expected an object");
        for (const auto& [key, value] : j.members)
            if (key != "name" && key != "parent" && key != "joint" && key != "direction" && key != "length" &&
                key != "thickness" && key != "bind")
                return fail(value, at + "." + key, "unknown field");
        Bone bone;
        const JsonValue* name = j.find("name");
        if (!name || !name->isString() || name->string.empty())
            return fail(name ? *name : j, at + ".name", "expected a non-empty string");
        bone.name = name->string;
        if (out.find(bone.name) != kNoBone)
            return fail(*name, at + ".name", "a second bone '" + bone.name + "'");
        if (const JsonValue* parent = j.find("parent")) {
            // The bone itself is not in `out` yet, so it cannot be its own parent, and a parent's
            // index is always lower: bones[2] can only hang from 0 or 1. A value that is not a
            // string ends in the same error as an unknown name.
            bone.parent = parent->isString() ? out.find(parent->string) : kNoBone;
            if (bone.parent == kNoBone)
                return fail(*parent, at + ".parent", "expected the name of a bone listed before this one");
        }
        if (!readVec3(j, at, "joint", bone.joint, true) ||
            !readVec3(j, at, "direction", bone.direction, true) || !readVec3(j, at, "bind", bone.bind, false))
            return false;
        // Normalizing divides by the length, so zero must be caught first; after that [0, -2, 0]
        // is stored as [0, -1, 0].
        if (!(glm::length(bone.direction) > 0.0f)) return fail(j, at + ".direction", "must not be zero");
        bone.direction = glm::normalize(bone.direction);
        if (!readMetres(j, at, "length", bone.length, true) ||
            !readMetres(j, at, "thickness", bone.thickness, false))
            return false;
        out.bones.push_back(std::move(bone));
        return true;
    }

    // A view, not a copy: the source name must outlive the parser, as parseSkeleton's argument
    // does.
    std::string_view source_;
    std::string error_;
};

}  // namespace

int Skeleton::find(std::string_view name) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return kNoBone;
}

bool parseSkeleton(std::string_view text, std::string_view sourceName, Skeleton& out, std::string& error) {
    JsonValue root;
    JsonError syntax;
    if (!parseJson(text, root, syntax)) {
        error = syntax.describe(sourceName);
        return false;
    }
    SkeletonParser parser(sourceName);
    // Filled apart from `out`, so a rig that fails halfway through leaves the caller's old one
    // intact.
    Skeleton parsed;
    parsed.sourceName = sourceName;
    if (!parser.parse(root, parsed)) {
        error = parser.error();
        return false;
    }
    out = std::move(parsed);
    return true;
}

bool loadSkeletonFile(const std::string& path, Skeleton& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the file";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseSkeleton(text.str(), path, out, error);
}

}  // namespace engine::anim
