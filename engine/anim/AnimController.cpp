/*
 * Turns the names of parameters, states and clips into positions in the controller's lists through
 * one shared linear scan.
 */
#include "anim/AnimController.h"

namespace engine::anim {
namespace {

template <typename T>
int indexByName(const std::vector<T>& items, std::string_view name) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) return static_cast<int>(i);
    }
    // With duplicate names the scan above has already returned the first match.
    return -1;
}

}  // namespace

int AnimController::parameterIndex(std::string_view name) const {
    return indexByName(parameters, name);
}
int AnimController::stateIndex(std::string_view name) const {
    return indexByName(states, name);
}
int AnimController::clipIndex(std::string_view name) const {
    return indexByName(clips, name);
}

}  // namespace engine::anim
