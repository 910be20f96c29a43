/*
 * Turns window events into UI pointer calls, binding-router calls and four hardware axes. handle()
 * updates the Hold flags and the raw pad axes as events arrive, and updateAxes() samples that
 * state once a frame. Keys and pad buttons share change(), which holds a release back when no
 * frame has seen its press; pointers keep the same rule by hand. settleReleases() later plays what
 * was held back, so it has to run before the axes are sampled. While the mediation agent covers
 * the screen, new presses stay out of the router but releases still reach it.
 */
#include "app/DesktopInput.h"

#include <algorithm>
#include <cmath>

#include "app/AdOverlay.h"
#include "app/BindingRouter.h"
#include "input/Input.h"
#include "mediation/Agent.h"
#include "ui/UiSystem.h"

namespace app {
namespace {

using engine::Vec2;
using engine::input::Key;
using engine::input::PadAxis;
using engine::input::PadButton;
using engine::render::WindowEvent;

using engine::input::kLookXAxis;
using engine::input::kLookYAxis;
using engine::input::kMoveXAxis;
using engine::input::kMoveYAxis;

// Keys the player uses to leave a full-screen ad, as a back button would.
bool closesAd(Key k) {
    return k == Key::Escape || k == Key::Enter;
}

// The menu keys over an ad: its Close is all there is to reach, so they only show it.
bool menuKey(Key k) {
    return k == Key::Up || k == Key::Down || k == Key::Left || k == Key::Right || k == Key::Tab;
}
// Works on the raw event code, so a button number outside PadButton simply matches nothing.
bool menuPad(int b) {
    return b == static_cast<int>(PadButton::DpadUp) || b == static_cast<int>(PadButton::DpadDown) ||
           b == static_cast<int>(PadButton::DpadLeft) || b == static_cast<int>(PadButton::DpadRight);
}

// Shortens only, so a half-pushed stick keeps its length. Two keys giving (1, 1) become about
// (0.71, 0.71), which stops diagonals from being faster.
Vec2 clampToUnit(Vec2 v) {
    const float length = glm::length(v);
    return length > 1.f ? v / length : v;
}

}  // namespace

// ownRouter_ is declared before router_ in the class, so it is already built when router_ binds to
// it. Swapping those members would bind a reference through an unset pointer. A router passed in
// is not owned and must outlive this object.
DesktopInput::DesktopInput(engine::ui::UiSystem& ui, const AdOverlay& ads, BindingRouter* router)
    : ui_(ui),
      ads_(ads),
      ownRouter_(router ? nullptr : std::make_unique<BindingRouter>(ui, engine::Settings::get())),
      router_(router ? *router : *ownRouter_) {}

// Defaulted here because the header only forward-declares BindingRouter, and unique_ptr needs the
// complete type to delete it.
DesktopInput::~DesktopInput() = default;

// Scales the length and keeps the direction. With a dead zone of 0.2, a stick at (0.6, 0) gives
// (0.6 - 0.2) / 0.8 = 0.5, so output starts from 0 at the edge without a jump. The cap at 1 covers
// pads whose corners report more than unit length. deadZone must stay below 1, or the division
// breaks down.
Vec2 DesktopInput::applyDeadZone(Vec2 stick, float deadZone) {
    const float length = glm::length(stick);
    if (length <= deadZone || length <= 0.f) return Vec2(0.f);
    const float scaled = std::min(1.f, (length - deadZone) / (1.f - deadZone));
    return stick / length * scaled;
}

void DesktopInput::handle(const WindowEvent& e, Vec2 viewport) {
    auto& agent = engine::mediation::Agent::get();
    const bool pointer = e.type == WindowEvent::PointerDown || e.type == WindowEvent::PointerMove ||
                         e.type == WindowEvent::PointerUp;
    // Pointer ids index fixed arrays, so an id outside 0 to 15 is dropped before use. Other event
    // types skip the test, as they never use the id.
    if (pointer && (e.pointerId < 0 || e.pointerId >= kPointers)) return;
    const auto id = static_cast<std::size_t>(e.pointerId);
    switch (e.type) {
        case WindowEvent::PointerDown:
            // Pointer 0 is the mouse, and only its button 0 counts. PointerUp has the same test,
            // so another button can neither start nor end a press.
            if (e.pointerId == 0 && e.mouseButton != 0) return;
            ui_.focus().setRingVisible(false);
            // The same finger again before its last lift was played: that lift goes first.
            if (pointers_[id].late) releasePointer(e.pointerId);
            // A press the ad overlay takes is never marked held, so the matching PointerUp is
            // ignored and the UI sees neither half.
            if (ads_.pointerDown(e.position, viewport)) return;
            pointers_[id].held = true;
            pointers_[id].fresh = true;
            pointerAt_[id] = e.position;
            ui_.pointerDown(e.pointerId, e.position);
            return;
        case WindowEvent::PointerMove:
            // The player took the mouse (or a finger): the focus ring waits for the next menu key.
            if (e.pointerId == 0) ui_.focus().setRingVisible(false);
            // The finger has already lifted and its release is waiting. pointerAt_ must keep the
            // lift position, because releasePointer() reports it to the UI.
            if (pointers_[id].late) return;
            pointerAt_[id] = e.position;
            if (pointers_[id].held) ui_.pointerMove(e.pointerId, e.position);
            return;
        case WindowEvent::PointerUp:
            if (e.pointerId == 0 && e.mouseButton != 0) return;
            if (!pointers_[id].held || pointers_[id].late) return;
            pointerAt_[id] = e.position;
            // The same delay change() gives keys: a tap that began and ended since the last frame
            // stays held until updateAxes() has run once.
            if (pointers_[id].fresh) {
                pointers_[id].late = true;
                anyLate_ = true;
                return;
            }
            releasePointer(e.pointerId);
            return;
        case WindowEvent::KeyDown:
        case WindowEvent::KeyUp: {
            const bool down = e.type == WindowEvent::KeyDown;
            if (agent.covering()) {
                // The game underneath gets nothing; the keys it already holds let go.
                if (down && menuKey(static_cast<Key>(e.key))) ui_.focus().setRingVisible(true);
                // Auto-repeat is excluded so that a key already held when the ad appears does not
                // close it at once.
                if (down && !e.repeat && closesAd(static_cast<Key>(e.key))) agent.closeOverlay();
                // Releases still pass, otherwise a key pressed before the ad came up would stay
                // held after it closes.
                if (!down) key(e.key, false, false);
                return;
            }
            key(e.key, down, e.repeat);
            return;
        }
        case WindowEvent::PadAxis:
            // Stored raw, even under an ad; stick() applies the dead zone when it reads.
            // Out-of-range pads and axes are dropped.
            if (e.pad >= 0 && e.pad < kPads && e.padAxis >= 0 && e.padAxis < kPadAxes)
                padAxes_[static_cast<std::size_t>(e.pad)][static_cast<std::size_t>(e.padAxis)] = e.axisValue;
            return;
        case WindowEvent::PadButtonDown:
        case WindowEvent::PadButtonUp: {
            const bool down = e.type == WindowEvent::PadButtonDown;
            if (agent.covering()) {
                if (down && menuPad(e.padButton)) ui_.focus().setRingVisible(true);
                if (down && (e.padButton == static_cast<int>(PadButton::A) ||
                             e.padButton == static_cast<int>(PadButton::B) ||
                             e.padButton == static_cast<int>(PadButton::Start)))
                    agent.closeOverlay();
                if (!down) padButton(e.pad, e.padButton, false);
                return;
            }
            padButton(e.pad, e.padButton, down);
            return;
        }
        case WindowEvent::PadRemoved:
            if (e.pad >= 0 && e.pad < kPads) {
                const auto pad = static_cast<std::size_t>(e.pad);
                // The last reported values would otherwise keep pushing the stick after the pad is
                // gone.
                padAxes_[pad] = {};
                for (int b = 0; b < kPadButtons; ++b) padButton(e.pad, b, false);
            }
            return;
        default:
            return;
    }
}

// Example of a tap between two frames: the press sets held and fresh, the release sets late and
// leaves held on. The next updateAxes() clears fresh and still samples held as true; the one after
// it calls back with down false, and the first branch plays the release.
template <class Press, class Release>
void DesktopInput::change(Hold& h, bool down, Press press, Release release) {
    // A new press while a release waits plays that release first, then falls through to press(),
    // so the router sees down, up, down in order.
    if (h.late) {
        h.late = false;
        h.held = false;
        release();
        if (!down) return;
    }
    // A second press of something held, or a release of something not held, stops here. Callers
    // can therefore release everything without checking first.
    if (down == h.held) return;
    if (!down) {
        if (h.fresh) {
            h.late = true;
            anyLate_ = true;
            return;
        }
        h.held = false;
        release();
        return;
    }
    // A key a rebind took is never held: its release has nothing to let go of.
    if (press()) return;
    h.held = true;
    h.fresh = true;
}

void DesktopInput::key(int code, bool down, bool repeat) {
    if (code <= 0 || code >= kKeys) return;
    const auto k = static_cast<Key>(code);
    // Buttons ignore the keyboard's auto-repeat; a held arrow walks on through a menu.
    if (repeat) {
        if (down) router_.keyRepeat(k);
        return;
    }
    change(
        keys_[static_cast<std::size_t>(code)], down, [&] { return router_.keyDown(k); },
        [&] { router_.keyUp(k); });
}

void DesktopInput::padButton(int pad, int button, bool down) {
    if (pad < 0 || pad >= kPads || button < 0 || button >= kPadButtons) return;
    const auto b = static_cast<PadButton>(button);
    change(
        padButtons_[static_cast<std::size_t>(pad)][static_cast<std::size_t>(button)], down,
        [&] { return router_.padDown(b); }, [&] { router_.padUp(b); });
}

// Does not look at fresh, so callers decide whether the release may be played yet.
void DesktopInput::releasePointer(int id) {
    Hold& h = pointers_[static_cast<std::size_t>(id)];
    h.held = false;
    h.late = false;
    ui_.pointerUp(id, pointerAt_[static_cast<std::size_t>(id)]);
}

void DesktopInput::settleReleases(bool all) {
    if (anyLate_) {
        // Cleared before the scan because due() sets it again for each release that has to wait
        // another frame.
        anyLate_ = false;
        // A press no frame has seen yet keeps its release for the next one.
        auto due = [&](const Hold& h) {
            if (!h.late) return false;
            if (!h.fresh || all) return true;
            anyLate_ = true;
            return false;
        };
        for (int k = 1; k < kKeys; ++k)
            if (due(keys_[static_cast<std::size_t>(k)])) key(k, false, false);
        for (int pad = 0; pad < kPads; ++pad)
            for (int b = 0; b < kPadButtons; ++b)
                if (due(padButtons_[static_cast<std::size_t>(pad)][static_cast<std::size_t>(b)]))
                    padButton(pad, b, false);
        for (int id = 0; id < kPointers; ++id)
            if (due(pointers_[static_cast<std::size_t>(id)])) releasePointer(id);
    }
    // Must follow the scan. Clearing fresh earlier would make a tap's release due before any frame
    // had sampled its press.
    for (Hold& h : keys_) h.fresh = false;
    for (auto& pad : padButtons_)
        for (Hold& h : pad) h.fresh = false;
    for (Hold& h : pointers_) h.fresh = false;
}

void DesktopInput::refreshMoveBindings() {
    const engine::Settings& settings = router_.settings();
    // The separate flag forces the first read, since the settings' revision may equal the initial
    // moveRevision_ of 0.
    if (moveBindingsRead_ && settings.revision() == moveRevision_) return;
    moveBindingsRead_ = true;
    moveRevision_ = settings.revision();
    movePushes_.clear();
    for (int k = 0; k < settings.actionCount(); ++k) {
        const auto& action = settings.action(k);
        if (!action.axis) continue;
        const std::string_view axis = action.axis;
        if (axis != kMoveXAxis && axis != kMoveYAxis) continue;
        const auto& b = settings.binding(k);
        movePushes_.push_back({b.key, b.padButton, axis == kMoveYAxis ? 1 : 0, action.direction});
    }
}

bool DesktopInput::held(const MovePush& push) const {
    // Unknown and Count mark a missing key or button. Passing Count on to padHeld() would index
    // one past the end of the array.
    return (push.key != Key::Unknown && held(push.key)) ||
           (push.pad != PadButton::Count && padHeld(push.pad));
}

bool DesktopInput::padHeld(PadButton b) const {
    for (const auto& pad : padButtons_)
        if (pad[static_cast<std::size_t>(b)].held) return true;
    return false;
}

Vec2 DesktopInput::stick(PadAxis x, PadAxis y) const {
    // The pad pushed furthest wins, so a second idle pad cannot cancel the first.
    Vec2 best(0.f);
    for (const auto& pad : padAxes_) {
        // Pads report down as positive; the game's axes read up as positive.
        const Vec2 v = applyDeadZone(
            Vec2(pad[static_cast<std::size_t>(x)], -pad[static_cast<std::size_t>(y)]), kStickDeadZone);
        if (glm::length(v) > glm::length(best)) best = v;
    }
    return best;
}

void DesktopInput::updateAxes(float dt) {
    settleReleases(false);
    auto& input = engine::input::Input::get();
    // Held-back releases were settled above, so they are not stuck behind an ad. Returning here
    // also skips the left stick's menu steps and their repeat timer.
    if (engine::mediation::Agent::get().covering()) {
        for (const char* axis : {kMoveXAxis, kMoveYAxis, kLookXAxis, kLookYAxis})
            input.setHardwareAxis(axis, 0.f);
        return;
    }
    auto axisOf = [](bool negative, bool positive) {
        return (positive ? 1.f : 0.f) - (negative ? 1.f : 0.f);
    };
    refreshMoveBindings();
    // Pushes add up, so opposite directions cancel to 0, and a key and a d-pad button pushing the
    // same way give 2, which the clamp brings back to 1.
    Vec2 move(0.f);
    for (const MovePush& push : movePushes_)
        if (held(push)) move[push.axis] += push.direction;
    move = clampToUnit(move);
    // A key held by the console (`key W down`) is held only in the bindings, not on the keyboard.
    const Vec2 routed = router_.heldMove();
    // The sources compete by length instead of adding up, so keys and stick together are no faster
    // than one of them.
    if (glm::length(routed) > glm::length(move)) move = routed;
    const Vec2 leftStick = stick(PadAxis::LeftX, PadAxis::LeftY);
    if (glm::length(leftStick) > glm::length(move)) move = leftStick;
    stickThroughMenu(leftStick, dt);
    input.setHardwareAxis(kMoveXAxis, move.x);
    input.setHardwareAxis(kMoveYAxis, move.y);

    // Keys and sticks give a rate; the camera takes a per-frame amount, so scale by the frame time.
    Vec2 look(axisOf(held(Key::Left), held(Key::Right)), axisOf(held(Key::Down), held(Key::Up)));
    const Vec2 rightStick = stick(PadAxis::RightX, PadAxis::RightY);
    if (glm::length(rightStick) > glm::length(look)) look = rightStick;
    // At 60 frames a second the factor is 1 and a held arrow gives 0.8; at 30 it is 2 and gives
    // 1.6. The cap of 6, reached at 0.1 s, keeps a long stall from swinging the camera far.
    look *= kLookRate * std::clamp(dt * 60.f, 0.f, 6.f);
    input.setHardwareAxis(kLookXAxis, look.x);
    input.setHardwareAxis(kLookYAxis, look.y);
}

void DesktopInput::stickThroughMenu(Vec2 stick, float dt) {
    using Move = engine::ui::FocusNavigator::Move;
    const float length = glm::length(stick);
    if (length < kStickNavRelease) {
        stickMove_ = -1;
        return;
    }
    if (length < kStickNavPush && stickMove_ < 0) return;
    // Up is positive on the game's axes.
    const Move m = std::abs(stick.x) > std::abs(stick.y) ? (stick.x > 0 ? Move::Right : Move::Left)
                                                         : (stick.y > 0 ? Move::Up : Move::Down);
    // A new direction steps at once and restarts the longer first wait, even when the stick is
    // only in the band between release and push.
    if (static_cast<int>(m) != stickMove_) {
        stickMove_ = static_cast<int>(m);
        stickWait_ = kStickNavFirstRepeat;
        router_.navigate(m);
        return;
    }
    stickWait_ -= dt;
    if (stickWait_ > 0.f) return;
    // The wait restarts in full, so a slow frame gives one step at most and no burst to catch up.
    stickWait_ = kStickNavRepeat;
    router_.navigate(m);
}

// settleReleases(true) also clears every fresh flag, so the releases below go out now instead of
// turning late. The axes are zeroed here too, without waiting for the next updateAxes().
void DesktopInput::releaseAll() {
    // What waited for a frame goes first; nothing that follows waits.
    settleReleases(true);
    for (int k = 1; k < kKeys; ++k)
        if (keys_[static_cast<std::size_t>(k)].held) key(k, false, false);
    for (int pad = 0; pad < kPads; ++pad) {
        for (int b = 0; b < kPadButtons; ++b) padButton(pad, b, false);
        padAxes_[static_cast<std::size_t>(pad)] = {};
    }
    for (int id = 0; id < kPointers; ++id)
        if (pointers_[static_cast<std::size_t>(id)].held) releasePointer(id);
    stickMove_ = -1;
    auto& input = engine::input::Input::get();
    for (const char* axis : {kMoveXAxis, kMoveYAxis, kLookXAxis, kLookYAxis})
        input.setHardwareAxis(axis, 0.f);
}

}  // namespace app
