// What the engine knows about a component type: its name, which callbacks it overrides, its fields
// and its operations. The reflect module builds these; core uses them to call operations by name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"

namespace engine {

class Component;
class Event;
struct TypeInfo;

struct EnumInfo {
    std::string name;
    std::vector<std::string> names;
    std::vector<std::int32_t> values;
    const std::string* nameOf(std::int32_t v) const {
        for (std::size_t k = 0; k < values.size(); ++k)
            if (values[k] == v) return &names[k];
        return nullptr;
    }
    bool valueOf(std::string_view n, std::int32_t& out) const {
        for (std::size_t k = 0; k < names.size(); ++k)
            if (names[k] == n) {
                out = values[k];
                return true;
            }
        return false;
    }
};

enum class FieldKind { Int, Float, Bool, String, Vec3, Enum, ObjectRef, ComponentRef, Template, Event };

const char* fieldKindName(FieldKind k);

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    bool array = false;
    bool isPublic = true;
    bool readOnly = false;                     // its setter refuses every value
    std::string refType;                       // ComponentRef: the referenced component type's name
    const TypeInfo* const* refSlot = nullptr;  // filled into refType once every type is registered
    const EnumInfo* enumInfo = nullptr;
    const EnumInfo* const* enumSlot = nullptr;  // filled into enumInfo once the enum is registered
    std::function<Value(const Component&)> get;
    // Returns false when the value does not fit (wrong kind, wrong referenced type).
    std::function<bool(Component&, const Value&)> set;
    std::function<Event*(Component&)> event;  // Event fields only
};

enum class ArgKind { None, Int, Float, Component };

struct OpArg {
    std::int32_t i = 0;
    float f = 0.f;
    Component* component = nullptr;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

// Callback bits: a component joins a per-frame list only if its type overrides that callback.
enum CallbackBits : std::uint32_t {
    kHasUpdate = 1u << 0,
    kHasLateUpdate = 1u << 1,
    kHasFixedUpdate = 1u << 2,
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;  // a registered base type (a box collider is a collider)
    std::uint32_t callbacks = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    // What componentAs<T> answers for this type, by T's cast slot: 0 not asked yet, 1 a T, -1 not.
    static constexpr int kCastSlots = 64;
    mutable std::int8_t casts[kCastSlots] = {};

    const OpInfo* findOp(std::string_view n) const {
        for (const TypeInfo* t = this; t; t = t->base)
            for (const OpInfo& o : t->ops)
                if (o.name == n) return &o;
        return nullptr;
    }
    const FieldInfo* findField(std::string_view n) const {
        for (const TypeInfo* t = this; t; t = t->base)
            for (const FieldInfo& f : t->fields)
                if (f.name == n) return &f;
        return nullptr;
    }
    bool isA(std::string_view typeName) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t->name == typeName) return true;
        return false;
    }
};

}  // namespace engine
