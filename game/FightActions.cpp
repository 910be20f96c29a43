/*
 * Keeps a constant table of action names with their keys and pad buttons, plus an axis and sign
 * for moves, and hands it out as a view.
 */
#include "FightActions.h"

#include "input/Input.h"

namespace game {
namespace {

using engine::input::kMoveXAxis;
using engine::input::kMoveYAxis;
using Key = engine::input::Key;
using Pad = engine::input::PadButton;

// clang-format off
constexpr engine::Settings::ActionDef kFightActions[] = {
    {"MoveUp", Key::W, Pad::DpadUp, kMoveYAxis, 1.f},        {"MoveDown", Key::S, Pad::DpadDown, kMoveYAxis, -1.f},
    {"MoveLeft", Key::A, Pad::DpadLeft, kMoveXAxis, -1.f},   {"MoveRight", Key::D, Pad::DpadRight, kMoveXAxis, 1.f},
    {"Punch1", Key::J, Pad::X},                              {"Punch2", Key::K, Pad::Y},
    {"Combo", Key::L, Pad::B},                               {"Shield", Key::Space, Pad::A},
    {"Pause", Key::Escape, Pad::Start},
};
// clang-format on
static_assert(std::size(kFightActions) == static_cast<std::size_t>(FightAction::Count));

}  // namespace

// Rows must follow FightAction's order, since actionOf() casts the enumerator directly: Punch1 is
// 4, the fifth row. The static_assert compares only counts, so swapped rows still compile.
std::span<const engine::Settings::ActionDef> fightActions() {
    return kFightActions;
}

}  // namespace game
