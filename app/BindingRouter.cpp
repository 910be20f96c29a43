#include "app/BindingRouter.h"

#include "core/GameObject.h"
#include "core/World.h"
#include "input/Input.h"
#include "ui/Button.h"
#include "ui/UiSystem.h"

namespace app {

using engine::Settings;
using engine::input::Key;
using engine::input::PadButton;

BindingRouter::BindingRouter(engine::ui::UiSystem& ui, Settings& settings) : ui_(ui), settings_(settings) {
    keyAction_.fill(Settings::kNoAction);
    padAction_.fill(Settings::kNoAction);
    ui_.setActionNames([&settings](std::string_view name) { return settings.actionFromName(name); });
}

engine::Vec2 BindingRouter::heldMove() const {
    engine::Vec2 move(0.f);
    auto add = [&](Action a) {
        if (a == Settings::kNoAction || !settings_.action(a).axis) return;
        const std::string_view axis = settings_.action(a).axis;
        if (axis == engine::input::kMoveXAxis) move.x += settings_.action(a).direction;
        if (axis == engine::input::kMoveYAxis) move.y += settings_.action(a).direction;
    };
    for (Action a : keyAction_) add(a);
    for (Action a : padAction_) add(a);
    move = glm::clamp(move, engine::Vec2(-1.f), engine::Vec2(1.f));
    const float length = glm::length(move);
    return length > 1.f ? move / length : move;
}

bool BindingRouter::keyDown(Key key) {
    const int code = static_cast<int>(key);
    if (code <= 0 || code >= kKeys) return false;
    if (settings_.offerKey(key)) return true;
    const Action a = settings_.actionForKey(key);
    keyAction_[static_cast<std::size_t>(code)] = a;
    ui_.keyDown(key, a);
    return false;
}

void BindingRouter::keyUp(Key key) {
    const int code = static_cast<int>(key);
    if (code <= 0 || code >= kKeys) return;
    Action& a = keyAction_[static_cast<std::size_t>(code)];
    ui_.keyUp(key, a);
    a = Settings::kNoAction;
}

bool BindingRouter::padDown(PadButton button) {
    const int code = static_cast<int>(button);
    if (code < 0 || code >= kPadButtons) return false;
    if (settings_.offerPadButton(button)) return true;
    const Action a = settings_.actionForPadButton(button);
    padAction_[static_cast<std::size_t>(code)] = a;
    ui_.padButtonDown(button, a);
    return false;
}

void BindingRouter::padUp(PadButton button) {
    const int code = static_cast<int>(button);
    if (code < 0 || code >= kPadButtons) return;
    Action& a = padAction_[static_cast<std::size_t>(code)];
    ui_.padButtonUp(button, a);
    a = Settings::kNoAction;
}

void BindingRouter::labelButtons(const engine::World& world) {
    if (labelled_ && labelledRevision_ == settings_.revision() && labelledScene_ == world.sceneLoads())
        return;
    labelled_ = true;
    labelledRevision_ = settings_.revision();
    labelledScene_ = world.sceneLoads();
    for (const auto& object : world.objects())
        for (const auto& component : object->components()) {
            auto* button = dynamic_cast<engine::ui::Button*>(component.get());
            if (!button || button->hotkey().empty()) continue;
            // A button names an action, or, on the dialogs, the key itself.
            const auto& t = ui_.triggersOf(*button);
            const Key key = t.keyAction != Settings::kNoAction ? settings_.binding(t.keyAction).key : t.key;
            const PadButton pad =
                t.padAction != Settings::kNoAction ? settings_.binding(t.padAction).padButton : t.pad;
            std::string hint(key == Key::Escape ? "Esc" : engine::input::keyName(key));
            if (key == Key::Unknown) hint.clear();
            if (pad != PadButton::Count)
                hint += (hint.empty() ? "" : " / ") + std::string(engine::input::padButtonName(pad));
            button->keyHint = hint;
        }
}

}  // namespace app
