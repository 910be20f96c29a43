/*
 * Raises an event by turning each stored binding into a live call: handle to object, type name to
 * component, then the operation with its argument. Listeners added in code follow, and a second
 * function names field kinds as text.
 */
#include "core/Event.h"

#include "core/GameObject.h"

namespace engine {

void Event::invoke(Component* payload) const {
    // Index loops: a listener may add listeners (they run from the next raise on).
    std::size_t nb = bindings_.size();
    for (std::size_t k = 0; k < nb; ++k) {
        const EventBinding& b = bindings_[k];
        auto* target = static_cast<GameObject*>(HandleTable::resolve(b.target));
        if (!target || !b.op) continue;
        Component* c = nullptr;
        // Only the first matching component gets the call, unlike sendMessage, which goes on to
        // later ones.
        for (const auto& comp : target->components())
            if (comp->type() && comp->type()->isA(b.type->name)) {
                c = comp.get();
                break;
            }
        if (!c) continue;
        OpArg arg;
        // The bound integer fills both number fields: 3 arrives as 3 and as 3.0.
        arg.i = b.arg;
        arg.f = static_cast<float>(b.arg);
        arg.component = payload;
        b.op->call(*c, arg);
    }
    std::size_t nl = listeners_.size();
    for (std::size_t k = 0; k < nl; ++k) listeners_[k]();
}

const char* fieldKindName(FieldKind k) {
    switch (k) {
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::Bool:
            return "bool";
        case FieldKind::String:
            return "string";
        case FieldKind::Vec3:
            return "vector";
        case FieldKind::Enum:
            return "enumeration";
        case FieldKind::ObjectRef:
            return "object reference";
        case FieldKind::ComponentRef:
            return "component reference";
        case FieldKind::Template:
            return "template";
        case FieldKind::Event:
            return "event";
    }
    // Reached only by a value outside the cases above; with no default, compilers can warn about
    // an enumerator left out.
    return "?";
}

}  // namespace engine
