/*
 * Runs the game world: it owns the scene's objects, advances them one frame at a time and replaces
 * them when a scene is loaded. A frame passes in a fixed order through starts, fixed steps,
 * updates, routines, animation, late updates and drawing. Destruction and requested loads wait
 * until its end, so pointers taken during a frame stay usable. Queues that outlive a callback hold
 * handles, which resolve to null once their target is gone. The per-frame component lists hold raw
 * pointers instead; removed entries become null and are squeezed out after the frame.
 */
#include "core/World.h"

#include <algorithm>

#include "core/Log.h"
#include "store/MemoryStore.h"

namespace engine {
namespace {
// The first world constructed claims this, and a later one takes over only through makeCurrent. It
// is null again once the world it points at is destroyed.
World* gCurrent = nullptr;
// Scaled waits compare against accumulated float frame times; a wait of 1 s at 1/60 s frames must
// end on frame 60, not 61.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

World::World() {
    // A store of the world's own means store_ has something to point at before setStore is called
    // and after it is called with null.
    ownStore_ = std::make_unique<MemoryStore>();
    store_ = ownStore_.get();
    updates_.reserve(256);
    lateUpdates_.reserve(64);
    fixedUpdates_.reserve(64);
    startQueue_.reserve(256);
    startBatch_.reserve(256);
    routines_.reserve(256);
    pendingDestroy_.reserve(64);
    if (!gCurrent) gCurrent = this;
}

World::~World() {
    // Tear down in load order with the usual callbacks, so that components release what they hold.
    for (auto& o : objects_)
        if (!o->parent()) destroy(o.get());
    // Walked by index up to the live size, because an onDestroy callback may call destroy and
    // append to the list.
    for (std::size_t k = 0; k < pendingDestroy_.size(); ++k)
        if (auto* o = static_cast<GameObject*>(HandleTable::resolve(pendingDestroy_[k]))) destroyNow(o);
    // destroyNow empties the handle of every coroutine it ends, so the ones left here are
    // destroyed exactly once.
    for (Routine& r : routines_)
        if (r.coroutine) r.coroutine.destroy();
    if (gCurrent == this) gCurrent = nullptr;
}

World* World::current() {
    return gCurrent;
}
void World::makeCurrent() {
    gCurrent = this;
}

void World::setStore(IntStore* store) {
    store_ = store ? store : ownStore_.get();
}

// [Objects] ------------------------------------------------------------------------------------

GameObject* World::createObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    // The tag cache lists only objects that had a tag when it was built, so a new object has to
    // force a rebuild.
    taggedDirty_ = true;
    GameObject* o = objects_.back().get();
    if (parent) o->setParentInternal(parent);
    return o;
}

void World::awaken(GameObject* root) {
    awakenAll({root});
}

// Works in two passes: every object of every tree is marked born first, and only then are the
// roots activated. A callback run by the first root's activation therefore finds the other trees
// already born. A root that such a callback asked to destroy is passed over, as is one under an
// inactive parent.
void World::awakenAll(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> stack(roots.begin(), roots.end());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->born_ = true;
        for (GameObject* c : o->children_) stack.push_back(c);
    }
    for (GameObject* root : roots)
        if (HandleTable::resolve(root->handle()) && root->activeInHierarchy() && !root->destroyRequested_)
            root->activateTree();
}

GameObject* World::spawnEmpty(std::string name, Vec3 position) {
    GameObject* o = createObject(std::move(name));
    // Set before awaken, so that activation callbacks already see the final position.
    o->localPosition = position;
    awaken(o);
    return o;
}

GameObject* World::spawn(std::string_view templateName, Vec3 position, Quat rotation) {
    if (!scenes_) {
        logError("core", "spawn: no scene source");
        return nullptr;
    }
    return scenes_->spawn(*this, templateName, position, rotation);
}

// Only marks and queues; the object keeps working until endOfFrame, and its children go with it in
// destroyNow. The flag turns a second request into a no-op.
void World::destroy(GameObject* object) {
    if (!object || object->destroyRequested_) return;
    object->destroyRequested_ = true;
    pendingDestroy_.push_back(object->handle());
}

// Searches in creation order and skips inactive objects, so among equal names the oldest active
// one wins.
GameObject* World::findByName(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name_ == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* World::findByTag(std::string_view tag) const {
    if (tag.empty()) return nullptr;
    // Rebuilds the short list of tagged objects only when it is stale. Activity is left out of the
    // cache and tested on each lookup, so switching an object on or off needs no rebuild.
    if (taggedDirty_) {
        tagged_.clear();
        for (const auto& o : objects_)
            if (!o->tag_.empty()) tagged_.push_back(o.get());
        taggedDirty_ = false;
    }
    for (GameObject* o : tagged_)
        if (o->tag_ == tag && o->activeInHierarchy()) return o;
    return nullptr;
}

// Walks "Hall/Door/Lock" by finding the root "Hall", then its child "Door", then that one's child
// "Lock". Only the first root with a matching name is tried: if it lacks the child, the result is
// null even when another root of that name has it. Unlike findByName, the root may be inactive.
GameObject* World::findByPath(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    GameObject* cur = nullptr;
    for (const auto& o : objects_)
        if (!o->parent_ && o->name_ == first) {
            cur = o.get();
            break;
        }
    while (cur && slash != std::string_view::npos) {
        path = path.substr(slash + 1);
        slash = path.find('/');
        cur = cur->findChild(path.substr(0, slash));
    }
    return cur;
}

// Compares the exact type, so asking for a base type does not find components of types derived
// from it.
Component* World::findComponent(const TypeInfo* type, bool activeOnly) const {
    for (const auto& o : objects_) {
        if (activeOnly && !o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (c->type() == type && (!activeOnly || c->enabled())) return c.get();
    }
    return nullptr;
}

// [Frame] --------------------------------------------------------------------------------------

void World::frame(float unscaledDt) {
    // Makes loadNow refuse until endOfFrame clears it, since replacing the scene here would pull
    // objects from under the loops below.
    busy_ = true;
    ++frameCount_;
    unscaledDeltaTime_ = unscaledDt;
    // At a time scale of 0 the scaled clock stands still: no fixed time accumulates and waits do
    // not advance, yet updates and drawing still run.
    deltaTime_ = unscaledDt * timeScale_;
    time_ += deltaTime_;
    for (System* s : systems_) s->frameStart(unscaledDt);

    // First-frame callbacks of everything activated since the last frame began.
    runStarts();
    // Cleared after the starts, so that start callbacks of a newly loaded scene can still see it
    // set.
    sceneFresh_ = false;
    // Physics, movement and trigger entries, in fixed steps of scaled time.
    runFixedSteps();
    runUpdates();
    // Scheduled named methods and timed sequences whose wait is over.
    runRoutines();
    // Animation parameters, transitions and clip events (delivered as named messages).
    for (System* s : systems_) s->animate(deltaTime_);
    runLateUpdates();
    for (System* s : systems_) s->draw();
    // Last, so that everything this frame could still reach the objects it destroyed or replaced.
    endOfFrame();
}

// Merges requests made before the next take. The frame count is the largest asked for, while the
// slow-down with the longest duration wins together with its own speed: (3, 0.2, 0.5) followed by
// (5, 0.1, 0.1) gives 5 frames and 0.2 s at speed 0.5.
void World::holdPresentation(int frames, double slowSeconds, double slowSpeed) {
    hold_.frames = std::max(hold_.frames, frames);
    if (slowSeconds > hold_.slowSeconds) {
        hold_.slowSeconds = slowSeconds;
        hold_.slowSpeed = slowSpeed;
    }
}

World::PresentationHold World::takePresentationHold() {
    const PresentationHold taken = hold_;
    hold_ = PresentationHold{};
    return taken;
}

// Systems run in the order they were added. The frame iterates over this list directly, so it must
// not be changed from inside a system's callback.
void World::addSystem(System* system) {
    systems_.push_back(system);
    systemKnown_ = 0;
}
void World::removeSystem(System* system) {
    std::erase(systems_, system);
    systemKnown_ = 0;
}

void World::queueStart(Component& c) {
    if (c.startQueued_ || c.started_) return;
    c.startQueued_ = true;
    startQueue_.push_back(c.handle());
}

void World::registerComponent(Component& c) {
    if (c.callbacks_ & kHasUpdate) updates_.push_back(&c);
    if (c.callbacks_ & kHasLateUpdate) lateUpdates_.push_back(&c);
    if (c.callbacks_ & kHasFixedUpdate) fixedUpdates_.push_back(&c);
}

// Blanks the entry instead of erasing it: this may happen while one of the lists is being walked
// by index, and erasing would shift the next component into a slot already passed.
void World::unregisterComponent(Component& c) {
    for (auto* list : {&updates_, &lateUpdates_, &fixedUpdates_})
        for (Component*& e : *list)
            if (e == &c) {
                e = nullptr;
                listsDirty_ = true;
            }
}

void World::runStarts() {
    // Components activated by a start callback wait for the next frame.
    startBatch_.swap(startQueue_);
    for (std::size_t k = 0; k < startBatch_.size(); ++k) {
        auto* c = static_cast<Component*>(HandleTable::resolve(startBatch_[k]));
        if (!c) continue;
        // Cleared before the checks, so a component found disabled here can be queued again when
        // it is next activated.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        // Set before the call, so that queueStart ignores the component if its own start callback
        // leads back there.
        c->started_ = true;
        c->start();
    }
    startBatch_.clear();
}

// Turns scaled frame time into whole steps and carries the rest over: a frame worth 2.5 steps runs
// two and leaves half a step for the next. When the step limit is reached, a remainder of more
// than one step is dropped.
void World::runFixedSteps() {
    fixedAccumulator_ += deltaTime_;
    int steps = 0;
    while (fixedAccumulator_ + kTimeEpsilon >= kFixedStep && steps < kMaxFixedStepsPerFrame) {
        inFixedStep_ = true;
        // Taken afresh for each step: a component registered during one step is first considered
        // in the next.
        std::size_t n = fixedUpdates_.size();
        for (std::size_t k = 0; k < n; ++k) {
            Component* c = fixedUpdates_[k];
            if (c && c->started_ && c->isActiveAndEnabled()) c->fixedUpdate();
        }
        for (System* s : systems_) s->fixedStep(kFixedStep);
        inFixedStep_ = false;
        fixedAccumulator_ -= kFixedStep;
        ++steps;
    }
    // A very long frame (a stall, a 4-second test frame) does not replay every missed step.
    if (steps == kMaxFixedStepsPerFrame && fixedAccumulator_ > kFixedStep) fixedAccumulator_ = 0.0;
}

void World::runUpdates() {
    // The count is fixed up front and entries are read by index, because an update may register
    // components and make the vector reallocate.
    std::size_t n = updates_.size();
    for (std::size_t k = 0; k < n; ++k) {
        Component* c = updates_[k];
        if (c && c->started_ && c->isActiveAndEnabled()) c->update();
    }
}

void World::runLateUpdates() {
    std::size_t n = lateUpdates_.size();
    for (std::size_t k = 0; k < n; ++k) {
        Component* c = lateUpdates_[k];
        if (c && c->started_ && c->isActiveAndEnabled()) c->lateUpdate();
    }
}

// Takes over the coroutine frame from the task. A sequence that finishes without waiting is
// destroyed right here and never enters the list; otherwise its first wait is counted from the
// current scaled time.
void World::addRoutine(Component& owner, Task task) {
    auto h = task.release();
    if (!h) return;
    Handle object = owner.gameObject().handle();
    Handle component = owner.handle();
    h.resume();  // the first step runs at once
    if (h.done()) {
        h.destroy();
        return;
    }
    routines_.push_back(Routine{h, nullptr, object, component, time_ + h.promise().waitSeconds});
}

// An entry without a coroutine is a single call of op. With 0 seconds it runs in the next
// runRoutines pass, which is still this frame if scheduled from an update.
void World::addScheduled(Component& owner, const OpInfo* op, double seconds) {
    routines_.push_back(Routine{{}, op, owner.gameObject().handle(), owner.handle(), time_ + seconds});
}

// Entries added during the pass lie beyond n and wait for the next one. Finished entries are
// emptied in place and erased after the loop, which keeps the indexes valid. Whether the owner is
// enabled is not checked, so scheduled calls reach disabled components too.
void World::runRoutines() {
    std::size_t n = routines_.size();
    bool removed = routinesDirty_;
    routinesDirty_ = false;
    for (std::size_t k = 0; k < n; ++k) {
        Routine r = routines_[k];  // copy: resuming may grow the vector
        if (!r.coroutine && !r.op) continue;
        auto* object = static_cast<GameObject*>(HandleTable::resolve(r.object));
        auto* component = static_cast<Component*>(HandleTable::resolve(r.component));
        bool finished = false;
        if (!object || !component) {
            finished = true;  // the owner is gone: the sequence ends with it
            if (r.coroutine) r.coroutine.destroy();
        } else if (time_ + kTimeEpsilon >= r.dueAt) {
            if (r.coroutine) {
                r.coroutine.resume();
                if (r.coroutine.done()) {
                    r.coroutine.destroy();
                    finished = true;
                } else {
                    // Written to the stored entry, not to the copy. The new wait counts from now,
                    // so a late wake-up pushes back the ones after it.
                    routines_[k].dueAt = time_ + r.coroutine.promise().waitSeconds;
                }
            } else {
                finished = true;
                r.op->call(*component, OpArg{});
            }
        }
        if (finished) {
            routines_[k].coroutine = {};
            routines_[k].op = nullptr;
            removed = true;
        }
    }
    if (removed) std::erase_if(routines_, [](const Routine& r) { return !r.coroutine && !r.op; });
}

void World::endOfFrame() {
    for (std::size_t k = 0; k < pendingDestroy_.size(); ++k)
        if (auto* o = static_cast<GameObject*>(HandleTable::resolve(pendingDestroy_[k]))) destroyNow(o);
    pendingDestroy_.clear();

    // Has to be cleared before loadNow, which would otherwise refuse the load.
    busy_ = false;
    if (loadRequested_) {
        loadRequested_ = false;
        std::string name;
        if (resolveLoad(name)) {
            std::string error;
            if (!loadNow(name, error))
                logf(LogLevel::Error, "scene", "load %s failed: %s", name.c_str(), error.c_str());
        }
    }
    compactLists();
}

bool World::resolveLoad(std::string& name) {
    if (!scenes_) {
        logError("scene", "load requested but no scenes are available");
        return false;
    }
    if (loadByIndex_) {
        name = scenes_->sceneName(pendingLoadIndex_);
        if (name.empty()) {
            logf(LogLevel::Error, "scene", "no scene at build index %d", pendingLoadIndex_);
            return false;
        }
    } else {
        name = pendingLoad_;
    }
    return true;
}

void World::requestLoad(std::string_view sceneName) {
    loadRequested_ = true;
    // Copied, as the caller's text need not last until the end of the frame. The latest request
    // replaces any earlier one, whether by name or by index.
    pendingLoad_.assign(sceneName);
    loadByIndex_ = false;
}

void World::requestLoad(int buildIndex) {
    loadRequested_ = true;
    pendingLoad_.clear();
    loadByIndex_ = true;
    pendingLoadIndex_ = buildIndex;  // an index out of range is logged at the end of the frame
}

bool World::loadNow(std::string_view sceneName, std::string& error) {
    if (busy_) {
        error =
            "a scene cannot be loaded at once inside a frame or another load (request it for the end of the "
            "frame)";
        logf(LogLevel::Error, "scene", "load %.*s refused: %s", static_cast<int>(sceneName.size()),
             sceneName.data(), error.c_str());
        return false;
    }
    if (!scenes_) {
        error = "no scenes are available";
        return false;
    }
    // Checked while the old scene is still whole, so a scene that cannot be prepared leaves the
    // running one untouched.
    if (!scenes_->prepare(sceneName, error)) return false;
    busy_ = true;
    // Resets busy_ on every way out, including a failed instantiate. While it is set, callbacks
    // run by the unloading or the new objects cannot start a nested load.
    struct Unbusy {
        bool& flag;
        ~Unbusy() { flag = false; }
    } unbusy{busy_};
    // A load made now supersedes one that was requested for the end of the frame.
    loadRequested_ = false;
    for (System* s : systems_) s->sceneUnloading();
    unloadScene();
    // Name, count and fresh flag change before instantiate, because it activates the new objects
    // and their callbacks may ask for them.
    activeScene_.assign(sceneName);
    ++sceneLoads_;
    sceneFresh_ = true;
    if (!scenes_->instantiate(*this, sceneName, error)) return false;
    logf(LogLevel::Debug, "scene", "loaded %s", activeScene_.c_str());
    return true;
}

void World::unloadScene() {
    for (std::size_t k = 0; k < objects_.size(); ++k) {
        GameObject* o = objects_[k].get();
        // Only a root's keepAlive_ counts; a child goes or stays with its root.
        if (!o->parent_ && !o->keepAlive_) {
            o->destroyRequested_ = true;
            // An object already queued by destroy is listed twice, which is harmless: its second
            // handle no longer resolves.
            pendingDestroy_.push_back(o->handle());
        }
    }
    for (std::size_t k = 0; k < pendingDestroy_.size(); ++k)
        if (auto* o = static_cast<GameObject*>(HandleTable::resolve(pendingDestroy_[k]))) destroyNow(o);
    pendingDestroy_.clear();
}

// Order matters here: deactivate, call onDestroy, end the routines, detach from the parent, and
// only then free the memory. Callbacks and coroutine locals thus still find the whole tree in
// place.
void World::destroyNow(GameObject* object) {
    if (object->born_ && object->activeInHierarchy()) object->deactivateTree();
    // Grows while it is walked, giving the whole subtree with parents before their children.
    std::vector<GameObject*> tree{object};
    for (std::size_t k = 0; k < tree.size(); ++k)
        for (GameObject* c : tree[k]->children_) tree.push_back(c);
    for (GameObject* o : tree) {
        o->destroyRequested_ = true;
        for (std::size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (c->loaded_) {
                c->onDestroy();
                unregisterComponent(*c);
            }
        }
    }
    // Sequences of the destroyed objects end now, while their components still exist: a
    // coroutine frame may hold locals that refer to them.
    for (Routine& r : routines_) {
        if (!r.coroutine && !r.op) continue;
        void* owner = HandleTable::resolve(r.object);
        // A routine whose owner was already gone resolves to null and is not matched; runRoutines
        // ends it.
        if (std::find(tree.begin(), tree.end(), owner) == tree.end()) continue;
        if (r.coroutine) r.coroutine.destroy();
        r.coroutine = {};
        r.op = nullptr;
        routinesDirty_ = true;
    }
    // Detached so that a surviving parent does not keep a pointer to a freed child.
    if (object->parent_) object->setParentInternal(nullptr);
    // Mark by handle; the objects' own destructors release their handles.
    for (GameObject* o : tree)
        o->born_ = false, o->keepAlive_ = false, o->name_.clear(), o->activeSelf_ = false;
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) {
        return std::find(tree.begin(), tree.end(), o.get()) != tree.end();
    });
    // The cache holds raw pointers, some of which may have just been freed.
    taggedDirty_ = true;
}

// Called after the frame's loops are done, when shifting entries can no longer make one skip a
// component.
void World::compactLists() {
    if (!listsDirty_) return;
    for (auto* list : {&updates_, &lateUpdates_, &fixedUpdates_}) std::erase(*list, nullptr);
    listsDirty_ = false;
}

}  // namespace engine
