// A scene object: name, tag, layer, active flag, hierarchy, transform and components.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Math.h"

namespace engine {

class World;

class GameObject {
  public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Immediate, as a scene binding would do it: loaded/enabled or disabled callbacks run now.
    void setActive(bool on);

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* root();
    // Object path from its root: "Canvas/PausePanel/Resume".
    std::string path() const;
    GameObject* findChild(std::string_view name) const;

    // Transform: local values relative to the parent; world values computed on demand and
    // remembered until a local value on the way up to the root changes.
    Vec3 localPosition{0.f};
    Quat localRotation{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale{1.f};
    Vec3 position() const;
    void setPosition(Vec3 worldPosition);
    Quat rotation() const;
    void setRotation(Quat worldRotation);
    Mat4 localToWorld() const;
    // Changes whenever the world pose (position, rotation, scale) may have: while it reads the same,
    // so do they. Never 0.
    std::uint64_t poseStamp() const { return worldPose().stamp; }
    // While one lives, nothing may write a local pose: each pose is then checked once, however many
    // objects below it are read (a loop over many colliders under one body or one arena). Nests.
    class PoseFreeze {
      public:
        PoseFreeze();
        ~PoseFreeze();
        PoseFreeze(const PoseFreeze&) = delete;
        PoseFreeze& operator=(const PoseFreeze&) = delete;

      private:
        std::uint64_t outer_;
    };
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* getComponent() const {
        if constexpr (std::is_base_of_v<Component, T>) {
            // Components are only ever added, so the first of a type stays the first until one is
            // added; game code asks the same few every frame of a fighter with a dozen of them.
            const int slot = castSlotOf<T>();
            if (slot < TypeInfo::kCastSlots) {
                std::int8_t& first = firstOfType_[static_cast<std::size_t>(slot)];
                if (first == 0) first = firstIndexOf<T>();
                if (first > 0) return static_cast<T*>(components_[static_cast<std::size_t>(first - 1)].get());
                if (first < 0) return nullptr;
            }
        }
        for (const auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) return t;
        return nullptr;
    }
    Component* getComponent(const TypeInfo* type) const;
    template <class T>
    T* addComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        attach(std::move(c), typeInfoSlot<T>(), callbackMaskOf<T>());
        return raw;
    }
    // Adds a component made elsewhere (the registry's factory). If the object is already live,
    // its loaded/enabled callbacks run as for an activation.
    Component* attach(std::unique_ptr<Component> c, const TypeInfo* type, std::uint32_t callbacks);

    // Runs `operation` on every component of this object that has it, in component order.
    // With a receiver required and none found, the missing receiver is logged.
    void sendMessage(std::string_view operation, bool requireReceiver = true);

    World& world() const { return *world_; }
    Handle handle() const { return handle_; }
    bool keepAlive() const { return keepAlive_; }
    void setKeepAlive(bool k);
    bool destroyRequested() const { return destroyRequested_; }

  private:
    friend class World;
    friend class Component;
    void setParentInternal(GameObject* parent);
    // The world matrix and rotation, made again only when this object's local values or its
    // parent's world pose differ from the ones they were made from. Checked on every read: the
    // local values are plain fields that anything may write.
    struct WorldPose {
        Vec3 position{0.f};
        Quat rotation{1.f, 0.f, 0.f, 0.f};
        Vec3 scale{1.f};
        const GameObject* parent = nullptr;
        std::uint64_t parentStamp = 0;
        std::uint64_t stamp = 0;      // 0: not made yet; every making gets a new one
        std::uint64_t checkedIn = 0;  // the PoseFreeze it was last checked in (0: none)
        Mat4 matrix{1.f};
        Quat worldRotation{1.f, 0.f, 0.f, 0.f};
    };
    const WorldPose& worldPose() const;
    // getComponent's remembered answer per cast slot: the index + 1 of the first component of that
    // type, -1 for none, 0 not looked up since the last component was added.
    template <class T>
    std::int8_t firstIndexOf() const {
        const std::size_t count = std::min<std::size_t>(components_.size(), 127);
        for (std::size_t k = 0; k < count; ++k)
            if (componentAs<T>(components_[k].get())) return static_cast<std::int8_t>(k + 1);
        // Past what the slot can hold the answer is not remembered: the caller scans again.
        return components_.size() > 127 ? 0 : -1;
    }
    [[gnu::noinline]] const WorldPose& makePose(const WorldPose* up) const;
    void activateTree();    // became active in hierarchy
    void deactivateTree();  // became inactive in hierarchy

    World* world_;
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool born_ = false;  // callbacks run only once the object has been added to the world
    bool keepAlive_ = false;
    bool destroyRequested_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Handle handle_;
    mutable WorldPose pose_;
    mutable std::array<std::int8_t, TypeInfo::kCastSlots> firstOfType_{};
};

}  // namespace engine
