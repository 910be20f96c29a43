// Map: file reading -> JSON parse (syntax errors with line/column) -> Parser, one method per
// section, each refusing the first bad field it meets with the field's own location.
#include "anim/ControllerLoader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "anim/JsonLocator.h"

namespace engine::anim {
namespace {

using nlohmann::json;

constexpr std::string_view kAny = "any";

class Parser {
  public:
    Parser(std::string_view text, std::string_view sourceName) : locator_(text), source_(sourceName) {}

    std::shared_ptr<AnimController> parse(const json& root) {
        auto out = std::make_shared<AnimController>();
        out->sourceName = source_;
        if (!expectObject(root, "",
                          {"entry", "parameters", "poses", "clips", "states", "transitions", "comment"}))
            return nullptr;
        if (!parseParameters(root, *out) || !parsePoses(root) || !parseClips(root, *out) ||
            !parseStates(root, *out) || !parseTransitions(root, *out) || !parseEntry(root, *out))
            return nullptr;
        return out;
    }

    const std::string& error() const { return error_; }

  private:
    // "/transitions/3/to" reads as "transitions[3].to" in messages.
    static std::string fieldName(const std::string& pointer) {
        std::string out;
        std::size_t i = 1;
        while (i < pointer.size()) {
            std::size_t next = pointer.find('/', i);
            if (next == std::string::npos) next = pointer.size();
            const std::string part = pointer.substr(i, next - i);
            if (!part.empty() &&
                std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
                out += "[" + part + "]";
            else
                out += (out.empty() ? "" : ".") + part;
            i = next + 1;
        }
        return out.empty() ? "(top level)" : out;
    }

    bool fail(const std::string& pointer, const std::string& message) {
        const TextLocation loc = locator_.locate(pointer);
        std::ostringstream s;
        s << source_ << ':' << loc.line << ':' << loc.column << ": " << fieldName(pointer) << ": " << message;
        error_ = s.str();
        return false;
    }

    bool expectObject(const json& value, const std::string& pointer,
                      std::initializer_list<std::string_view> keys) {
        if (!value.is_object()) return fail(pointer, "expected an object");
        for (const auto& item : value.items()) {
            if (std::find(keys.begin(), keys.end(), item.key()) == keys.end())
                return fail(pointer + "/" + item.key(), "unknown field");
        }
        return true;
    }

    // A missing optional field leaves `out` as it is.
    // Every number of a controller is a time, a length or a speed: an hour (or 3600 times as fast)
    // is far beyond any animation, and keeps a value like 1e308 from overflowing the float.
    static constexpr double kLargest = 3600.0;

    bool readNumber(const json& obj, const std::string& pointer, const char* key, float& out, bool required,
                    float minimum) {
        const std::string at = pointer + "/" + key;
        if (!obj.contains(key)) return required ? fail(at, "missing (a number)") : true;
        const json& v = obj.at(key);
        if (!v.is_number()) return fail(at, "expected a number");
        const double d = v.get<double>();
        if (!(d >= minimum)) return fail(at, "must be at least " + std::to_string(minimum));
        if (!(d <= kLargest)) return fail(at, "too large (at most 3600)");
        out = static_cast<float>(d);
        return true;
    }

    bool readString(const json& obj, const std::string& pointer, const char* key, std::string& out) {
        const std::string at = pointer + "/" + key;
        if (!obj.contains(key)) return fail(at, "missing (a string)");
        const json& v = obj.at(key);
        if (!v.is_string() || v.get_ref<const std::string&>().empty())
            return fail(at, "expected a non-empty string");
        out = v.get<std::string>();
        return true;
    }

    bool readBool(const json& obj, const std::string& pointer, const char* key, bool& out) {
        if (!obj.contains(key)) return true;
        const json& v = obj.at(key);
        if (!v.is_boolean()) return fail(pointer + "/" + key, "expected true or false");
        out = v.get<bool>();
        return true;
    }

    bool readVec3(const json& v, const std::string& pointer, Vec3& out) {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            return fail(pointer, "expected [x, y, z] numbers");
        // Angles and offsets: a million is far beyond any pose and keeps 1e99 from overflowing.
        for (int k = 0; k < 3; ++k)
            if (!(std::fabs(v[k].get<double>()) <= 1e6))
                return fail(pointer + "/" + std::to_string(k),
                            "number out of range (at most 1000000 either way)");
        out = Vec3(static_cast<float>(v[0].get<double>()), static_cast<float>(v[1].get<double>()),
                   static_cast<float>(v[2].get<double>()));
        return true;
    }

    bool resolveState(const AnimController& c, const std::string& at, const std::string& name, int& out) {
        out = c.stateIndex(name);
        return out >= 0 || fail(at, "unknown state '" + name + "'");
    }

    // Runs `item(value, pointer)` on each element of the list `obj[key]` until one fails. A list
    // that is absent is fine unless `required`.
    template <typename Fn>
    bool forEachItem(const json& obj, const std::string& pointer, const char* key, bool required, Fn&& item) {
        const std::string at = pointer + "/" + key;
        if (!obj.contains(key)) return !required || fail(at, "missing (a list)");
        const json& list = obj.at(key);
        if (!list.is_array()) return fail(at, "expected a list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!item(list[i], at + "/" + std::to_string(i))) return false;
        }
        return true;
    }

    bool parseParameters(const json& root, AnimController& c) {
        return forEachItem(root, "", "parameters", false, [&](const json& p, const std::string& at) {
            ParameterDef def;
            std::string type;
            if (!expectObject(p, at, {"name", "type", "default"}) || !readString(p, at, "name", def.name) ||
                !readString(p, at, "type", type) || !readBool(p, at, "default", def.defaultValue))
                return false;
            if (c.parameterIndex(def.name) >= 0)
                return fail(at + "/name", "duplicate parameter '" + def.name + "'");
            if (type == "trigger")
                def.type = ParamType::Trigger;
            else if (type == "bool")
                def.type = ParamType::Bool;
            else
                return fail(at + "/type", "expected \"trigger\" or \"bool\", got '" + type + "'");
            c.parameters.push_back(std::move(def));
            return true;
        });
    }

    // Limbs and root listed in `j` overwrite `pose`; the rest of it stays.
    bool applyPoseFields(const json& j, const std::string& at, Pose& pose) {
        if (j.contains("root") && !readVec3(j.at("root"), at + "/root", pose.rootOffset)) return false;
        if (!j.contains("limbs")) return true;
        const json& limbs = j.at("limbs");
        if (!limbs.is_object()) return fail(at + "/limbs", "expected an object of limb rotations");
        for (const auto& item : limbs.items()) {
            const std::string limbAt = at + "/limbs/" + item.key();
            const auto limb = limbFromName(item.key());
            if (!limb) return fail(limbAt, "unknown limb '" + item.key() + "'");
            if (!readVec3(item.value(), limbAt, pose[*limb])) return false;
        }
        return true;
    }

    // Named poses (from the rest pose) that keyframes start from, so a guard is written once.
    bool parsePoses(const json& root) {
        if (!root.contains("poses")) return true;
        const json& poses = root.at("poses");
        if (!poses.is_object()) return fail("/poses", "expected an object of named poses");
        for (const auto& item : poses.items()) {
            const std::string at = "/poses/" + item.key();
            Pose pose;
            if (!expectObject(item.value(), at, {"limbs", "root"}) ||
                !applyPoseFields(item.value(), at, pose))
                return false;
            namedPoses_.emplace_back(item.key(), pose);
        }
        return true;
    }

    bool parseClips(const json& root, AnimController& c) {
        return forEachItem(root, "", "clips", true, [&](const json& j, const std::string& at) {
            AnimClip clip;
            if (!expectObject(j, at, {"name", "length", "loop", "keyframes", "events", "comment"}) ||
                !readString(j, at, "name", clip.name) ||
                !readNumber(j, at, "length", clip.length, true, 0.001f) ||
                !readBool(j, at, "loop", clip.loop) || !parseKeyframes(j, at, clip) ||
                !parseEvents(j, at, clip))
                return false;
            if (c.clipIndex(clip.name) >= 0) return fail(at + "/name", "duplicate clip '" + clip.name + "'");
            c.clips.push_back(std::move(clip));
            return true;
        });
    }

    bool parseKeyframes(const json& j, const std::string& clipAt, AnimClip& clip) {
        Pose carried;
        const bool ok = forEachItem(j, clipAt, "keyframes", true, [&](const json& k, const std::string& at) {
            Keyframe key;
            if (!expectObject(k, at, {"time", "pose", "limbs", "root"}) ||
                !readNumber(k, at, "time", key.time, true, 0.0f))
                return false;
            if (key.time > clip.length) return fail(at + "/time", "is past the clip's length");
            if (!clip.keyframes.empty() && key.time <= clip.keyframes.back().time)
                return fail(at + "/time", "keyframe times must increase");
            if (k.contains("pose")) {
                const json& name = k.at("pose");
                const auto found =
                    std::find_if(namedPoses_.begin(), namedPoses_.end(), [&name](const auto& p) {
                        return name.is_string() && p.first == name.get_ref<const std::string&>();
                    });
                if (found == namedPoses_.end()) return fail(at + "/pose", "unknown pose " + name.dump());
                carried = found->second;
            }
            if (!applyPoseFields(k, at, carried)) return false;
            key.pose = carried;
            clip.keyframes.push_back(key);
            return true;
        });
        if (ok && clip.keyframes.empty()) return fail(clipAt + "/keyframes", "needs at least one keyframe");
        return ok;
    }

    bool parseEvents(const json& j, const std::string& clipAt, AnimClip& clip) {
        const bool ok = forEachItem(j, clipAt, "events", false, [&](const json& e, const std::string& at) {
            ClipEvent event;
            if (!expectObject(e, at, {"time", "name"}) ||
                !readNumber(e, at, "time", event.time, true, 0.0f) || !readString(e, at, "name", event.name))
                return false;
            if (event.time > clip.length) return fail(at + "/time", "is past the clip's length");
            clip.events.push_back(std::move(event));
            return true;
        });
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
        return ok;
    }

    bool parseStates(const json& root, AnimController& c) {
        const bool ok = forEachItem(root, "", "states", true, [&](const json& s, const std::string& at) {
            AnimState state;
            std::string clipName;
            if (!expectObject(s, at, {"name", "clip", "speed"}) || !readString(s, at, "name", state.name) ||
                !readString(s, at, "clip", clipName) || !readNumber(s, at, "speed", state.speed, false, 0.0f))
                return false;
            if (state.name == kAny) return fail(at + "/name", "'any' is reserved for transitions");
            if (c.stateIndex(state.name) >= 0)
                return fail(at + "/name", "duplicate state '" + state.name + "'");
            state.clip = c.clipIndex(clipName);
            if (state.clip < 0) return fail(at + "/clip", "unknown clip '" + clipName + "'");
            c.states.push_back(std::move(state));
            return true;
        });
        if (ok && c.states.empty()) return fail("/states", "needs at least one state");
        return ok;
    }

    bool parseCondition(const json& j, const std::string& at, const AnimController& c, Condition& out) {
        if (j.is_string()) {
            const std::string name = j.get<std::string>();
            out.parameter = c.parameterIndex(name);
            if (out.parameter < 0) return fail(at, "unknown parameter '" + name + "'");
            if (c.parameters[out.parameter].type != ParamType::Trigger)
                return fail(
                    at, "'" + name + "' is a bool; write {\"param\": \"" + name + "\", \"equals\": true}");
            out.equals = true;
            return true;
        }
        std::string name;
        if (!expectObject(j, at, {"param", "equals"}) || !readString(j, at, "param", name) ||
            !readBool(j, at, "equals", out.equals))
            return false;
        out.parameter = c.parameterIndex(name);
        if (out.parameter < 0) return fail(at + "/param", "unknown parameter '" + name + "'");
        if (c.parameters[out.parameter].type == ParamType::Trigger && !out.equals)
            return fail(at + "/equals", "a trigger condition can only wait for the trigger");
        return true;
    }

    bool parseTransitions(const json& root, AnimController& c) {
        return forEachItem(root, "", "transitions", false, [&](const json& t, const std::string& at) {
            Transition tr;
            std::string from, to;
            if (!expectObject(t, at,
                              {"from", "except", "to", "conditions", "exitTime", "crossfade", "comment"}) ||
                !readString(t, at, "from", from) || !readString(t, at, "to", to) ||
                !readNumber(t, at, "exitTime", tr.exitTime, false, 0.0f) ||
                !readNumber(t, at, "crossfade", tr.crossfade, false, 0.0f))
                return false;
            if (from == kAny)
                tr.from = Transition::kAnyState;
            else if (!resolveState(c, at + "/from", from, tr.from))
                return false;
            if (!resolveState(c, at + "/to", to, tr.to)) return false;
            if (t.contains("except") && tr.from != Transition::kAnyState)
                return fail(at + "/except", "only an 'any' transition has exceptions");
            const bool listsOk =
                forEachItem(t, at, "except", false,
                            [&](const json& name, const std::string& exAt) {
                                int state = -1;
                                if (!name.is_string()) return fail(exAt, "expected a state name");
                                if (!resolveState(c, exAt, name.get<std::string>(), state)) return false;
                                tr.except.push_back(state);
                                return true;
                            }) &&
                forEachItem(t, at, "conditions", false, [&](const json& j, const std::string& condAt) {
                    Condition cond;
                    if (!parseCondition(j, condAt, c, cond)) return false;
                    tr.conditions.push_back(cond);
                    return true;
                });
            if (!listsOk) return false;
            // Without either it would fire every frame and the target state could never play.
            if (tr.conditions.empty() && !tr.hasExitTime())
                return fail(at, "needs conditions or an exitTime");
            c.transitions.push_back(std::move(tr));
            return true;
        });
    }

    bool parseEntry(const json& root, AnimController& c) {
        std::string entry;
        return readString(root, "", "entry", entry) && resolveState(c, "/entry", entry, c.entryState);
    }

    std::vector<std::pair<std::string, Pose>> namedPoses_;
    JsonLocator locator_;
    std::string source_;
    std::string error_;
};

}  // namespace

ControllerLoadResult parseController(std::string_view text, std::string_view sourceName) {
    ControllerLoadResult result;
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        // e.byte is one past the offending character.
        const TextLocation loc = JsonLocator::locationOf(text, e.byte > 0 ? e.byte - 1 : 0);
        std::ostringstream s;
        s << sourceName << ':' << loc.line << ':' << loc.column << ": (syntax): " << e.what();
        result.error = s.str();
        return result;
    }
    try {
        Parser parser(text, sourceName);
        result.controller = parser.parse(root);
        if (!result.controller) result.error = parser.error();
    } catch (const std::exception& e) {
        // Every field is type-checked before use; this only guards against a case we missed.
        result.error = std::string(sourceName) + ": " + e.what();
    }
    return result;
}

ControllerLoadResult loadControllerFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return ControllerLoadResult{nullptr, path + ": cannot open the file"};
    std::ostringstream text;
    text << in.rdbuf();
    return parseController(text.str(), path);
}

}  // namespace engine::anim
