// A scene or template file as loading reads it, once: its objects, their components and every field
// value already checked against the component registry and converted, each reference and binding
// resolved to the object it names, with the line each came from. Building reads this and nothing
// else, so it never meets a value that was not checked.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Json.h"
#include "core/Math.h"
#include "core/TypeInfo.h"
#include "core/Value.h"

namespace engine {

struct SceneDefinition {
    // An object of `objects` and, for a component reference, which of its components (the first
    // of the referenced type). `object` -1 is an empty reference.
    struct Target {
        int object = -1;
        int component = -1;
    };
    struct BindingDef {
        int target = -1;  // in `objects`
        const TypeInfo* type = nullptr;
        const OpInfo* op = nullptr;
        std::int32_t arg = 0;
        std::string targetPath;  // as written
    };
    struct FieldDef {
        const FieldInfo* info = nullptr;
        int line = 0;
        Value value;                       // ready to set; its references are empty until built
        std::vector<Target> targets;       // reference fields: one per reference, in order
        std::vector<BindingDef> bindings;  // event fields
    };
    struct ComponentDef {
        const TypeInfo* type = nullptr;
        int line = 0;
        std::optional<bool> enabled;
        std::vector<FieldDef> fields;  // in file order
    };
    struct ObjectDef {
        std::string name;
        std::string path;
        int parent = -1;  // in `objects`; -1 for a root
        int line = 0;
        std::optional<std::string> tag;
        std::optional<int> layer;
        std::optional<bool> active;
        std::optional<Vec3> position;
        std::optional<Quat> rotation;
        std::optional<Vec3> scale;
        std::vector<ComponentDef> components;
    };

    std::string file;
    std::vector<ObjectDef> objects;  // in file order, every parent before its children

    // Whether a template of that name exists and is good; sets `error` when not. Without one, a
    // file that names a template is refused.
    using TemplateCheck = std::function<bool(const std::string& name, std::string& error)>;

    // Reads a parsed file. Appends every problem to `errors`, each naming the file, line, object
    // path and field; `out` is whole only when this returns true.
    static bool read(const std::string& file, const JsonValue& root, bool isTemplate,
                     const TemplateCheck& templateExists, SceneDefinition& out,
                     std::vector<std::string>& errors);
};

}  // namespace engine
