// The base of every behaviour. A component belongs to one scene object; the world calls its
// callbacks in the frame order of World::frame().
#pragma once

#include <string_view>
#include <type_traits>

#include "core/Handle.h"
#include "core/Task.h"
#include "core/TypeInfo.h"

namespace engine {

class GameObject;
class World;

class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Callbacks. Override them public: the per-frame lists are decided from the overrides.
    virtual void onLoaded() {}  // once, the first time the object is active in the hierarchy
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}  // first frame, at the start of the frame after activation
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Component& /*otherCollider*/) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool loaded() const { return loaded_; }
    bool started() const { return started_; }

    GameObject& gameObject() const { return *object_; }
    World& world() const;
    Handle handle() const { return handle_; }
    const TypeInfo* type() const { return type_; }
    std::string_view typeName() const;

    // Runs the sequence's first step now; later steps resume after their waits (scaled time).
    void startSequence(Task task);
    // Runs the named operation of this component once, after `seconds` of scaled time.
    void invoke(std::string_view operation, double seconds);

  private:
    friend class GameObject;
    friend class World;
    // Enable and disable come in pairs: a component that switched itself off while it loaded
    // was never enabled, so it is not disabled either.
    void enableNow();
    void disableNow();

    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    Handle handle_;
    std::uint32_t callbacks_ = 0;
    bool enabled_ = true;
    bool loaded_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableRan_ = false;  // got onEnable and not onDisable since
};

// Which per-frame callbacks T overrides: only those components sit in the per-frame lists.
template <class T>
constexpr std::uint32_t callbackMaskOf() {
    std::uint32_t m = 0;
    if (!std::is_same_v<decltype(&T::update), decltype(&Component::update)>) m |= kHasUpdate;
    if (!std::is_same_v<decltype(&T::lateUpdate), decltype(&Component::lateUpdate)>) m |= kHasLateUpdate;
    if (!std::is_same_v<decltype(&T::fixedUpdate), decltype(&Component::fixedUpdate)>) m |= kHasFixedUpdate;
    return m;
}

// The registered description of T, filled in by the type registry (null for unregistered types).
template <class T>
const TypeInfo*& typeInfoSlot() {
    static const TypeInfo* info = nullptr;
    return info;
}

// What dynamic_cast<T*> answers for components of one registered type, remembered in the type's
// own table under a number each asked-for T gets once: per-frame lookups (a collider's rigid body,
// the UI's elements) would otherwise walk the run-time type information, with its string compares,
// every time. A component's type is fixed for its life.
inline int& castSlotCount() {
    static int count = 0;
    return count;
}

template <class T>
int castSlotOf() {
    static const int slot = castSlotCount()++;
    return slot;
}

template <class T>
T* componentAs(Component* c) {
    if (c == nullptr) return nullptr;
    if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(c);
    } else {
        const TypeInfo* type = c->type();
        const int slot = castSlotOf<T>();
        if (type == nullptr || slot >= TypeInfo::kCastSlots) return dynamic_cast<T*>(c);
        std::int8_t& is = type->casts[slot];
        if (is == 0) is = dynamic_cast<T*>(c) != nullptr ? 1 : -1;
        return is > 0 ? static_cast<T*>(c) : nullptr;
    }
}

template <class T>
const T* componentAs(const Component* c) {
    return componentAs<T>(const_cast<Component*>(c));
}

}  // namespace engine
