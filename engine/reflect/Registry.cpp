/*
 * Looks types and statics up by a linear search on their names, and links fields to the types and
 * enums they mention as those get registered.
 */
#include "reflect/Registry.h"

namespace engine {

Registry& Registry::get() {
    static Registry r;
    return r;
}

void Registry::addStatic(std::string qualifiedName, std::function<Value()> get) {
    for (StaticInfo& s : statics_)
        if (s.name == qualifiedName) {
            s.get = std::move(get);
            return;
        }
    statics_.push_back(StaticInfo{std::move(qualifiedName), std::move(get)});
}

const TypeInfo* Registry::find(std::string_view name) const {
    for (const auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

const StaticInfo* Registry::findStatic(std::string_view name) const {
    for (const StaticInfo& s : statics_)
        if (s.name == name) return &s;
    return nullptr;
}

std::vector<const TypeInfo*> Registry::types() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

// An abstract type has no create function, so only concrete types may be passed here.
Component* Registry::create(const TypeInfo& type, GameObject& object) const {
    return object.attach(type.create(), &type, type.callbacks);
}

// Runs after each add and addEnum, so a field may mention a type registered later; slots still
// null wait for the next pass.
void Registry::resolveRefTypes() {
    for (auto& t : types_)
        for (FieldInfo& f : t->fields) {
            if (f.refSlot && *f.refSlot) f.refType = (*f.refSlot)->name;
            if (f.enumSlot && *f.enumSlot) f.enumInfo = *f.enumSlot;
        }
}

}  // namespace engine
