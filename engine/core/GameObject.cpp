/*
 * Runs a scene object's activation, world pose and place in the tree. Activation walks down,
 * loading components once and then enabling them; pose reads walk up and rebuild a cached matrix
 * only where a local value or the parent's stamp differs. Attaching to a live object runs the same
 * load and enable steps at once. Callbacks run inside these calls, so flags and lists may have
 * changed by the time one returns.
 */
#include "core/GameObject.h"

#include <algorithm>

#include "core/Log.h"
#include "core/SameBits.h"
#include "core/World.h"

namespace engine {

void GameObject::setTag(std::string t) {
    tag_ = std::move(t);
    world_->tagsChanged();
}

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    handle_ = HandleTable::create(this);
}

GameObject::~GameObject() {
    // The components are destroyed after this body, as members, so their destructors run with the
    // handles already released.
    for (auto& c : components_) HandleTable::release(c->handle_);
    HandleTable::release(handle_);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = on;
    // Under an inactive parent nothing changes in the hierarchy, so the flag alone is kept for the
    // parent's own walk to read.
    if (!born_ || !parentActive || destroyRequested_) return;
    if (on)
        activateTree();
    else
        deactivateTree();
}

void GameObject::activateTree() {
    // Every component that was never loaded gets loaded, then the enabled ones are enabled.
    // Index loops: a callback may add components or children while we walk.
    for (std::size_t k = 0; k < components_.size(); ++k) {
        Component* c = components_[k].get();
        if (!c->loaded_) {
            // Set before the callback, so that an onLoaded which switches the object off and on
            // again does not load this component twice.
            c->loaded_ = true;
            world_->registerComponent(*c);
            c->onLoaded();
            if (!activeInHierarchy()) return;  // the callback switched us off again
        }
    }
    // A separate pass, so a component enabled here finds the others on this object already loaded.
    for (std::size_t k = 0; k < components_.size(); ++k) {
        Component* c = components_[k].get();
        if (c->enabled_) {
            c->enableNow();
            if (!activeInHierarchy()) return;
        }
    }
    for (std::size_t k = 0; k < children_.size(); ++k) {
        GameObject* child = children_[k];
        if (child->activeSelf_ && !child->destroyRequested_) child->activateTree();
    }
}

void GameObject::deactivateTree() {
    for (std::size_t k = 0; k < components_.size(); ++k) {
        Component* c = components_[k].get();
        // Needs no check of enabled_: disableNow skips a component that has had no onEnable since
        // its last onDisable.
        c->disableNow();
    }
    for (std::size_t k = 0; k < children_.size(); ++k) {
        GameObject* child = children_[k];
        if (child->activeSelf_) child->deactivateTree();
    }
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

GameObject* GameObject::findChild(std::string_view name) const {
    // Looks at direct children only; with equal names the earliest in the list wins.
    for (GameObject* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

namespace {
// One counter for all objects, raised before use, so no two makings share a stamp and 0 stays free
// for "not made yet".
std::uint64_t gPoseStamps = 0;
// The PoseFreeze in force (0: none), and how many there have been.
std::uint64_t gPoseFreeze = 0;
std::uint64_t gPoseFreezes = 0;
}  // namespace

GameObject::PoseFreeze::PoseFreeze() : outer_(gPoseFreeze) {
    // A fresh number makes checks from earlier freezes worthless. With 7 in force, a nested freeze
    // takes 8; when it ends 7 returns, and poses marked 8 are checked once more.
    gPoseFreeze = ++gPoseFreezes;
}

GameObject::PoseFreeze::~PoseFreeze() {
    gPoseFreeze = outer_;
}

const GameObject::WorldPose& GameObject::worldPose() const {
    WorldPose& p = pose_;
    if (gPoseFreeze != 0 && p.checkedIn == gPoseFreeze) return p;
    // The parent is brought up to date first, so a change anywhere above shows up here as a
    // different parent stamp.
    const WorldPose* up = parent_ ? &parent_->worldPose() : nullptr;
    p.checkedIn = gPoseFreeze;
    if (p.stamp != 0 && p.parent == parent_ && (!up || p.parentStamp == up->stamp) &&
        sameBits(p.position, localPosition) && sameBits(p.rotation, localRotation) &&
        sameBits(p.scale, localScale))
        return p;
    return makePose(up);
}

// Apart from worldPose, so that the usual case stays a few compares.
const GameObject::WorldPose& GameObject::makePose(const WorldPose* up) const {
    WorldPose& p = pose_;
    // Translation * rotation * scale written out: the same values as the three products, which
    // cost a frame's worth of matrix work for every moving object (only a zero's sign may differ).
    const glm::mat3 turn = glm::mat3_cast(localRotation);
    Mat4 local(Vec4(turn[0] * localScale.x, 0.f), Vec4(turn[1] * localScale.y, 0.f),
               Vec4(turn[2] * localScale.z, 0.f), Vec4(localPosition, 1.f));
    p.matrix = up ? up->matrix * local : local;
    // Multiplied separately because the matrix also holds scale, which would have to be taken out
    // to get a rotation back.
    p.worldRotation = up ? up->worldRotation * localRotation : localRotation;
    p.position = localPosition;
    p.rotation = localRotation;
    p.scale = localScale;
    p.parent = parent_;
    p.parentStamp = up ? up->stamp : 0;
    // A new stamp even when the values come out equal; children made from the old one rebuild on
    // their next read.
    p.stamp = ++gPoseStamps;
    return p;
}

Mat4 GameObject::localToWorld() const {
    return worldPose().matrix;
}

Vec3 GameObject::position() const {
    return parent_ ? Vec3(parent_->worldPose().matrix * Vec4(localPosition, 1.f)) : localPosition;
}

void GameObject::setPosition(Vec3 p) {
    // The inverse of position(): under an unrotated root parent at (10, 0, 0) with scale 2, world
    // (12, 0, 0) becomes local (1, 0, 0). The parent's matrix must be invertible, so none of its
    // scales may be 0.
    localPosition = parent_ ? Vec3(glm::inverse(parent_->worldPose().matrix) * Vec4(p, 1.f)) : p;
}

Quat GameObject::rotation() const {
    return parent_ ? parent_->worldPose().worldRotation * localRotation : localRotation;
}

void GameObject::setRotation(Quat q) {
    localRotation =
        parent_ ? glm::normalize(glm::inverse(parent_->worldPose().worldRotation) * q) : glm::normalize(q);
}

Component* GameObject::getComponent(const TypeInfo* type) const {
    // Matches the exact registered type; the template getComponent also finds derived ones, since
    // it casts.
    for (const auto& c : components_)
        if (c->type_ == type) return c.get();
    return nullptr;
}

Component* GameObject::attach(std::unique_ptr<Component> c, const TypeInfo* type, std::uint32_t callbacks) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->type_ = type;
    raw->callbacks_ = callbacks;
    raw->handle_ = HandleTable::create(raw);
    components_.push_back(std::move(c));
    // A remembered -1 may now be wrong, so the answers are forgotten before onLoaded can ask for
    // this component.
    firstOfType_.fill(0);
    if (born_ && activeInHierarchy() && !destroyRequested_) {
        raw->loaded_ = true;
        world_->registerComponent(*raw);
        raw->onLoaded();
        if (raw->enabled_ && activeInHierarchy()) raw->enableNow();
    }
    return raw;
}

void GameObject::sendMessage(std::string_view operation, bool requireReceiver) {
    // Copied to a local, because the member cannot be read once an operation has destroyed this
    // object.
    Handle self = handle_;
    bool received = false;
    for (std::size_t k = 0; k < components_.size(); ++k) {
        Component* c = components_[k].get();
        const OpInfo* op = c->type_ ? c->type_->findOp(operation) : nullptr;
        // An operation that wants an argument does not count as a receiver.
        if (!op || op->arg != ArgKind::None) continue;
        received = true;
        op->call(*c, OpArg{});
        if (!HandleTable::resolve(self)) return;
    }
    if (!received && requireReceiver) {
        logf(LogLevel::Warning, "core", "message %.*s has no receiver on %s",
             static_cast<int>(operation.size()), operation.data(), name_.c_str());
    }
}

void GameObject::setKeepAlive(bool k) {
    // Only whole trees survive a load, so keeping a child alive keeps it as a root.
    if (k && parent_) {
        // World values are read while the parent is still set; as a root, the object takes them as
        // its local ones.
        Vec3 p = position();
        Quat r = rotation();
        setParentInternal(nullptr);
        localPosition = p;
        localRotation = r;
    }
    keepAlive_ = k;
}

// Local values stay as they are, so the object shifts in the world unless the caller converts them
// as setKeepAlive does. The cached pose notices the new parent on its next read.
void GameObject::setParentInternal(GameObject* parent) {
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
}

}  // namespace engine
