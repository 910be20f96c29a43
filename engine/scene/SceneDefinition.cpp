/*
 * Turns the parsed JSON of a scene or template into a SceneDefinition, checking it against the
 * registered component types before anything is built. Reader first maps object paths to their
 * JSON nodes, then walks the objects depth first and appends their definitions, components and
 * fields. convert and readBinding check single values with the help of the path map. Problems are
 * collected with file and line instead of ending the walk at the first one. References wait in
 * pending_ as JSON nodes and become object indices only after a walk without errors, because they
 * may name objects further down the file.
 */
#include "scene/SceneDefinition.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <unordered_map>

#include "reflect/Registry.h"

namespace engine {
namespace {

// Builds the front of an error message and leaves out the parts that are empty. With all parts
// given it reads like "file:12: House/Door: position: ", and the caller appends what is wrong.
std::string where(const std::string& file, int line, std::string_view objectPath, std::string_view field) {
    std::string s = file + ":" + std::to_string(line) + ": ";
    if (!objectPath.empty()) s += std::string(objectPath) + ": ";
    if (!field.empty()) s += std::string(field) + ": ";
    return s;
}

// path -> object node, first one wins (as a find by path would)
using PathMap = std::map<std::string, const JsonValue*, std::less<>>;

// Skips malformed objects without a word, since Reader::objectList reports them during the walk.
// An object named Door inside House is entered as "House/Door". The map holds pointers into the
// JSON tree, so the tree has to stay in place for as long as the map is used.
void collectPaths(const JsonValue& objects, const std::string& prefix, PathMap& out) {
    if (!objects.isArray()) return;
    for (const JsonValue& o : objects.items) {
        if (!o.isObject()) continue;
        const JsonValue* name = o.find("name");
        if (!name || !name->isString()) continue;
        std::string path = prefix.empty() ? name->string : prefix + "/" + name->string;
        // emplace leaves an existing entry alone, which is what makes the first of two equal paths
        // win.
        out.emplace(path, &o);
        if (const JsonValue* ch = o.find("children")) collectPaths(*ch, path, out);
    }
}

// Looks at the JSON instead of the definition, because the object asked about may come later in
// the file and not have been read yet. Entries without a usable type are passed over here;
// Reader::component reports them.
bool objectHasComponent(const JsonValue& object, std::string_view typeName) {
    const JsonValue* comps = object.find("components");
    if (!comps || !comps->isArray()) return false;
    for (const JsonValue& c : comps->items) {
        const JsonValue* t = c.isObject() ? c.find("type") : nullptr;
        if (!t || !t->isString()) continue;
        const TypeInfo* info = Registry::get().find(t->string);
        // Uses the same isA test as resolveTargets, so a component reference accepted here finds
        // its component there.
        if (info && info->isA(typeName)) return true;
    }
    return false;
}

// Positions, rotations (degrees) and scales: a million is beyond any scene, and keeps every
// product of them (a scaled collider, a turned direction) finite.
constexpr double kLargestCoordinate = 1e6;

// On failure v may already hold some of the numbers, so callers must discard it.
bool readVec3(const JsonValue& j, Vec3& v, std::string& err) {
    if (!j.isArray() || j.items.size() != 3) {
        err = std::string("expected [x, y, z], got ") + j.typeName();
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        if (!j.items[k].isNumber()) {
            err = "expected three numbers";
            return false;
        }
        // Written as a negated comparison so that NaN, for which every comparison is false, is
        // refused too. Exactly 1000000 still passes.
        if (!(std::fabs(j.items[k].number) <= kLargestCoordinate)) {
            err = "number out of range (at most 1000000 either way)";
            return false;
        }
        v[k] = static_cast<float>(j.items[k].number);
    }
    return true;
}

// The range is checked while the number is still a double, because converting a value outside the
// range of int32 is undefined. So 2147483647 is accepted and 2147483648 refused, and out is left
// alone on failure.
bool readInt(const JsonValue& j, std::int32_t& out) {
    double whole = 0;
    if (!readJsonWhole(j, whole) || whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(whole);
    return true;
}

// Converts one element of a field. A reference appends the object node it names (null for an
// empty one) to `targets`; its handle is filled in when the scene is built.
bool convertElement(const JsonValue& j, const FieldInfo& f, const PathMap& paths, Value& out,
                    std::vector<const JsonValue*>& targets, std::string& err) {
    switch (f.kind) {
        case FieldKind::Int: {
            std::int32_t x = 0;
            if (!readInt(j, x)) {
                err = std::string("expected an integer, got ") + j.typeName();
                return false;
            }
            out = Value::ofInt(x);
            return true;
        }
        case FieldKind::Float: {
            float x = 0.f;
            if (!readJsonFloat(j, x, err)) return false;
            out = Value::ofFloat(x);
            return true;
        }
        case FieldKind::Bool:
            if (j.type != JsonValue::Type::Bool) {
                err = std::string("expected true or false, got ") + j.typeName();
                return false;
            }
            out = Value::ofBool(j.boolean);
            return true;
        // A template name is converted like any other string; whether the template exists is
        // checked later, in Reader::field.
        case FieldKind::String:
        case FieldKind::Template:
            if (!j.isString()) {
                err = std::string("expected a string, got ") + j.typeName();
                return false;
            }
            out = Value::ofString(j.string);
            return true;
        case FieldKind::Vec3: {
            Vec3 v;
            if (!readVec3(j, v, err)) return false;
            out = Value::ofVec3(v);
            return true;
        }
        case FieldKind::Enum: {
            std::int32_t x = 0;
            // An enum field without enumInfo cannot match any name and ends in the plain error
            // below, without a list of choices.
            if (j.isString() && f.enumInfo && f.enumInfo->valueOf(j.string, x)) {
                out = Value::ofEnum(x, f.enumInfo);
                return true;
            }
            // By name only, as the console takes them: a number says nothing to the reader.
            err = "unknown enumeration value";
            if (f.enumInfo) {
                err += " (one of";
                for (const auto& n : f.enumInfo->names) err += " " + n;
                err += ")";
            }
            return false;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            // The value gets an empty handle for now. What it refers to goes into targets,
            // separately from the value.
            out = f.kind == FieldKind::ObjectRef ? Value::ofObject({}) : Value::ofComponent({});
            if (j.type == JsonValue::Type::Null) {
                // An empty reference still takes a place, so that targets stays in step with the
                // elements: ["A", null, "B"] gives three entries, the middle one null.
                targets.push_back(nullptr);
                return true;
            }
            if (!j.isString()) {
                err = std::string("expected an object path or null, got ") + j.typeName();
                return false;
            }
            auto it = paths.find(j.string);
            if (it == paths.end()) {
                err = "dangling reference: no object '" + j.string + "'";
                return false;
            }
            // A component reference is written as the path of an object only. The component type
            // comes from the field, so the object must be seen to have such a component.
            if (f.kind == FieldKind::ComponentRef && !objectHasComponent(*it->second, f.refType)) {
                err = "object '" + j.string + "' has no " + f.refType;
                return false;
            }
            targets.push_back(it->second);
            return true;
        }
        // Reader::field deals with event fields itself before it would call convert.
        case FieldKind::Event:
            err = "not an event";
            return false;
    }
    // Each case above returns, so this is reached only for a kind that no case names.
    return false;
}

// Converts a whole field: a single element directly, or an array element by element into a Value
// of kind Array. After a failure targets may hold entries of the elements before the bad one, so
// the caller has to drop it along with out.
bool convert(const JsonValue& j, const FieldInfo& f, const PathMap& paths, Value& out,
             std::vector<const JsonValue*>& targets, std::string& err) {
    if (!f.array) return convertElement(j, f, paths, out, targets, err);
    if (!j.isArray()) {
        err = std::string("expected an array, got ") + j.typeName();
        return false;
    }
    out = Value{};
    out.kind = ValueKind::Array;
    out.items.reserve(j.items.size());
    for (std::size_t k = 0; k < j.items.size(); ++k) {
        Value item;
        if (!convertElement(j.items[k], f, paths, item, targets, err)) {
            // Elements are counted from zero, so "element 2" in a message is the third one.
            err = "element " + std::to_string(k) + ": " + err;
            return false;
        }
        out.items.push_back(std::move(item));
    }
    return true;
}

// One event binding as written in a scene: { "target": path, "call": "Type.operation", "arg": 3 }.
bool readBinding(const JsonValue& b, const PathMap& paths, SceneDefinition::BindingDef& out,
                 const JsonValue*& targetNode, std::string& err) {
    // Checks run from the shape of the binding to its meaning, and the first failure ends them, so
    // one binding yields at most one message. The caller must not use out after a failure, as its
    // type and op may be set already.
    if (!b.isObject()) {
        err = "a binding is { \"target\": path, \"call\": \"Type.operation\", \"arg\": n }";
        return false;
    }
    // A misspelt key is refused instead of ignored; otherwise a wrong "arg", for instance, would
    // go unnoticed because that key is optional.
    for (const auto& m : b.members)
        if (m.first != "target" && m.first != "call" && m.first != "arg") {
            err = "unknown binding key '" + m.first + "'";
            return false;
        }
    const JsonValue* target = b.find("target");
    const JsonValue* call = b.find("call");
    const JsonValue* arg = b.find("arg");
    if (!target || !target->isString() || !call || !call->isString()) {
        err = "a binding needs a \"target\" path and a \"call\" \"Type.operation\"";
        return false;
    }
    auto it = paths.find(target->string);
    if (it == paths.end()) {
        err = "dangling reference: no object '" + target->string + "'";
        return false;
    }
    // Splits at the first dot: "Door.open" gives the type Door and the operation open. Any later
    // dot stays part of the operation's name.
    std::size_t dot = call->string.find('.');
    if (dot == std::string::npos) {
        err = "call '" + call->string + "' is not Type.operation";
        return false;
    }
    std::string typeName = call->string.substr(0, dot);
    std::string opName = call->string.substr(dot + 1);
    out.type = Registry::get().find(typeName);
    if (!out.type) {
        err = "unknown component type '" + typeName + "'";
        return false;
    }
    out.op = out.type->findOp(opName);
    if (!out.op) {
        err = typeName + " has no operation '" + opName + "'";
        return false;
    }
    // Knowing the type and operation is not enough: the target object itself must have a component
    // that can receive the call.
    if (!objectHasComponent(*it->second, typeName)) {
        err = "object '" + target->string + "' has no " + typeName;
        return false;
    }
    // Without an "arg" key, out.arg keeps the value a new BindingDef starts with.
    if (arg && !readInt(*arg, out.arg)) {
        err = "arg must be an integer";
        return false;
    }
    out.targetPath = target->string;
    // Hands back the node, not an index, since the target may not have been read yet;
    // resolveTargets fills in the index.
    targetNode = it->second;
    return true;
}

// Keys an object may carry; Reader::object reports others as unknown, so a new key has to be added
// here as well as read there. "comment" is accepted but its value is never looked at.
const char* kObjectKeys[] = {"name",     "tag",   "layer",      "active",   "position",
                             "rotation", "scale", "components", "children", "comment"};

// Walks a parsed file once: checks every key and value and, for the good ones, fills the
// definition. References are found by path among the file's objects as written; once the walk is
// over and nothing was wrong, each is turned into the index of the object it names.
class Reader {
  public:
    Reader(const std::string& file, const SceneDefinition::TemplateCheck& templateExists,
           SceneDefinition& out, std::vector<std::string>& errors)
        : file_(file), templateExists_(templateExists), out_(out), errors_(errors) {}

    // Returns true only if this call added no errors. On failure out_ may hold part of the file,
    // with its references unresolved, and is not fit for building.
    bool read(const JsonValue& root, bool isTemplate) {
        // The list may already hold messages from other files, so success is judged by whether it
        // has grown and not by whether it is empty.
        std::size_t before = errors_.size();
        out_ = SceneDefinition{};
        out_.file = file_;
        const JsonValue* objects = root.isObject() ? root.find("objects") : nullptr;
        // Without an object list there is nothing to walk, so this is the one error that ends the
        // reading at once.
        if (!objects || !objects->isArray()) {
            error(root.line, "", "", "expected { \"objects\": [...] }");
            return false;
        }
        for (const auto& m : root.members)
            if (m.first != "objects" && m.first != "comment")
                error(m.second.line, "", m.first, "unknown key");
        // The walk goes on after this, so that mistakes inside the objects are reported in the
        // same run.
        if (isTemplate && objects->items.size() != 1)
            error(objects->line, "", "objects", "a template holds exactly one root object");
        // Has to come before the walk, because a field may name an object that is written further
        // down.
        collectPaths(*objects, "", paths_);
        objectList(*objects, -1, "");
        if (errors_.size() != before) return false;
        resolveTargets();
        return true;
    }

  private:
    // Where a reference of the definition (a field's target or a binding) waits for its object.
    struct Pending {
        // Places are kept as indices, not pointers, because the vectors they lead into keep
        // growing during the walk and may move their contents.
        int object, component, field, slot;  // slot -1: a binding of the field's event, else a target
        int binding;
        const JsonValue* node;  // null for an empty reference
    };

    void error(int line, std::string_view path, std::string_view field, const std::string& what) {
        errors_.push_back(where(file_, line, path, field) + what);
    }

    // Reads one level of the tree; parent is the index of the owning object, or -1 at the top. An
    // object refused here is skipped together with its children, which would have no parent index
    // or path.
    void objectList(const JsonValue& list, int parent, const std::string& prefix) {
        if (!list.isArray()) {
            error(list.line, prefix, "children", "expected an array of objects");
            return;
        }
        // Siblings by name, with the line of the first: a path reaches only the first of two.
        std::map<std::string_view, int> siblings;
        for (const JsonValue& o : list.items) {
            if (!o.isObject()) {
                error(o.line, prefix, "", "expected an object");
                continue;
            }
            const JsonValue* name = o.find("name");
            // The slash separates the parts of a path, so an object named "A/B" could not be told
            // from a B inside A.
            if (!name || !name->isString() || name->string.empty() ||
                name->string.find('/') != std::string::npos) {
                error(o.line, prefix, "name", "every object needs a name without '/'");
                continue;
            }
            // emplace does not replace an existing name; it returns the earlier entry, whose line
            // goes into the message.
            if (auto [first, added] = siblings.emplace(name->string, name->line); !added) {
                error(name->line, prefix.empty() ? name->string : prefix + "/" + name->string, "name",
                      "a second object named '" + name->string + "' beside the one on line " +
                          std::to_string(first->second));
                continue;
            }
            object(o, name->string, parent, prefix.empty() ? name->string : prefix + "/" + name->string);
        }
    }

    // Appends the object first and walks its children last, so a parent always has a smaller index
    // than its children. For A with children B and C, followed by D, the indices are A 0, B 1, C 2
    // and D 3.
    void object(const JsonValue& o, const std::string& name, int parent, const std::string& path) {
        const int index = static_cast<int>(out_.objects.size());
        // Remembers which definition this node became, which is what resolveTargets looks up.
        indexOf_.emplace(&o, index);
        {
            SceneDefinition::ObjectDef def;
            def.name = name;
            def.path = path;
            def.parent = parent;
            def.line = o.line;
            out_.objects.push_back(std::move(def));
        }
        // Fetches the entry anew at each use, since adding an object can move the vector's storage
        // and leave a held reference dangling.
        auto obj = [&]() -> SceneDefinition::ObjectDef& { return out_.objects[index]; };
        // Unknown keys are reported but do not stop the reading of the known ones.
        for (const auto& m : o.members) {
            bool known = false;
            for (const char* k : kObjectKeys) known = known || m.first == k;
            if (!known) error(m.second.line, path, m.first, "unknown key");
        }
        if (const JsonValue* t = o.find("tag")) {
            if (!t->isString())
                error(t->line, path, "tag", "expected a string");
            else
                obj().tag = t->string;
        }
        if (const JsonValue* l = o.find("layer")) {
            double layer = 0;
            // Both ends are allowed: 0 and 31 pass, while -1, 32 and 1.5 are refused. The tag and
            // active checks work alike, leaving the default in place when the value is bad.
            if (!readJsonWhole(*l, layer) || layer < 0 || layer > 31)
                error(l->line, path, "layer", "expected an integer 0 to 31");
            else
                obj().layer = static_cast<int>(layer);
        }
        if (const JsonValue* ac = o.find("active")) {
            if (ac->type != JsonValue::Type::Bool)
                error(ac->line, path, "active", "expected true or false");
            else
                obj().active = ac->boolean;
        }
        // Absent or refused: left as the new object has it.
        auto vec3 = [&](const char* key) -> std::optional<Vec3> {
            const JsonValue* v = o.find(key);
            if (!v) return std::nullopt;
            Vec3 x;
            std::string err;
            if (readVec3(*v, x, err)) return x;
            error(v->line, path, key, err);
            return std::nullopt;
        };
        obj().position = vec3("position");
        // The file gives angles in degrees; the definition holds what eulerDegrees makes of them.
        // With no rotation in the file the conversion is skipped and the field stays unset.
        if (std::optional<Vec3> euler = vec3("rotation")) obj().rotation = eulerDegrees(*euler);
        obj().scale = vec3("scale");
        if (const JsonValue* comps = o.find("components")) {
            if (!comps->isArray()) {
                error(comps->line, path, "components", "expected an array");
            } else {
                for (const JsonValue& c : comps->items) component(c, index, path);
            }
        }
        if (const JsonValue* ch = o.find("children")) objectList(*ch, index, path);
    }

    // Reads one component into the object at the given index. Without a usable type its fields
    // cannot be checked, so only the type is reported and the rest is left unread.
    void component(const JsonValue& c, int object, const std::string& path) {
        const JsonValue* type = c.isObject() ? c.find("type") : nullptr;
        if (!type || !type->isString()) {
            error(c.line, path, "components", "a component needs a \"type\"");
            return;
        }
        const TypeInfo* info = Registry::get().find(type->string);
        // A type can be registered and still have no create function; such a type cannot be put on
        // an object, so it is refused like an unknown one.
        if (!info || !info->create) {
            error(type->line, path, "type", "unknown component type '" + type->string + "'");
            return;
        }
        auto& components = out_.objects[object].components;
        const int index = static_cast<int>(components.size());
        // Appended before its fields are read, because field() reaches the component by its index.
        // Its position matches its place among the accepted components of the object.
        components.push_back(SceneDefinition::ComponentDef{info, c.line, std::nullopt, {}});
        for (const auto& m : c.members) {
            if (m.first == "type") continue;
            std::string fieldName = info->name + "." + m.first;
            // "enabled" is handled before the lookup of fields, so it is never treated as a field
            // of the type. It stays unset when the file does not mention it, which differs from an
            // explicit false.
            if (m.first == "enabled") {
                if (m.second.type != JsonValue::Type::Bool)
                    error(m.second.line, path, fieldName, "expected true or false");
                else
                    out_.objects[object].components[index].enabled = m.second.boolean;
                continue;
            }
            const FieldInfo* f = info->findField(m.first);
            if (!f) {
                error(m.second.line, path, fieldName, "unknown field");
                continue;
            }
            if (f->readOnly) {
                // Its setter refuses every value: building would drop it with no word to the author.
                error(m.second.line, path, fieldName, "read-only field");
                continue;
            }
            field(m.second, *f, object, index, path, fieldName);
        }
    }

    // Reads one value into a FieldDef and appends it to the component. References found on the way
    // are noted in pending_ under the index the field is about to get.
    void field(const JsonValue& j, const FieldInfo& f, int object, int component, const std::string& path,
               const std::string& fieldName) {
        SceneDefinition::FieldDef def;
        def.info = &f;
        def.line = j.line;
        // The position the field will have once it is pushed. No other field of the component may
        // be added before then, or the pending entries would point at the wrong one.
        const int index = static_cast<int>(out_.objects[object].components[component].fields.size());
        std::string err;
        if (f.kind == FieldKind::Event) {
            if (!j.isArray()) {
                error(j.line, path, fieldName, "expected an array of bindings");
                return;
            }
            for (const JsonValue& b : j.items) {
                SceneDefinition::BindingDef binding;
                const JsonValue* node = nullptr;
                if (!readBinding(b, paths_, binding, node, err)) {
                    error(b.line, path, fieldName, err);
                    // A bad binding is left out and the remaining ones are still checked, so one
                    // run reports them all.
                    continue;
                }
                // Recorded before the push, so that the current size of bindings is the index this
                // binding will have.
                pending_.push_back(
                    Pending{object, component, index, -1, static_cast<int>(def.bindings.size()), node});
                def.bindings.push_back(std::move(binding));
            }
            out_.objects[object].components[component].fields.push_back(std::move(def));
            return;
        }
        std::vector<const JsonValue*> nodes;
        // On failure the local nodes are dropped with the field, so nothing in pending_ refers to
        // a field that was never added.
        if (!convert(j, f, paths_, def.value, nodes, err)) {
            error(j.line, path, fieldName, err);
            return;
        }
        // The value is either one string or an array of them; in the first case items adds no
        // names, in the second the kind is not String, so one loop serves both.
        if (f.kind == FieldKind::Template) {
            std::vector<std::string> names;
            if (def.value.kind == ValueKind::String) names.push_back(def.value.s);
            for (const Value& item : def.value.items) names.push_back(item.s);
            for (const std::string& n : names) {
                std::string terr;
                // An empty name stands for no template and is allowed.
                if (n.empty()) continue;
                // With no check supplied, every named template counts as missing. Otherwise the
                // check itself provides the message in terr when it says no.
                if (!templateExists_)
                    terr = "no template '" + n + "'";
                else if (templateExists_(n, terr))
                    continue;
                error(j.line, path, fieldName, terr);
            }
        }
        for (std::size_t k = 0; k < nodes.size(); ++k)
            pending_.push_back(Pending{object, component, index, static_cast<int>(k), 0, nodes[k]});
        // One target per reference, matching the slots noted above. Fields that hold no references
        // end up with an empty list.
        def.targets.resize(nodes.size());
        out_.objects[object].components[component].fields.push_back(std::move(def));
    }

    // Every object a good file names was read into the definition, and so was each of its
    // components: a component reference takes the first of the referenced type, as a find would.
    void resolveTargets() {
        for (const Pending& p : pending_) {
            SceneDefinition::FieldDef& f = out_.objects[p.object].components[p.component].fields[p.field];
            // An empty reference has no node and so becomes index -1, the same value a failed
            // lookup would give.
            auto it = p.node ? indexOf_.find(p.node) : indexOf_.end();
            const int target = it == indexOf_.end() ? -1 : it->second;
            // A binding needs only the object's index; its type and operation were already set by
            // readBinding.
            if (p.slot < 0) {
                f.bindings[p.binding].target = target;
                continue;
            }
            SceneDefinition::Target& t = f.targets[p.slot];
            t.object = target;
            // Empty references and plain object references are done at this point. Only a
            // component reference also needs a position within the object.
            if (target < 0 || f.info->kind != FieldKind::ComponentRef) continue;
            const auto& comps = out_.objects[target].components;
            for (std::size_t k = 0; k < comps.size(); ++k)
                if (comps[k].type->isA(f.info->refType)) {
                    // If the object's components are of types X, Y and Y, a reference to Y gets
                    // index 1.
                    t.component = static_cast<int>(k);
                    break;
                }
        }
    }

    // The reader keeps references to its caller's arguments, so it must not outlive them.
    // SceneDefinition::read uses it as a temporary.
    const std::string& file_;
    const SceneDefinition::TemplateCheck& templateExists_;
    SceneDefinition& out_;
    std::vector<std::string>& errors_;
    PathMap paths_;
    // Keyed by the address of the JSON node, like the pointers in paths_, so the parsed tree must
    // not be changed or moved while the reader works.
    std::unordered_map<const JsonValue*, int> indexOf_;
    std::vector<Pending> pending_;
};

}  // namespace

// Uses a new Reader for each call, since paths_, indexOf_ and pending_ are never cleared and
// belong to one file.
bool SceneDefinition::read(const std::string& file, const JsonValue& root, bool isTemplate,
                           const TemplateCheck& templateExists, SceneDefinition& out,
                           std::vector<std::string>& errors) {
    return Reader(file, templateExists, out, errors).read(root, isTemplate);
}

}  // namespace engine
