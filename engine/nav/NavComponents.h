// Registers the navigation components with the component registry: NavMeshSurface and NavAgent.
#pragma once

namespace engine::nav {

// Safe to call more than once.
void registerNavTypes();

}  // namespace engine::nav
