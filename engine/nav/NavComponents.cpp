/*
 * Adds the navigation component types to the registry; finding NavAgent, added last, shows both
 * are there.
 */
#include "nav/NavComponents.h"

#include "nav/NavAgent.h"
#include "nav/NavMeshSurface.h"
#include "reflect/Registry.h"

namespace engine::nav {

void registerNavTypes() {
    Registry& r = Registry::get();
    if (r.find("NavAgent")) return;
    r.add<NavMeshSurface>("NavMeshSurface");
    r.add<NavAgent>("NavAgent");
}

}  // namespace engine::nav
