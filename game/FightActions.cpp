#include "FightActions.h"

#include "input/Input.h"

namespace game {
namespace {

using engine::input::kMoveXAxis;
using engine::input::kMoveYAxis;

// clang-format off
constexpr engine::Settings::ActionDef kFightActions[] = {
    {"MoveUp", "W", "DpadUp", kMoveYAxis, 1.f},        {"MoveDown", "S", "DpadDown", kMoveYAxis, -1.f},
    {"MoveLeft", "A", "DpadLeft", kMoveXAxis, -1.f},   {"MoveRight", "D", "DpadRight", kMoveXAxis, 1.f},
    {"Punch1", "J", "X"},                              {"Punch2", "K", "Y"},
    {"Combo", "L", "B"},                               {"Shield", "Space", "A"},
    {"Pause", "Escape", "Start"},
};
// clang-format on
static_assert(std::size(kFightActions) == static_cast<std::size_t>(FightAction::Count));

}  // namespace

std::span<const engine::Settings::ActionDef> fightActions() {
    return kFightActions;
}

}  // namespace game
