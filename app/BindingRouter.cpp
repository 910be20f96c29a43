#include "app/BindingRouter.h"

#include "platform/Platform.h"

#include "core/GameObject.h"
#include "core/World.h"
#include "input/Input.h"
#include "ui/Button.h"
#include "ui/UiSystem.h"

namespace app {

using engine::Settings;
using engine::render::Key;
using engine::render::PadButton;

BindingRouter::BindingRouter(engine::ui::UiSystem& ui, Settings& settings) : ui_(ui), settings_(settings) {
    keyAction_.fill(Settings::kNoAction);
    padAction_.fill(Settings::kNoAction);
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
    const std::string_view name = engine::render::keyName(key);
    if (settings_.offerKey(name)) return true;
    ui_.keyDown(name);
    const Action a = settings_.actionForKey(name);
    keyAction_[static_cast<std::size_t>(code)] = a;
    if (a != Settings::kNoAction) ui_.keyDown(settings_.actionName(a));
    return false;
}

void BindingRouter::keyUp(Key key) {
    const int code = static_cast<int>(key);
    if (code <= 0 || code >= kKeys) return;
    ui_.keyUp(engine::render::keyName(key));
    Action& a = keyAction_[static_cast<std::size_t>(code)];
    if (a != Settings::kNoAction) ui_.keyUp(settings_.actionName(a));
    a = Settings::kNoAction;
}

bool BindingRouter::padDown(PadButton button) {
    const int code = static_cast<int>(button);
    if (code < 0 || code >= kPadButtons) return false;
    const std::string_view name = engine::render::padButtonName(button);
    if (settings_.offerPadButton(name)) return true;
    ui_.padButtonDown(name);
    const Action a = settings_.actionForPadButton(name);
    padAction_[static_cast<std::size_t>(code)] = a;
    if (a != Settings::kNoAction) ui_.padButtonDown(settings_.actionName(a));
    return false;
}

void BindingRouter::padUp(PadButton button) {
    const int code = static_cast<int>(button);
    if (code < 0 || code >= kPadButtons) return;
    ui_.padButtonUp(engine::render::padButtonName(button));
    Action& a = padAction_[static_cast<std::size_t>(code)];
    if (a != Settings::kNoAction) ui_.padButtonUp(settings_.actionName(a));
    a = Settings::kNoAction;
}

void BindingRouter::labelButtons(const engine::World& world) {
    const engine::Platform& platform = engine::Platform::get();
    if (labelled_ && labelledRevision_ == settings_.revision() && labelledScene_ == world.sceneLoads() &&
        labelledTouch_ == platform.touchRevision())
        return;
    labelled_ = true;
    labelledTouch_ = platform.touchRevision();
    labelledRevision_ = settings_.revision();
    labelledScene_ = world.sceneLoads();
    for (const auto& object : world.objects())
        for (const auto& component : object->components()) {
            auto* button = dynamic_cast<engine::ui::Button*>(component.get());
            if (!button || button->hotkey.empty()) continue;
            // A finger presses the button itself: a key under it would only puzzle.
            if (platform.touchScreen()) {
                button->keyHint.clear();
                continue;
            }
            // A button names an action, or, on the dialogs, the key itself.
            std::string key = button->hotkey, pad = button->padButton;
            const Action a = settings_.actionFromName(button->hotkey);
            if (a != Settings::kNoAction) {
                key = settings_.binding(a).key;
                pad = settings_.binding(a).padButton;
            }
            if (key == "Escape") key = "Esc";
            std::string hint = key;
            if (!pad.empty()) hint += (hint.empty() ? "" : " / ") + pad;
            button->keyHint = hint;
        }
}

}  // namespace app
