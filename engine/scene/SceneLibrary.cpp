#include "scene/SceneLibrary.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "core/ContentName.h"
#include "core/Event.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "reflect/Registry.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Place {
    const std::string& file;
    int line;
    const std::string& objectPath;
};

std::string where(const std::string& file, int line, std::string_view objectPath, std::string_view field) {
    std::string s = file + ":" + std::to_string(line) + ": ";
    if (!objectPath.empty()) s += std::string(objectPath) + ": ";
    if (!field.empty()) s += std::string(field) + ": ";
    return s;
}

// path -> object node, first one wins (as a find by path would)
using PathMap = std::map<std::string, const JsonValue*, std::less<>>;

void collectPaths(const JsonValue& objects, const std::string& prefix, PathMap& out) {
    if (!objects.isArray()) return;
    for (const JsonValue& o : objects.items) {
        if (!o.isObject()) continue;
        const JsonValue* name = o.find("name");
        if (!name || !name->isString()) continue;
        std::string path = prefix.empty() ? name->string : prefix + "/" + name->string;
        out.emplace(path, &o);
        if (const JsonValue* ch = o.find("children")) collectPaths(*ch, path, out);
    }
}

bool objectHasComponent(const JsonValue& object, std::string_view typeName) {
    const JsonValue* comps = object.find("components");
    if (!comps || !comps->isArray()) return false;
    for (const JsonValue& c : comps->items) {
        const JsonValue* t = c.isObject() ? c.find("type") : nullptr;
        if (!t || !t->isString()) continue;
        const TypeInfo* info = Registry::get().find(t->string);
        if (info && info->isA(typeName)) return true;
    }
    return false;
}

// Resolves a reference path for a field: in checking mode it only tells whether the path is good.
using Resolver =
    std::function<bool(const std::string& path, const FieldInfo& f, Value& out, std::string& err)>;

// A number for a float field: one too large for a float would overflow when converted.
bool readFloat(const JsonValue& j, float& out, std::string& err) {
    if (!j.isNumber()) {
        err = std::string("expected a number, got ") + j.typeName();
        return false;
    }
    if (!(std::fabs(j.number) <= std::numeric_limits<float>::max())) {
        err = "number too large for a float";
        return false;
    }
    out = static_cast<float>(j.number);
    return true;
}

// Positions, rotations (degrees) and scales: a million is beyond any arena, and keeps every
// product of them (a scaled collider, a turned direction) finite.
constexpr double kLargestCoordinate = 1e6;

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
        if (!(std::fabs(j.items[k].number) <= kLargestCoordinate)) {
            err = "number out of range (at most 1000000 either way)";
            return false;
        }
        v[k] = static_cast<float>(j.items[k].number);
    }
    return true;
}

bool convertElement(const JsonValue& j, const FieldInfo& f, const Resolver& resolve, Value& out,
                    std::string& err) {
    switch (f.kind) {
        case FieldKind::Int:
            if (!j.isNumber() || !j.integral || j.number < std::numeric_limits<std::int32_t>::min() ||
                j.number > std::numeric_limits<std::int32_t>::max()) {
                err = std::string("expected an integer, got ") + j.typeName();
                return false;
            }
            out = Value::ofInt(static_cast<std::int32_t>(j.number));
            return true;
        case FieldKind::Float: {
            float f = 0.f;
            if (!readFloat(j, f, err)) return false;
            out = Value::ofFloat(f);
            return true;
        }
        case FieldKind::Bool:
            if (j.type != JsonValue::Type::Bool) {
                err = std::string("expected true or false, got ") + j.typeName();
                return false;
            }
            out = Value::ofBool(j.boolean);
            return true;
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
        case FieldKind::ComponentRef:
            if (j.type == JsonValue::Type::Null) {
                out = f.kind == FieldKind::ObjectRef ? Value::ofObject({}) : Value::ofComponent({});
                return true;
            }
            if (!j.isString()) {
                err = std::string("expected an object path or null, got ") + j.typeName();
                return false;
            }
            return resolve(j.string, f, out, err);
        case FieldKind::Event:
            err = "not an event";
            return false;
    }
    return false;
}

bool convert(const JsonValue& j, const FieldInfo& f, const Resolver& resolve, Value& out, std::string& err) {
    if (!f.array) return convertElement(j, f, resolve, out, err);
    if (!j.isArray()) {
        err = std::string("expected an array, got ") + j.typeName();
        return false;
    }
    out = Value{};
    out.kind = ValueKind::Array;
    for (std::size_t k = 0; k < j.items.size(); ++k) {
        Value item;
        if (!convertElement(j.items[k], f, resolve, item, err)) {
            err = "element " + std::to_string(k) + ": " + err;
            return false;
        }
        out.items.push_back(std::move(item));
    }
    return true;
}

// One event binding as written in a scene: { "target": path, "call": "Type.operation", "arg": 3 }.
struct BindingSpec {
    std::string target;
    const TypeInfo* type = nullptr;
    const OpInfo* op = nullptr;
    std::int32_t arg = 0;
};

bool readBinding(const JsonValue& b, const PathMap& paths, BindingSpec& out, std::string& err) {
    if (!b.isObject()) {
        err = "a binding is { \"target\": path, \"call\": \"Type.operation\", \"arg\": n }";
        return false;
    }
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
    if (!objectHasComponent(*it->second, typeName)) {
        err = "object '" + target->string + "' has no " + typeName;
        return false;
    }
    if (arg) {
        if (!arg->isNumber() || !arg->integral || arg->number < std::numeric_limits<std::int32_t>::min() ||
            arg->number > std::numeric_limits<std::int32_t>::max()) {
            err = "arg must be an integer";
            return false;
        }
        out.arg = static_cast<std::int32_t>(arg->number);
    }
    out.target = target->string;
    return true;
}

const char* kObjectKeys[] = {"name",     "tag",   "layer",      "active",   "position",
                             "rotation", "scale", "components", "children", "comment"};

}  // namespace

SceneLibrary::SceneLibrary(std::string contentDir) : contentDir_(std::move(contentDir)) {}

bool SceneLibrary::loadBuildList(std::string& error) {
    std::string path = contentDir_ + "/build.json";
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    JsonValue root;
    std::string err;
    if (!parseJson(ss.str(), root, err)) {
        error = path + ": " + err;
        return false;
    }
    const JsonValue* scenes = root.find("scenes");
    if (!scenes || !scenes->isArray()) {
        error = path + ":" + std::to_string(root.line) + ": expected { \"scenes\": [names] }";
        return false;
    }
    buildList_.clear();
    for (const JsonValue& s : scenes->items) {
        std::string bad;
        if (!s.isString()) {
            error = path + ":" + std::to_string(s.line) + ": scenes: expected a scene name";
            return false;
        }
        if (!checkContentName("scene", s.string, bad)) {
            error = path + ":" + std::to_string(s.line) + ": scenes: " + bad;
            return false;
        }
        buildList_.push_back(s.string);
    }
    return true;
}

std::string SceneLibrary::sceneName(int index) const {
    if (index < 0 || index >= static_cast<int>(buildList_.size())) return "";
    return buildList_[index];
}

int SceneLibrary::buildIndex(std::string_view name) const {
    for (std::size_t k = 0; k < buildList_.size(); ++k)
        if (buildList_[k] == name) return static_cast<int>(k);
    return -1;
}

bool SceneLibrary::readAsset(const std::string& path, Asset& out) {
    out.file = path;
    std::ifstream in(path);
    if (!in) {
        out.error = "cannot read " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string err;
    if (!parseJson(ss.str(), out.root, err)) {
        out.error = path + ": " + err;
        return false;
    }
    return true;
}

const SceneLibrary::Asset* SceneLibrary::asset(std::string_view name, bool isTemplate, std::string& error) {
    if (!checkContentName(isTemplate ? "template" : "scene", name, error)) return nullptr;
    auto& cache = isTemplate ? templates_ : scenes_;
    auto it = cache.find(name);
    if (it == cache.end()) {
        std::string path =
            contentDir_ + (isTemplate ? "/templates/" : "/scenes/") + std::string(name) + ".json";
        if (!fs::exists(path)) {
            error = std::string(isTemplate ? "no template '" : "no scene '") + std::string(name) + "'";
            return nullptr;
        }
        Asset a;
        readAsset(path, a);
        it = cache.emplace(std::string(name), std::move(a)).first;
    }
    Asset& a = it->second;
    if (a.error.empty() && !a.checked) {
        a.checked = true;  // first, so that a template naming itself does not recurse forever
        std::vector<std::string> errors;
        if (!check(a, isTemplate, errors)) a.error = errors.front();
    }
    if (!a.error.empty()) {
        error = a.error;
        return nullptr;
    }
    return &a;
}

bool SceneLibrary::hasTemplate(std::string_view name) {
    std::string err;
    return asset(name, true, err) != nullptr;
}

bool SceneLibrary::check(const Asset& a, bool isTemplate, std::vector<std::string>& errors) {
    std::size_t before = errors.size();
    const JsonValue& root = a.root;
    const JsonValue* objects = root.isObject() ? root.find("objects") : nullptr;
    if (!objects || !objects->isArray()) {
        errors.push_back(where(a.file, root.line, "", "") + "expected { \"objects\": [...] }");
        return false;
    }
    for (const auto& m : root.members)
        if (m.first != "objects" && m.first != "comment")
            errors.push_back(where(a.file, m.second.line, "", m.first) + "unknown key");
    if (isTemplate && objects->items.size() != 1)
        errors.push_back(where(a.file, objects->line, "", "objects") +
                         "a template holds exactly one root object");

    PathMap paths;
    collectPaths(*objects, "", paths);

    Resolver resolve = [&](const std::string& path, const FieldInfo& f, Value& out, std::string& err) {
        auto it = paths.find(path);
        if (it == paths.end()) {
            err = "dangling reference: no object '" + path + "'";
            return false;
        }
        if (f.kind == FieldKind::ComponentRef && !objectHasComponent(*it->second, f.refType)) {
            err = "object '" + path + "' has no " + f.refType;
            return false;
        }
        out = f.kind == FieldKind::ObjectRef ? Value::ofObject({}) : Value::ofComponent({});
        return true;
    };

    std::function<void(const JsonValue&, const std::string&)> walk = [&](const JsonValue& list,
                                                                         const std::string& prefix) {
        if (!list.isArray()) {
            errors.push_back(where(a.file, list.line, prefix, "children") + "expected an array of objects");
            return;
        }
        for (const JsonValue& o : list.items) {
            if (!o.isObject()) {
                errors.push_back(where(a.file, o.line, prefix, "") + "expected an object");
                continue;
            }
            const JsonValue* name = o.find("name");
            if (!name || !name->isString() || name->string.empty() ||
                name->string.find('/') != std::string::npos) {
                errors.push_back(where(a.file, o.line, prefix, "name") +
                                 "every object needs a name without '/'");
                continue;
            }
            std::string path = prefix.empty() ? name->string : prefix + "/" + name->string;
            for (const auto& m : o.members) {
                bool known = false;
                for (const char* k : kObjectKeys) known = known || m.first == k;
                if (!known) errors.push_back(where(a.file, m.second.line, path, m.first) + "unknown key");
            }
            if (const JsonValue* t = o.find("tag"); t && !t->isString())
                errors.push_back(where(a.file, t->line, path, "tag") + "expected a string");
            if (const JsonValue* l = o.find("layer");
                l && (!l->isNumber() || !l->integral || l->number < 0 || l->number > 31))
                errors.push_back(where(a.file, l->line, path, "layer") + "expected an integer 0 to 31");
            if (const JsonValue* ac = o.find("active"); ac && ac->type != JsonValue::Type::Bool)
                errors.push_back(where(a.file, ac->line, path, "active") + "expected true or false");
            for (const char* key : {"position", "rotation", "scale"}) {
                const JsonValue* v = o.find(key);
                Vec3 tmp;
                std::string err;
                if (v && !readVec3(*v, tmp, err)) errors.push_back(where(a.file, v->line, path, key) + err);
            }
            if (const JsonValue* comps = o.find("components")) {
                if (!comps->isArray()) {
                    errors.push_back(where(a.file, comps->line, path, "components") + "expected an array");
                } else {
                    for (const JsonValue& c : comps->items) {
                        const JsonValue* type = c.isObject() ? c.find("type") : nullptr;
                        if (!type || !type->isString()) {
                            errors.push_back(where(a.file, c.line, path, "components") +
                                             "a component needs a \"type\"");
                            continue;
                        }
                        const TypeInfo* info = Registry::get().find(type->string);
                        if (!info || !info->create) {
                            errors.push_back(where(a.file, type->line, path, "type") +
                                             "unknown component type '" + type->string + "'");
                            continue;
                        }
                        for (const auto& m : c.members) {
                            if (m.first == "type") continue;
                            std::string fieldName = info->name + "." + m.first;
                            if (m.first == "enabled") {
                                if (m.second.type != JsonValue::Type::Bool)
                                    errors.push_back(where(a.file, m.second.line, path, fieldName) +
                                                     "expected true or false");
                                continue;
                            }
                            const FieldInfo* f = info->findField(m.first);
                            if (!f) {
                                errors.push_back(where(a.file, m.second.line, path, fieldName) +
                                                 "unknown field");
                                continue;
                            }
                            std::string err;
                            if (f->kind == FieldKind::Event) {
                                if (!m.second.isArray()) {
                                    errors.push_back(where(a.file, m.second.line, path, fieldName) +
                                                     "expected an array of bindings");
                                    continue;
                                }
                                for (const JsonValue& b : m.second.items) {
                                    BindingSpec spec;
                                    if (!readBinding(b, paths, spec, err))
                                        errors.push_back(where(a.file, b.line, path, fieldName) + err);
                                }
                                continue;
                            }
                            Value v;
                            if (!convert(m.second, *f, resolve, v, err)) {
                                errors.push_back(where(a.file, m.second.line, path, fieldName) + err);
                                continue;
                            }
                            if (f->kind == FieldKind::Template) {
                                std::vector<std::string> names;
                                if (v.kind == ValueKind::String) names.push_back(v.s);
                                for (const Value& item : v.items) names.push_back(item.s);
                                for (const std::string& n : names) {
                                    std::string terr;
                                    if (!n.empty() && !asset(n, true, terr))
                                        errors.push_back(where(a.file, m.second.line, path, fieldName) +
                                                         terr);
                                }
                            }
                        }
                    }
                }
            }
            if (const JsonValue* ch = o.find("children")) walk(*ch, path);
        }
    };
    walk(*objects, "");
    return errors.size() == before;
}

bool SceneLibrary::prepare(std::string_view name, std::string& error) {
    return asset(name, false, error) != nullptr;
}

std::vector<GameObject*> SceneLibrary::build(World& world, const Asset& a) {
    struct PendingField {
        Component* component;
        const FieldInfo* field;
        const JsonValue* value;
    };
    PathMap paths;
    collectPaths(*a.root.find("objects"), "", paths);
    std::map<std::string, GameObject*, std::less<>> made;
    std::vector<PendingField> pending;
    std::vector<GameObject*> roots;

    std::function<void(const JsonValue&, GameObject*, const std::string&)> make =
        [&](const JsonValue& list, GameObject* parent, const std::string& prefix) {
            for (const JsonValue& o : list.items) {
                const std::string& name = o.find("name")->string;
                std::string path = prefix.empty() ? name : prefix + "/" + name;
                GameObject* obj = world.createObject(name, parent);
                if (!parent) roots.push_back(obj);
                made.emplace(path, obj);
                if (const JsonValue* t = o.find("tag")) obj->setTag(t->string);
                if (const JsonValue* l = o.find("layer")) obj->setLayer(static_cast<int>(l->number));
                if (const JsonValue* ac = o.find("active")) obj->setActive(ac->boolean);
                std::string err;
                if (const JsonValue* p = o.find("position")) readVec3(*p, obj->localPosition, err);
                if (const JsonValue* r = o.find("rotation")) {
                    Vec3 e;
                    readVec3(*r, e, err);
                    obj->localRotation = eulerDegrees(e);
                }
                if (const JsonValue* s = o.find("scale")) readVec3(*s, obj->localScale, err);
                if (const JsonValue* comps = o.find("components")) {
                    for (const JsonValue& c : comps->items) {
                        const TypeInfo* info = Registry::get().find(c.find("type")->string);
                        Component* comp = Registry::get().create(*info, *obj);
                        for (const auto& m : c.members) {
                            if (m.first == "type") continue;
                            if (m.first == "enabled") {
                                comp->setEnabled(m.second.boolean);
                                continue;
                            }
                            pending.push_back({comp, info->findField(m.first), &m.second});
                        }
                    }
                }
                if (const JsonValue* ch = o.find("children")) make(*ch, obj, path);
            }
        };
    make(*a.root.find("objects"), nullptr, "");

    Resolver resolve = [&](const std::string& path, const FieldInfo& f, Value& out, std::string&) {
        GameObject* target = made.at(path);
        if (f.kind == FieldKind::ObjectRef) {
            out = Value::ofObject(target->handle());
            return true;
        }
        for (const auto& c : target->components())
            if (c->type() && c->type()->isA(f.refType)) {
                out = Value::ofComponent(c->handle());
                return true;
            }
        out = Value::ofComponent({});
        return true;
    };
    // The file was checked before building, so these conversions cannot fail.
    for (const PendingField& p : pending) {
        std::string err;
        if (p.field->kind == FieldKind::Event) {
            Event* ev = p.field->event(*p.component);
            for (const JsonValue& b : p.value->items) {
                BindingSpec spec;
                if (!readBinding(b, paths, spec, err)) continue;
                ev->addBinding(
                    EventBinding{made.at(spec.target)->handle(), spec.type, spec.op, spec.arg, spec.target});
            }
            continue;
        }
        Value v;
        if (convert(*p.value, *p.field, resolve, v, err)) p.field->set(*p.component, v);
    }
    return roots;
}

bool SceneLibrary::instantiate(World& world, std::string_view name, std::string& error) {
    const Asset* a = asset(name, false, error);
    if (!a) return false;
    world.awakenAll(build(world, *a));
    return true;
}

GameObject* SceneLibrary::spawn(World& world, std::string_view templateName, Vec3 position, Quat rotation) {
    std::string error;
    const Asset* a = asset(templateName, true, error);
    if (!a) {
        logf(LogLevel::Error, "scene", "spawn %.*s: %s", static_cast<int>(templateName.size()),
             templateName.data(), error.c_str());
        return nullptr;
    }
    std::vector<GameObject*> roots = build(world, *a);
    GameObject* root = roots.front();
    // Objects are found by path from the first root of that name: a root named otherwise than its
    // template that takes the name of an object already there (a relay, a manager) would leave
    // every lookup of it ambiguous. (Copies of one template, named after it, are many on purpose.)
    for (const auto& o : world.objects())
        if (root->name() != templateName && o.get() != root && !o->parent() && !o->destroyRequested() &&
            o->name() == root->name()) {
            logf(LogLevel::Warning, "scene",
                 "spawn %.*s: its root '%s' takes the name of an object already in the scene; a lookup of "
                 "'%s' by path finds the first of them",
                 static_cast<int>(templateName.size()), templateName.data(), root->name().c_str(),
                 root->name().c_str());
            break;
        }
    root->localPosition = position;
    root->localRotation = rotation;
    world.awakenAll(roots);
    return root;
}

bool SceneLibrary::validateFile(const std::string& path, bool isTemplate, std::vector<std::string>& errors) {
    Asset a;
    if (!readAsset(path, a)) {
        errors.push_back(a.error);
        return false;
    }
    return check(a, isTemplate, errors);
}

bool SceneLibrary::validateAll(std::vector<std::string>& errors) {
    std::size_t before = errors.size();
    std::string err;
    if (!loadBuildList(err)) errors.push_back(err);
    for (const std::string& s : buildList_)
        if (!fs::exists(contentDir_ + "/scenes/" + s + ".json"))
            errors.push_back(contentDir_ + "/build.json: scene '" + s + "' has no file");
    for (const char* sub : {"scenes", "templates"}) {
        fs::path dir = fs::path(contentDir_) / sub;
        if (!fs::exists(dir)) continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".json") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) validateFile(f.string(), std::string(sub) == "templates", errors);
    }
    return errors.size() == before;
}

}  // namespace engine
