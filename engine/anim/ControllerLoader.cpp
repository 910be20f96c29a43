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

#include "anim/Skeleton.h"
#include "core/Json.h"

namespace engine::anim {
namespace {

// A transition's `from` may hold this word in place of a state name. parseStates refuses it as a
// name, because parseTransitions tests for it before looking up states, so a state called "any"
// could never be picked as a source.
constexpr std::string_view kAny = "any";

// Builds an AnimController from a parsed JSON tree and stops at the first error. The steps return
// false only once fail() has filled error_, so callers chain them with || and pass the false up
// without adding a message. namedPoses_ and error_ are never cleared, so one instance serves one
// document.
class Parser {
  public:
    explicit Parser(std::string_view sourceName) : source_(sourceName) {}

    // Returns null when a step fails, with the reason left in error(); the half-filled controller
    // is dropped, so a caller never sees a partial one.
    std::shared_ptr<AnimController> parse(const JsonValue& root) {
        auto out = std::make_shared<AnimController>();
        out->sourceName = source_;
        if (!expectObject(root, "",
                          {"entry", "parameters", "poses", "clips", "states", "transitions", "comment"}))
            return nullptr;
        // The order matters because names become indices as they are read. Keyframes look up the
        // named poses, states look up clips, transitions look up states and parameters, and the
        // entry looks up a state. Within the file itself the sections may stand in any order.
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
        // Starts at 1 to skip the leading slash. For "/transitions/3/to" the parts are
        // "transitions", "3" and "to": the digits go in brackets without a dot, and the last part
        // gets a dot because `out` is no longer empty.
        std::size_t i = 1;
        while (i < pointer.size()) {
            std::size_t next = pointer.find('/', i);
            if (next == std::string::npos) next = pointer.size();
            const std::string part = pointer.substr(i, next - i);
            // The test for an empty part is needed because all_of is true on an empty range, which
            // would print "[]".
            if (!part.empty() &&
                std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
                out += "[" + part + "]";
            else
                out += (out.empty() ? "" : ".") + part;
            i = next + 1;
        }
        return out.empty() ? "(top level)" : out;
    }

    // `at` is the value that is wrong or, for a missing field, the object that lacks it.
    bool fail(const JsonValue& at, const std::string& pointer, const std::string& message) {
        // Returns false in every case so that a check can end with `return fail(...)`. The message
        // reads source:line:column: field: text.
        std::ostringstream s;
        s << source_ << ':' << at.line << ':' << at.column << ": " << fieldName(pointer) << ": " << message;
        error_ = s.str();
        return false;
    }

    // Refuses keys outside the list, so a misspelt optional field such as "crosfade" is reported
    // instead of silently leaving the default in place. The error points at the value of the
    // unknown key.
    bool expectObject(const JsonValue& value, const std::string& pointer,
                      std::initializer_list<std::string_view> keys) {
        if (!value.isObject()) return fail(value, pointer, "expected an object");
        for (const auto& [key, item] : value.members) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                return fail(item, pointer + "/" + key, "unknown field");
        }
        return true;
    }

    // A missing optional field leaves `out` as it is.
    // Every number of a controller is a time, a length or a speed: an hour (or 3600 times as fast)
    // is far beyond any animation, and keeps a value like 1e308 from overflowing the float.
    static constexpr double kLargest = 3600.0;

    // `out` is written only when the value passes every check. With `required` false an absent key
    // succeeds and the caller's default stands.
    bool readNumber(const JsonValue& obj, const std::string& pointer, const char* key, float& out,
                    bool required, float minimum) {
        const std::string at = pointer + "/" + key;
        const JsonValue* v = obj.find(key);
        if (!v) return required ? fail(obj, at, "missing (a number)") : true;
        if (!v->isNumber()) return fail(*v, at, "expected a number");
        const double d = v->number;
        // Both range tests are written as a negated comparison so that a NaN, which compares false
        // with everything, is refused as well.
        if (!(d >= minimum)) return fail(*v, at, "must be at least " + std::to_string(minimum));
        if (!(d <= kLargest)) return fail(*v, at, "too large (at most 3600)");
        out = static_cast<float>(d);
        return true;
    }

    // Unlike the number and bool readers this one has no optional form: an absent key and an empty
    // string are both errors.
    bool readString(const JsonValue& obj, const std::string& pointer, const char* key, std::string& out) {
        const std::string at = pointer + "/" + key;
        const JsonValue* v = obj.find(key);
        if (!v) return fail(obj, at, "missing (a string)");
        if (!v->isString() || v->string.empty()) return fail(*v, at, "expected a non-empty string");
        out = v->string;
        return true;
    }

    // The field is optional at each call, so the default has to be in `out` beforehand. Numbers
    // such as 0 or 1 are not accepted as bools.
    bool readBool(const JsonValue& obj, const std::string& pointer, const char* key, bool& out) {
        const JsonValue* v = obj.find(key);
        if (!v) return true;
        if (v->type != JsonValue::Type::Bool) return fail(*v, pointer + "/" + key, "expected true or false");
        out = v->boolean;
        return true;
    }

    // Needs exactly three numbers. All three are range-checked before `out` is touched, so a
    // refused vector leaves the old value whole.
    bool readVec3(const JsonValue& v, const std::string& pointer, Vec3& out) {
        if (!v.isArray() || v.items.size() != 3 || !v.items[0].isNumber() || !v.items[1].isNumber() ||
            !v.items[2].isNumber())
            return fail(v, pointer, "expected [x, y, z] numbers");
        // Angles and offsets: a million is far beyond any pose and keeps 1e99 from overflowing.
        for (int k = 0; k < 3; ++k)
            if (!(std::fabs(v.items[k].number) <= 1e6))
                return fail(v.items[k], pointer + "/" + std::to_string(k),
                            "number out of range (at most 1000000 either way)");
        out = Vec3(static_cast<float>(v.items[0].number), static_cast<float>(v.items[1].number),
                   static_cast<float>(v.items[2].number));
        return true;
    }

    // The place to name for `obj[key]`: the value, or the object when the key is absent.
    static const JsonValue& placeOf(const JsonValue& obj, const char* key) {
        // Lets a check made after reading, such as a duplicate name, point at the exact value
        // while still having a location to give if the key is absent.
        const JsonValue* v = obj.find(key);
        return v ? *v : obj;
    }

    // Depends on the states having been parsed already. On failure `out` holds the negative index,
    // so it must not be used once this returns false.
    bool resolveState(const AnimController& c, const JsonValue& place, const std::string& at,
                      const std::string& name, int& out) {
        out = c.stateIndex(name);
        return out >= 0 || fail(place, at, "unknown state '" + name + "'");
    }

    // Runs `item(value, pointer)` on each element of the list `obj[key]` until one fails. A list
    // that is absent is fine unless `required`.
    template <typename Fn>
    bool forEachItem(const JsonValue& obj, const std::string& pointer, const char* key, bool required,
                     Fn&& item) {
        // `item` must call fail() itself before returning false, since nothing is reported here
        // for it. An empty list succeeds even when `required` is set; callers that need one
        // element check for that afterwards. The pointer passed for the first clip is "/clips/0".
        const std::string at = pointer + "/" + key;
        const JsonValue* list = obj.find(key);
        if (!list) return !required || fail(obj, at, "missing (a list)");
        if (!list->isArray()) return fail(*list, at, "expected a list");
        for (std::size_t i = 0; i < list->items.size(); ++i) {
            if (!item(list->items[i], at + "/" + std::to_string(i))) return false;
        }
        return true;
    }

    // Conditions later refer to a parameter by its index in this list, so the list must be
    // complete before the transitions are read.
    bool parseParameters(const JsonValue& root, AnimController& c) {
        return forEachItem(root, "", "parameters", false, [&](const JsonValue& p, const std::string& at) {
            ParameterDef def;
            std::string type;
            if (!expectObject(p, at, {"name", "type", "default"}) || !readString(p, at, "name", def.name) ||
                !readString(p, at, "type", type) || !readBool(p, at, "default", def.defaultValue))
                return false;
            // A name must be unique because conditions find parameters by name, and a second one
            // with the same name would be ambiguous.
            if (c.parameterIndex(def.name) >= 0)
                return fail(placeOf(p, "name"), at + "/name", "duplicate parameter '" + def.name + "'");
            if (type == "trigger")
                def.type = ParamType::Trigger;
            else if (type == "bool")
                def.type = ParamType::Bool;
            else
                return fail(placeOf(p, "type"), at + "/type",
                            "expected \"trigger\" or \"bool\", got '" + type + "'");
            c.parameters.push_back(std::move(def));
            return true;
        });
    }

    // Bones (under "limbs", named as in the rig) and root listed in `j` overwrite `pose`; the rest
    // of it stays.
    bool applyPoseFields(const JsonValue& j, const std::string& at, Pose& pose) {
        // Values go straight into `pose`, so a failure can leave it partly changed. That does no
        // harm here because the callers give up the whole parse on false.
        if (const JsonValue* root = j.find("root"); root && !readVec3(*root, at + "/root", pose.rootOffset))
            return false;
        const JsonValue* limbs = j.find("limbs");
        if (!limbs) return true;
        if (!limbs->isObject()) return fail(*limbs, at + "/limbs", "expected an object of limb rotations");
        for (const auto& [name, value] : limbs->members) {
            const std::string limbAt = at + "/limbs/" + name;
            // The rig's skeleton decides which names are valid, and its index is also the slot in
            // the pose. The check against kNoBone must come before the cast, which would turn a
            // negative index into a huge one.
            const int bone = skeleton().find(name);
            if (bone == kNoBone) return fail(value, limbAt, "unknown limb '" + name + "'");
            if (!readVec3(value, limbAt, pose[static_cast<std::size_t>(bone)])) return false;
        }
        return true;
    }

    // Named poses (from the rest pose) that keyframes start from, so a guard is written once.
    bool parsePoses(const JsonValue& root) {
        const JsonValue* poses = root.find("poses");
        if (!poses) return true;
        if (!poses->isObject()) return fail(*poses, "/poses", "expected an object of named poses");
        for (const auto& [name, value] : poses->members) {
            const std::string at = "/poses/" + name;
            // A new Pose for each entry, so nothing leaks from one named pose into the next. A
            // named pose cannot build on another, as only "limbs" and "root" are allowed in it.
            Pose pose;
            if (!expectObject(value, at, {"limbs", "root"}) || !applyPoseFields(value, at, pose))
                return false;
            namedPoses_.emplace_back(name, pose);
        }
        return true;
    }

    // "clips" is required, but an empty list gets past this step; parseStates then stops the
    // parse, since it needs a state and each state needs a known clip.
    bool parseClips(const JsonValue& root, AnimController& c) {
        return forEachItem(root, "", "clips", true, [&](const JsonValue& j, const std::string& at) {
            AnimClip clip;
            // The length is read ahead of the keyframes and events because both compare their
            // times with clip.length. Moving it later in the chain would test them against the
            // default length.
            if (!expectObject(j, at, {"name", "length", "loop", "keyframes", "events", "comment"}) ||
                !readString(j, at, "name", clip.name) ||
                !readNumber(j, at, "length", clip.length, true, 0.001f) ||
                !readBool(j, at, "loop", clip.loop) || !parseKeyframes(j, at, clip) ||
                !parseEvents(j, at, clip))
                return false;
            if (c.clipIndex(clip.name) >= 0)
                return fail(placeOf(j, "name"), at + "/name", "duplicate clip '" + clip.name + "'");
            c.clips.push_back(std::move(clip));
            return true;
        });
    }

    bool parseKeyframes(const JsonValue& j, const std::string& clipAt, AnimClip& clip) {
        // Holds the pose built up so far across the clip's keyframes. If the first key starts from
        // "ready" and the second lists only Spine, the second still has ready's arm angles, with
        // Spine replaced. Each stored keyframe is therefore a full pose.
        Pose carried;
        const bool ok =
            forEachItem(j, clipAt, "keyframes", true, [&](const JsonValue& k, const std::string& at) {
                Keyframe key;
                if (!expectObject(k, at, {"time", "pose", "limbs", "root"}) ||
                    !readNumber(k, at, "time", key.time, true, 0.0f))
                    return false;
                // A key exactly at the end is allowed: with length 2.0 a time of 2.0 passes and
                // 2.1 does not.
                if (key.time > clip.length)
                    return fail(placeOf(k, "time"), at + "/time", "is past the clip's length");
                // Equal times are refused too, so times 0, 0.5, 0.5 fail at the third key.
                // Keyframes are not sorted, unlike events, because each one builds on the key
                // written before it.
                if (!clip.keyframes.empty() && key.time <= clip.keyframes.back().time)
                    return fail(placeOf(k, "time"), at + "/time", "keyframe times must increase");
                if (const JsonValue* name = k.find("pose")) {
                    // A value that is not a string matches no entry, so it ends in the same
                    // not-found branch, where the message tells the two cases apart.
                    const auto found = std::find_if(
                        namedPoses_.begin(), namedPoses_.end(),
                        [name](const auto& p) { return name->isString() && p.first == name->string; });
                    if (found == namedPoses_.end())
                        return fail(*name, at + "/pose",
                                    name->isString()
                                        ? "unknown pose \"" + name->string + "\""
                                        : std::string("expected a pose name, got ") + name->typeName());
                    // Replaces the whole carried pose, including bones set by earlier keys. It has
                    // to come before applyPoseFields so that the key's own limbs and root override
                    // the named pose, whatever order the fields have in the file.
                    carried = found->second;
                }
                if (!applyPoseFields(k, at, carried)) return false;
                key.pose = carried;
                clip.keyframes.push_back(key);
                return true;
            });
        // forEachItem has already refused an absent list; this catches one that is present but
        // empty. Testing `ok` first keeps an earlier error from being overwritten.
        if (ok && clip.keyframes.empty())
            return fail(placeOf(j, "keyframes"), clipAt + "/keyframes", "needs at least one keyframe");
        return ok;
    }

    // Events are optional and may be written in any order. As with keyframes, a time equal to the
    // clip's length is accepted.
    bool parseEvents(const JsonValue& j, const std::string& clipAt, AnimClip& clip) {
        const bool ok =
            forEachItem(j, clipAt, "events", false, [&](const JsonValue& e, const std::string& at) {
                ClipEvent event;
                if (!expectObject(e, at, {"time", "name", "evenIfCut"}) ||
                    !readNumber(e, at, "time", event.time, true, 0.0f) ||
                    !readString(e, at, "name", event.name) || !readBool(e, at, "evenIfCut", event.evenIfCut))
                    return false;
                if (event.time > clip.length)
                    return fail(placeOf(e, "time"), at + "/time", "is past the clip's length");
                clip.events.push_back(std::move(event));
                return true;
            });
        // Puts events in time order while keeping the file's order for equal times: A at 0.5, B at
        // 0.25 and C at 0.5 become B, A, C.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
        return ok;
    }

    // Speed is optional and may be 0 but not negative. Several states may share one clip.
    bool parseStates(const JsonValue& root, AnimController& c) {
        const bool ok = forEachItem(root, "", "states", true, [&](const JsonValue& s, const std::string& at) {
            AnimState state;
            std::string clipName;
            if (!expectObject(s, at, {"name", "clip", "speed"}) || !readString(s, at, "name", state.name) ||
                !readString(s, at, "clip", clipName) || !readNumber(s, at, "speed", state.speed, false, 0.0f))
                return false;
            if (state.name == kAny)
                return fail(placeOf(s, "name"), at + "/name", "'any' is reserved for transitions");
            if (c.stateIndex(state.name) >= 0)
                return fail(placeOf(s, "name"), at + "/name", "duplicate state '" + state.name + "'");
            // Stores the clip's index in place of its name, so the order of c.clips must not
            // change after this point.
            state.clip = c.clipIndex(clipName);
            if (state.clip < 0)
                return fail(placeOf(s, "clip"), at + "/clip", "unknown clip '" + clipName + "'");
            c.states.push_back(std::move(state));
            return true;
        });
        if (ok && c.states.empty())
            return fail(placeOf(root, "states"), "/states", "needs at least one state");
        return ok;
    }

    // Accepts two forms: a bare string, for triggers only, or an object with "param" and "equals".
    // Both end as a parameter index and the value to wait for.
    bool parseCondition(const JsonValue& j, const std::string& at, const AnimController& c, Condition& out) {
        if (j.isString()) {
            const std::string& name = j.string;
            out.parameter = c.parameterIndex(name);
            if (out.parameter < 0) return fail(j, at, "unknown parameter '" + name + "'");
            // The index was checked just above, so this access is in range. A bare bool name is
            // refused with the object form spelled out, because the string cannot say which value
            // is wanted.
            if (c.parameters[out.parameter].type != ParamType::Trigger)
                return fail(
                    j, at, "'" + name + "' is a bool; write {\"param\": \"" + name + "\", \"equals\": true}");
            out.equals = true;
            return true;
        }
        std::string name;
        if (!expectObject(j, at, {"param", "equals"}) || !readString(j, at, "param", name) ||
            !readBool(j, at, "equals", out.equals))
            return false;
        out.parameter = c.parameterIndex(name);
        if (out.parameter < 0)
            return fail(placeOf(j, "param"), at + "/param", "unknown parameter '" + name + "'");
        // Waiting for a trigger not to be set is refused, so {"param": "Wave", "equals": false}
        // fails when Wave is a trigger and is accepted when it is a bool.
        if (c.parameters[out.parameter].type == ParamType::Trigger && !out.equals)
            return fail(placeOf(j, "equals"), at + "/equals",
                        "a trigger condition can only wait for the trigger");
        return true;
    }

    // The list may be absent, as for a controller with a single state. Since all states are known
    // by now, a transition can name any of them regardless of the order in the file.
    bool parseTransitions(const JsonValue& root, AnimController& c) {
        return forEachItem(root, "", "transitions", false, [&](const JsonValue& t, const std::string& at) {
            Transition tr;
            std::string from, to;
            if (!expectObject(
                    t, at,
                    {"from", "except", "to", "conditions", "exitTime", "crossfade", "weight", "comment"}) ||
                !readString(t, at, "from", from) || !readString(t, at, "to", to) ||
                !readNumber(t, at, "exitTime", tr.exitTime, false, 0.0f) ||
                !readNumber(t, at, "weight", tr.weight, false, 0.0f) ||
                !readNumber(t, at, "crossfade", tr.crossfade, false, 0.0f))
                return false;
            // The wildcard is stored as a marker in `from` and must be tested first, because
            // resolveState would report "any" as an unknown state.
            if (from == kAny)
                tr.from = Transition::kAnyState;
            else if (!resolveState(c, placeOf(t, "from"), at + "/from", from, tr.from))
                return false;
            if (!resolveState(c, placeOf(t, "to"), at + "/to", to, tr.to)) return false;
            // Exceptions only narrow the wildcard, so the check must wait until tr.from has been
            // resolved. Even an empty "except" list is refused on a transition from a named state.
            if (t.find("except") && tr.from != Transition::kAnyState)
                return fail(placeOf(t, "except"), at + "/except", "only an 'any' transition has exceptions");
            // Exceptions are read before conditions, and the && skips the conditions if an
            // exception fails, so error_ keeps the first problem found.
            const bool listsOk =
                forEachItem(t, at, "except", false,
                            [&](const JsonValue& name, const std::string& exAt) {
                                int state = -1;
                                if (!name.isString()) return fail(name, exAt, "expected a state name");
                                if (!resolveState(c, name, exAt, name.string, state)) return false;
                                tr.except.push_back(state);
                                return true;
                            }) &&
                forEachItem(t, at, "conditions", false, [&](const JsonValue& j, const std::string& condAt) {
                    Condition cond;
                    if (!parseCondition(j, condAt, c, cond)) return false;
                    tr.conditions.push_back(cond);
                    return true;
                });
            if (!listsOk) return false;
            // Without either it would fire every frame and the target state could never play.
            if (tr.conditions.empty() && !tr.hasExitTime())
                return fail(t, at, "needs conditions or an exitTime");
            c.transitions.push_back(std::move(tr));
            return true;
        });
    }

    // The entry is required and must name a parsed state; only its index is kept in the
    // controller.
    bool parseEntry(const JsonValue& root, AnimController& c) {
        std::string entry;
        return readString(root, "", "entry", entry) &&
               resolveState(c, placeOf(root, "entry"), "/entry", entry, c.entryState);
    }

    // Used only while parsing: keyframes copy the poses they name, so the finished controller does
    // not refer back to this list.
    std::vector<std::pair<std::string, Pose>> namedPoses_;
    std::string source_;
    std::string error_;
};

}  // namespace

// Gives either a controller or an error text, never both. Syntax errors come from the JSON parser,
// and errors of content come from Parser; the latter runs only on text that parsed.
ControllerLoadResult parseController(std::string_view text, std::string_view sourceName) {
    ControllerLoadResult result;
    JsonValue root;
    JsonError syntax;
    if (!parseJson(text, root, syntax)) {
        result.error = syntax.describe(sourceName);
        return result;
    }
    Parser parser(sourceName);
    result.controller = parser.parse(root);
    if (!result.controller) result.error = parser.error();
    return result;
}

ControllerLoadResult loadControllerFile(const std::string& path) {
    // Binary mode passes the bytes on unchanged, with no newline translation on platforms that do
    // it.
    std::ifstream in(path, std::ios::binary);
    if (!in) return ControllerLoadResult{nullptr, path + ": cannot open the file"};
    std::ostringstream text;
    // An empty file sets the stream's fail bit here, but text.str() is still the empty string, so
    // it goes to the parser like other text.
    text << in.rdbuf();
    return parseController(text.str(), path);
}

}  // namespace engine::anim
