/*
 * Turns scene and template files into objects in two stages: a file is read into a checked
 * definition kept in a cache, and build() makes objects from that definition as often as asked.
 * Scenes and templates are looked up by name through asset(), which reads on first use and
 * remembers a failed read as well as a good one. Reading is handed a check that calls back into
 * asset(), so loading one file may load templates too. Instantiating and spawning set up every
 * object and field before waking any.
 */
#include "scene/SceneLibrary.h"

#include <filesystem>
#include <fstream>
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

bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

SceneLibrary::SceneLibrary(std::string contentDir) : contentDir_(std::move(contentDir)) {}

// The old list is dropped only once the file has parsed and holds a `scenes` array, so a missing
// or malformed file leaves it as it was. A name's position in the file is its index in sceneName()
// and buildIndex().
bool SceneLibrary::loadBuildList(std::string& error) {
    std::string path = contentDir_ + "/build.json";
    std::string text;
    if (!readText(path, text)) {
        error = "cannot read " + path;
        return false;
    }
    JsonValue root;
    std::string err;
    if (!parseJson(text, root, err)) {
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

// Takes the first match, so a name listed twice answers with its lower index; an unlisted name
// gives -1.
int SceneLibrary::buildIndex(std::string_view name) const {
    for (std::size_t k = 0; k < buildList_.size(); ++k)
        if (buildList_[k] == name) return static_cast<int>(k);
    return -1;
}

bool SceneLibrary::readDefinition(const std::string& path, bool isTemplate, SceneDefinition& out,
                                  std::vector<std::string>& errors) {
    std::string text;
    if (!readText(path, text)) {
        errors.push_back("cannot read " + path);
        return false;
    }
    JsonValue root;
    std::string err;
    if (!parseJson(text, root, err)) {
        errors.push_back(path + ": " + err);
        return false;
    }
    return SceneDefinition::read(
        path, root, isTemplate,
        [this](const std::string& name, std::string& terr) { return asset(name, true, terr) != nullptr; },
        out, errors);
}

const SceneLibrary::Asset* SceneLibrary::asset(std::string_view name, bool isTemplate, std::string& error) {
    if (!checkContentName(isTemplate ? "template" : "scene", name, error)) return nullptr;
    auto& cache = isTemplate ? templates_ : scenes_;
    auto it = cache.find(name);
    if (it == cache.end()) {
        std::string path =
            contentDir_ + (isTemplate ? "/templates/" : "/scenes/") + std::string(name) + ".json";
        // A missing file is not cached, so the next request looks on disk again. A file that was
        // found but failed to read stays cached with its error and is not read again.
        if (!fs::exists(path)) {
            error = std::string(isTemplate ? "no template '" : "no scene '") + std::string(name) + "'";
            return nullptr;
        }
        // In the cache before it is read, so that a template naming itself finds itself instead of
        // reading forever.
        it = cache.emplace(std::string(name), Asset{}).first;
        // Reading may add other templates to the same map while this reference is held; std::map
        // keeps references to its entries valid through insertions.
        Asset& a = it->second;
        std::vector<std::string> errors;
        if (!readDefinition(path, isTemplate, a.definition, errors)) {
            // A failed read must have added at least one message: a non-empty `error` is what
            // marks the entry as bad from now on.
            a.error = errors.front();
            a.definition = SceneDefinition{};
        }
    }
    const Asset& a = it->second;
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

bool SceneLibrary::prepare(std::string_view name, std::string& error) {
    return asset(name, false, error) != nullptr;
}

// Works in two passes: the first makes all objects and components, the second sets fields and
// bindings. `made` and `parts` run parallel to the definition's objects and components, so its
// indices serve directly: the component target {2, 1} is `parts[2][1]`. The definition is only
// read, which lets one cached template be built many times.
std::vector<GameObject*> SceneLibrary::build(World& world, const SceneDefinition& def) {
    std::vector<GameObject*> made(def.objects.size(), nullptr);
    std::vector<std::vector<Component*>> parts(def.objects.size());
    std::vector<GameObject*> roots;
    for (std::size_t k = 0; k < def.objects.size(); ++k) {
        const SceneDefinition::ObjectDef& o = def.objects[k];
        // Relies on parents coming before their children; otherwise `made[o.parent]` would still
        // be null and the child would become a root.
        GameObject* parent = o.parent >= 0 ? made[o.parent] : nullptr;
        GameObject* obj = world.createObject(o.name, parent);
        if (!parent) roots.push_back(obj);
        made[k] = obj;
        if (o.tag) obj->setTag(*o.tag);
        if (o.layer) obj->setLayer(*o.layer);
        if (o.active) obj->setActive(*o.active);
        if (o.position) obj->localPosition = *o.position;
        if (o.rotation) obj->localRotation = *o.rotation;
        if (o.scale) obj->localScale = *o.scale;
        parts[k].reserve(o.components.size());
        for (const SceneDefinition::ComponentDef& c : o.components) {
            Component* comp = Registry::get().create(*c.type, *obj);
            if (c.enabled) comp->setEnabled(*c.enabled);
            parts[k].push_back(comp);
        }
    }

    // Fields once every object is made, so that a reference reaches forward as well as back.
    auto handleOf = [&](const SceneDefinition::Target& t, FieldKind kind) {
        // An empty target gives an empty handle. An object reference ignores the component index;
        // a component reference without one is empty as well.
        if (t.object < 0) return Handle{};
        if (kind == FieldKind::ObjectRef) return made[t.object]->handle();
        return t.component >= 0 ? parts[t.object][t.component]->handle() : Handle{};
    };
    for (std::size_t k = 0; k < def.objects.size(); ++k) {
        const auto& components = def.objects[k].components;
        for (std::size_t c = 0; c < components.size(); ++c) {
            Component& comp = *parts[k][c];
            for (const SceneDefinition::FieldDef& f : components[c].fields) {
                if (f.info->kind == FieldKind::Event) {
                    Event* ev = f.info->event(comp);
                    for (const SceneDefinition::BindingDef& b : f.bindings)
                        if (b.target >= 0)
                            ev->addBinding(
                                EventBinding{made[b.target]->handle(), b.type, b.op, b.arg, b.targetPath});
                    continue;
                }
                bool set = false;
                if (f.targets.empty()) {
                    set = f.info->set(comp, f.value);
                } else {
                    // Handles belong to the objects of this one build, so they go into a copy and
                    // the shared definition stays fit for the next.
                    Value v = f.value;
                    if (v.kind == ValueKind::Array) {
                        // Items and targets pair by index, so three items need targets 0, 1 and 2.
                        for (std::size_t i = 0; i < v.items.size(); ++i)
                            v.items[i].ref = handleOf(f.targets[i], f.info->kind);
                    } else {
                        v.ref = handleOf(f.targets.front(), f.info->kind);
                    }
                    set = f.info->set(comp, v);
                }
                // A checked value fits its field; one that does not is a fault of the registry.
                if (!set)
                    logf(LogLevel::Error, "scene", "%s:%d: %s: %s.%s: the component refused the value",
                         def.file.c_str(), f.line, def.objects[k].path.c_str(),
                         components[c].type->name.c_str(), f.info->name.c_str());
            }
        }
    }
    return roots;
}

bool SceneLibrary::instantiate(World& world, std::string_view name, std::string& error) {
    const Asset* a = asset(name, false, error);
    if (!a) return false;
    world.awakenAll(build(world, a->definition));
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
    std::vector<GameObject*> roots = build(world, a->definition);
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
    // Replaces the placement the template gives its first root, and comes before awakenAll() so
    // that components wake with the final position and rotation. Other roots keep their own
    // placement.
    root->localPosition = position;
    root->localRotation = rotation;
    world.awakenAll(roots);
    return root;
}

// The definition is thrown away and the file's own result does not enter the cache, so each call
// reads it from disk again. Templates checked along the way still go through the cache.
bool SceneLibrary::validateFile(const std::string& path, bool isTemplate, std::vector<std::string>& errors) {
    SceneDefinition definition;
    return readDefinition(path, isTemplate, definition, errors);
}

bool SceneLibrary::validateAll(std::vector<std::string>& errors) {
    // The caller's list may already hold errors, so success means it did not grow: 3 before and 3
    // after is true, 3 and 4 is false.
    std::size_t before = errors.size();
    std::string err;
    if (!loadBuildList(err)) errors.push_back(err);
    // Only asks whether each listed scene has a file; the contents are checked in the folder pass
    // below, which also covers unlisted scenes.
    for (const std::string& s : buildList_)
        if (!fs::exists(contentDir_ + "/scenes/" + s + ".json"))
            errors.push_back(contentDir_ + "/build.json: scene '" + s + "' has no file");
    for (const char* sub : {"scenes", "templates"}) {
        fs::path dir = fs::path(contentDir_) / sub;
        if (!fs::exists(dir)) continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".json") files.push_back(e.path());
        // directory_iterator promises no order; sorting makes the errors come out in the same
        // order on each run.
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) validateFile(f.string(), std::string(sub) == "templates", errors);
    }
    return errors.size() == before;
}

}  // namespace engine
