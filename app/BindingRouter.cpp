#include "app/BindingRouter.h"

#include "core/GameObject.h"
#include "core/World.h"
#include "ui/Button.h"
#include "ui/UiSystem.h"

namespace app {

using engine::Settings;
using engine::render::Key;
using engine::render::PadButton;

BindingRouter::BindingRouter(engine::ui::UiSystem& ui, Settings& settings) : ui_(ui), settings_(settings) {
    keyAction_.fill(Action::Count);
    padAction_.fill(Action::Count);
}

bool BindingRouter::keyDown(Key key) {
    const int code = static_cast<int>(key);
    if (code <= 0 || code >= kKeys) return false;
    const std::string_view name = engine::render::keyName(key);
    if (settings_.offerKey(name)) return true;
    ui_.keyDown(name);
    const Action a = settings_.actionForKey(name);
    keyAction_[static_cast<std::size_t>(code)] = a;
    if (a != Action::Count) ui_.keyDown(Settings::actionName(a));
    return false;
}

void BindingRouter::keyUp(Key key) {
    const int code = static_cast<int>(key);
    if (code <= 0 || code >= kKeys) return;
    ui_.keyUp(engine::render::keyName(key));
    Action& a = keyAction_[static_cast<std::size_t>(code)];
    if (a != Action::Count) ui_.keyUp(Settings::actionName(a));
    a = Action::Count;
}

bool BindingRouter::padDown(PadButton button) {
    const int code = static_cast<int>(button);
    if (code < 0 || code >= kPadButtons) return false;
    const std::string_view name = engine::render::padButtonName(button);
    if (settings_.offerPadButton(name)) return true;
    ui_.padButtonDown(name);
    const Action a = settings_.actionForPadButton(name);
    padAction_[static_cast<std::size_t>(code)] = a;
    if (a != Action::Count) ui_.padButtonDown(Settings::actionName(a));
    return false;
}

void BindingRouter::padUp(PadButton button) {
    const int code = static_cast<int>(button);
    if (code < 0 || code >= kPadButtons) return;
    ui_.padButtonUp(engine::render::padButtonName(button));
    Action& a = padAction_[static_cast<std::size_t>(code)];
    if (a != Action::Count) ui_.padButtonUp(Settings::actionName(a));
    a = Action::Count;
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
            if (!button || button->hotkey.empty()) continue;
            // The fight's buttons name an action; the dialogs' name the key itself.
            std::string key = button->hotkey, pad = button->padButton;
            const Action a = Settings::actionFromName(button->hotkey);
            if (a != Action::Count) {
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
