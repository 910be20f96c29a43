/*
 * Tells the world's NavSystem when a surface is enabled or disabled, so that it can choose the
 * active mesh.
 */
#include "nav/NavMeshSurface.h"

#include "core/Log.h"
#include "core/World.h"
#include "nav/NavSystem.h"

namespace engine::nav {

void NavMeshSurface::onEnable() {
    if (NavSystem* system = world().system<NavSystem>())
        system->surfaceEnabled(*this);
    else
        logWarning("nav", "a navmesh surface was enabled in a world without a NavSystem");
}

void NavMeshSurface::onDisable() {
    // Silent without a system, since onEnable has already warned.
    if (NavSystem* system = world().system<NavSystem>()) system->surfaceDisabled(*this);
}

void NavMeshSurface::reflect(TypeBuilder<NavMeshSurface>& t) {
    t.field("mesh", &NavMeshSurface::mesh);
}

}  // namespace engine::nav
