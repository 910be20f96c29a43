/*
 * Answers axis reads from two fixed tables, one of hardware values and one of on-screen controls,
 * each filled from the front up to its count. Lookups are linear scans by name. Controls are
 * polled through their source pointer at read time, so a source must be unregistered before it is
 * destroyed.
 */
#include "input/Input.h"

#include "core/Log.h"

namespace engine::input {

Input& Input::get() {
    static Input instance;
    return instance;
}

bool Input::Name::assign(std::string_view n) {
    // The limit of 31 leaves the last of the 32 chars for the terminator; a refused name leaves
    // the slot unchanged.
    if (n.size() > kMaxNameLength) return false;
    n.copy(chars.data(), n.size());
    chars[n.size()] = '\0';
    length = static_cast<std::uint8_t>(n.size());
    return true;
}

float Input::axis(std::string_view name) const {
    if (float hw = hardwareAxis(name); hw != 0.f) return hw;
    for (int k = 0; k < controlCount_; ++k) {
        const Control& c = controls_[k];
        if (c.name.view() != name) continue;
        // A control resting at zero does not block later ones: with readings 0 and 0.5, the axis
        // gives 0.5.
        if (float v = c.source->axisValue(c.which); v != 0.f) return v;
    }
    return 0.f;
}

float Input::hardwareAxis(std::string_view name) const {
    for (int k = 0; k < hardwareCount_; ++k)
        if (hardware_[k].name.view() == name) return hardware_[k].value;
    return 0.f;
}

void Input::setHardwareAxis(std::string_view name, float value) {
    for (int k = 0; k < hardwareCount_; ++k)
        if (hardware_[k].name.view() == name) {
            hardware_[k].value = value;
            return;
        }
    // The full check has to come first, since the slot at the count would lie past the array. The
    // name is written before the count grows, so a refusal adds no entry.
    if (hardwareCount_ == kMaxAxes || !hardware_[hardwareCount_].name.assign(name)) {
        logf(LogLevel::Warning, "input", "hardware axis '%.*s' ignored: too many axes or name too long",
             static_cast<int>(name.size()), name.data());
        return;
    }
    hardware_[hardwareCount_++].value = value;
}

bool Input::registerControl(std::string_view name, const AxisSource* source, int which) {
    if (!source) return false;
    // A source can feed a name once, even with a different which.
    for (int k = 0; k < controlCount_; ++k)
        if (controls_[k].source == source && controls_[k].name.view() == name) return false;
    if (controlCount_ == kMaxControls || !controls_[controlCount_].name.assign(name)) {
        logf(LogLevel::Warning, "input",
             "control for axis '%.*s' refused: too many controls or name too long",
             static_cast<int>(name.size()), name.data());
        return false;
    }
    controls_[controlCount_].source = source;
    controls_[controlCount_].which = which;
    ++controlCount_;
    return true;
}

void Input::unregisterControl(std::string_view name, const AxisSource* source) {
    removeControls(source, &name);
}

void Input::unregisterControl(const AxisSource* source) {
    removeControls(source, nullptr);
}

void Input::removeControls(const AxisSource* source, const std::string_view* name) {
    // Shift down rather than swap: the order of the remaining controls decides which one wins.
    int kept = 0;
    for (int k = 0; k < controlCount_; ++k) {
        bool drop = controls_[k].source == source && (!name || controls_[k].name.view() == *name);
        // kept never exceeds k, so the copy cannot overwrite an entry still to be examined.
        if (!drop) controls_[kept++] = controls_[k];
    }
    controlCount_ = kept;
}

bool Input::hasControl(std::string_view name) const {
    for (int k = 0; k < controlCount_; ++k)
        if (controls_[k].name.view() == name) return true;
    return false;
}

// Dropping the counts is enough: entries beyond them are not read, and are rewritten when their
// slot is used again.
void Input::reset() {
    hardwareCount_ = 0;
    controlCount_ = 0;
}

}  // namespace engine::input
