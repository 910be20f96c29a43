// The world: every live scene object, the frame loop, time, deferred destruction and scene loads.
//
//   [Objects]   createObject / destroy (deferred) / find by name, tag, component type
//   [Frame]     frame(): start callbacks -> fixed steps -> update -> scheduled -> animate -> late
//               -> draw -> end of frame (destroys, then at most one scene load)
//   [Time]      scaled and unscaled frame time, global time scale
//   [Scenes]    load requests by name or build index
#pragma once

#include <array>
#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/SceneSource.h"
#include "core/System.h"
#include "core/Task.h"
#include "store/IntStore.h"

namespace engine {

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that static game helpers (the ad relay, published lookups) act on.
    static World* current();
    void makeCurrent();

    // [Objects]
    // Creates an object without running callbacks; call awaken() on the root(s) when all fields
    // are set (scene loading, spawning) or use spawnEmpty() for one-off code objects.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    void awaken(GameObject* root);
    // All trees join the world first, then each active root is activated in order, so that a
    // loaded callback can already find objects later in the scene.
    void awakenAll(const std::vector<GameObject*>& roots);
    GameObject* spawnEmpty(std::string name, Vec3 position = Vec3(0.f));
    GameObject* spawn(std::string_view templateName, Vec3 position, Quat rotation);
    void destroy(GameObject* object);  // at the end of the frame
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    GameObject* findByName(std::string_view name) const;  // first active object in load order
    GameObject* findByTag(std::string_view tag) const;
    GameObject* findByPath(std::string_view path) const;  // inactive objects included
    Component* findComponent(const TypeInfo* type, bool activeOnly = true) const;
    template <class T>
    T* findComponent() const {
        for (const auto& o : objects_) {
            if (!o->activeInHierarchy()) continue;
            for (const auto& c : o->components())
                if (auto* t = componentAs<T>(c.get()); t && t->enabled()) return t;
        }
        return nullptr;
    }

    // [Frame]
    void frame(float unscaledDt);
    void addSystem(System* system);
    void removeSystem(System* system);
    void notifyTeleported(GameObject& object) {
        for (System* s : systems_) s->objectTeleported(object);
    }
    template <class S>
    S* system() const {
        // Asked for many times a frame (every ray cast, every body's velocity): the answer per
        // class is remembered until a system is added or removed.
        const int slot = systemSlotOf<S>();
        if (slot < kSystemSlots) {
            const std::uint64_t bit = std::uint64_t{1} << slot;
            if ((systemKnown_ & bit) == 0) {
                systemOf_[static_cast<std::size_t>(slot)] = findSystem<S>();
                systemKnown_ |= bit;
            }
            return static_cast<S*>(systemOf_[static_cast<std::size_t>(slot)]);
        }
        return findSystem<S>();
    }
    std::uint64_t frameCount() const { return frameCount_; }

    // [Time]
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return kFixedStep; }
    double time() const { return time_; }  // scaled seconds since the world began
    // A pause of the picture the front end's clock applies (FixedRateClock::hold): a freeze on an
    // impact, say. It changes no world frame; a headless run never takes it. The longer request
    // of each part wins until it is taken.
    struct PresentationHold {
        int frames = 0;
        double slowSeconds = 0.0;
        double slowSpeed = 1.0;
    };
    void holdPresentation(int frames, double slowSeconds = 0.0, double slowSpeed = 1.0);
    PresentationHold takePresentationHold();

    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0.f ? 0.f : s; }
    bool inFixedStep() const { return inFixedStep_; }

    // [Scenes]
    void setSceneSource(SceneSource* source) { scenes_ = source; }
    SceneSource* sceneSource() const { return scenes_; }
    void requestLoad(std::string_view sceneName);
    void requestLoad(int buildIndex);
    // True from a requested load until it takes effect at the end of the frame: what a component
    // still does in that frame happens in a scene that is already on its way out.
    bool loadPending() const { return loadRequested_; }
    // Loads at once (the console's `load`): kept-alive objects survive. False with error set.
    // Refused (and logged) inside a frame or a load, where it would free the running component:
    // use requestLoad there.
    bool loadNow(std::string_view sceneName, std::string& error);
    const std::string& activeSceneName() const { return activeScene_; }
    // False from a scene load until the first frame of the new scene ran its start callbacks: a
    // scene in that state shows its objects as stored, before any first-frame set-up (objects a
    // scene switches on in its first frame are still off), so a front end does not draw it.
    bool sceneStarted() const { return !sceneFresh_; }
    // How many scenes were loaded so far.
    std::uint64_t sceneLoads() const { return sceneLoads_; }

    // [Services]
    IntStore& store() const { return *store_; }
    void setStore(IntStore* store);

    // Internal to core: sequences and scheduled operations.
    void addRoutine(Component& owner, Task task);
    void addScheduled(Component& owner, const OpInfo* op, double seconds);
    void queueStart(Component& c);
    void registerComponent(Component& c);
    void unregisterComponent(Component& c);
    std::size_t routineCount() const { return routines_.size(); }
    // An object was added, removed or given another tag: findByTag's index is rebuilt when next asked.
    void tagsChanged() { taggedDirty_ = true; }

  private:
    static constexpr float kFixedStep = 0.02f;
    static constexpr int kMaxFixedStepsPerFrame = 8;

    struct Routine {
        std::coroutine_handle<Task::promise_type> coroutine;  // null for a scheduled operation
        const OpInfo* op = nullptr;
        Handle object;
        Handle component;
        double dueAt = 0.0;
    };

    void runStarts();
    void runFixedSteps();
    void runUpdates();
    void runRoutines();
    void runLateUpdates();
    void endOfFrame();
    void destroyNow(GameObject* object);
    void unloadScene();
    void compactLists();
    bool resolveLoad(std::string& name);

    std::vector<std::unique_ptr<GameObject>> objects_;  // load order
    // The objects that have a tag, in load order: game code asks for objects by tag several
    // times a frame.
    mutable std::vector<GameObject*> tagged_;
    mutable bool taggedDirty_ = true;
    std::vector<Component*> updates_, lateUpdates_, fixedUpdates_;
    bool listsDirty_ = false;
    bool routinesDirty_ = false;  // emptied entries wait for the next pass to be erased
    std::vector<Handle> startQueue_, startBatch_;
    std::vector<Routine> routines_;
    std::vector<Handle> pendingDestroy_;
    std::vector<System*> systems_;
    static constexpr int kSystemSlots = 64;
    static int& systemSlotCount() {
        static int count = 0;
        return count;
    }
    template <class S>
    static int systemSlotOf() {
        static const int slot = systemSlotCount()++;
        return slot;
    }
    template <class S>
    S* findSystem() const {
        // The exact type first: systems are asked for by their own class.
        for (System* s : systems_)
            if (typeid(*s) == typeid(S)) return static_cast<S*>(s);
        for (System* s : systems_)
            if (auto* t = dynamic_cast<S*>(s)) return t;
        return nullptr;
    }
    mutable std::array<System*, kSystemSlots> systemOf_{};
    mutable std::uint64_t systemKnown_ = 0;  // one bit per slot of systemOf_ that holds an answer
    SceneSource* scenes_ = nullptr;
    IntStore* store_ = nullptr;
    std::unique_ptr<IntStore> ownStore_;

    std::string activeScene_;
    std::string pendingLoad_;
    int pendingLoadIndex_ = 0;
    bool loadByIndex_ = false;
    bool loadRequested_ = false;
    bool busy_ = false;  // inside frame() or a load: no load at once

    float deltaTime_ = 0.f;
    float unscaledDeltaTime_ = 0.f;
    float timeScale_ = 1.f;
    PresentationHold hold_;
    double time_ = 0.0;
    double fixedAccumulator_ = 0.0;
    bool inFixedStep_ = false;
    bool sceneFresh_ = false;
    std::uint64_t sceneLoads_ = 0;
    std::uint64_t frameCount_ = 0;
};

}  // namespace engine
