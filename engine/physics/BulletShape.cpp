#include "physics/BulletShape.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"

namespace engine::physics {
namespace {

constexpr float kMinSize = 0.01f;
// The library's default collision margin, too thick for the smallest bodies we use.
constexpr float kDefaultMargin = 0.04f;

float validSize(float value, const char* what) {
    if (std::isfinite(value) && value >= kMinSize) return value;
    logf(LogLevel::Warning, "physics", "shape %s %g is too small, using %g", what, double(value),
         double(kMinSize));
    return kMinSize;
}

std::unique_ptr<btCollisionShape> makePrimitive(const ShapeDesc& desc) {
    switch (desc.kind) {
        case ShapeKind::Box: {
            btVector3 half(validSize(desc.halfExtents.x, "half extent x"),
                           validSize(desc.halfExtents.y, "half extent y"),
                           validSize(desc.halfExtents.z, "half extent z"));
            auto box = std::make_unique<btBoxShape>(half);
            // The margin lies inside the box: a thin box keeps its outer size only with a thin one.
            box->setMargin(std::min(kDefaultMargin, 0.2f * half[half.minAxis()]));
            return box;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(validSize(desc.radius, "radius"));
        case ShapeKind::Capsule: {
            float radius = validSize(desc.radius, "radius");
            // Our height counts the caps; the library's counts only the straight part.
            float straight = std::max(0.f, desc.height - 2.f * radius);
            return std::make_unique<btCapsuleShape>(radius, straight);
        }
    }
    return std::make_unique<btSphereShape>(kMinSize);
}

}  // namespace

BulletShape BulletShape::build(const ShapeDesc& desc) {
    BulletShape shape;
    auto primitive = makePrimitive(desc);
    if (desc.center == Vec3(0.f)) {
        shape.root = std::move(primitive);
        return shape;
    }
    // One child needs no bounding tree of its own.
    auto compound = std::make_unique<btCompoundShape>(false, 1);
    btTransform offset = btTransform::getIdentity();
    offset.setOrigin(btVector3(desc.center.x, desc.center.y, desc.center.z));
    compound->addChildShape(offset, primitive.get());
    shape.child = std::move(primitive);
    shape.root = std::move(compound);
    return shape;
}

}  // namespace engine::physics
