/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into WindowEvent values.
 * Window::create starts SDL's video and gamepad subsystems, fills an Impl with the window and
 * context, and opens the pads already plugged in; the Impl's destructor undoes all of that, also
 * when creation stops half way. pollEvents drains the queue, passes keys, buttons and axes through
 * the map functions, and swaps SDL's finger and pad ids for slots in the Impl's tables. Events
 * without a counterpart are dropped. F11 and setFullscreen both go through toggleFullscreen, which
 * keeps the fullscreen flag.
 */
#include "render/backend/Window.h"

#include <SDL.h>

#include <array>

#include "core/Log.h"
#include "input/InputCodes.h"

namespace engine::render {
namespace {

using input::Key;
using input::PadAxis;
using input::PadButton;

// Further fingers get no slot. With ten down, an eleventh is ignored until it is lifted and put
// down again, because a moving finger cannot claim a slot that has become free.
constexpr int kMaxFingers = 10;
// A browser tab that is hidden keeps the canvas's focus, so hiding counts as losing it there.
#ifdef __EMSCRIPTEN__
constexpr bool kHiddenLosesFocus = true;
#else
// On the desktop a hidden event matches no branch in pollEvents and is skipped; focus changes come
// from SDL's own focus events.
constexpr bool kHiddenLosesFocus = false;
#endif
// Once eight pads are open, openPad returns -1 for a ninth and no PadAdded event is sent for it.
constexpr int kMaxPads = 8;

// Works on SDL keycodes, not scancodes, so the result follows the user's keyboard layout. The
// letter, digit and function key ranges are mapped by offset: SDLK_c is two past SDLK_a and
// becomes Key::A + 2. That holds only while the Key enumerators of each range stay consecutive and
// in the same order.
Key mapKey(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    // pollEvents compares the result with Key::F11 for the fullscreen switch, so this range has to
    // keep covering it.
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        // The keypad's Enter is merged with the main one, so later code cannot tell the two apart.
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKQUOTE:
            return Key::Backquote;
        case SDLK_MINUS:
            return Key::Minus;
        case SDLK_EQUALS:
            return Key::Equals;
        case SDLK_LEFTBRACKET:
            return Key::LeftBracket;
        case SDLK_RIGHTBRACKET:
            return Key::RightBracket;
        case SDLK_BACKSLASH:
            return Key::Backslash;
        case SDLK_SEMICOLON:
            return Key::Semicolon;
        case SDLK_QUOTE:
            return Key::Apostrophe;
        case SDLK_COMMA:
            return Key::Comma;
        case SDLK_PERIOD:
            return Key::Period;
        case SDLK_SLASH:
            return Key::Slash;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_INSERT:
            return Key::Insert;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftCtrl;
        case SDLK_RCTRL:
            return Key::RightCtrl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            return Key::Unknown;
    }
}

// Gives the axis as the plain int that WindowEvent carries. An axis not listed gives -1, which
// pollEvents takes as a sign to drop the event.
int mapPadAxis(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return static_cast<int>(PadAxis::LeftX);
        case SDL_CONTROLLER_AXIS_LEFTY:
            return static_cast<int>(PadAxis::LeftY);
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return static_cast<int>(PadAxis::RightX);
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return static_cast<int>(PadAxis::RightY);
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return static_cast<int>(PadAxis::TriggerLeft);
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return static_cast<int>(PadAxis::TriggerRight);
        default:
            return -1;
    }
}

// Follows the same convention as mapPadAxis: -1 for a button not listed, and pollEvents then sends
// nothing.
int mapPadButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return static_cast<int>(PadButton::A);
        case SDL_CONTROLLER_BUTTON_B:
            return static_cast<int>(PadButton::B);
        case SDL_CONTROLLER_BUTTON_X:
            return static_cast<int>(PadButton::X);
        case SDL_CONTROLLER_BUTTON_Y:
            return static_cast<int>(PadButton::Y);
        case SDL_CONTROLLER_BUTTON_BACK:
            return static_cast<int>(PadButton::Back);
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return static_cast<int>(PadButton::Guide);
        case SDL_CONTROLLER_BUTTON_START:
            return static_cast<int>(PadButton::Start);
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return static_cast<int>(PadButton::LeftStick);
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return static_cast<int>(PadButton::RightStick);
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return static_cast<int>(PadButton::LeftShoulder);
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return static_cast<int>(PadButton::RightShoulder);
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return static_cast<int>(PadButton::DpadUp);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return static_cast<int>(PadButton::DpadDown);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return static_cast<int>(PadButton::DpadLeft);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return static_cast<int>(PadButton::DpadRight);
        default:
            return -1;
    }
}

// The numbering differs from SDL's, where middle is 2 and right is 3. Here right is 1 and middle
// is 2, so the value cannot be had by subtracting one.
int mapMouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

// Owns the SDL objects and keeps SDL's types out of the header. The handles start null, so the
// destructor can run on an Impl that create has filled only in part.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool fullscreen = false;
    // Touch fingers get small ids (slot + 1) so the UI can key on them; SDL's ids are arbitrary.
    std::array<SDL_FingerID, kMaxFingers> fingers{};
    // An entry of fingers means something only while its flag here is set. The flag is separate
    // because no finger id can be set aside to mean "free".
    std::array<bool, kMaxFingers> fingerUsed{};
    // The index is the pad number sent in events, and null marks a free slot. Unplugging one pad
    // clears its own entry only, so the others keep their numbers.
    std::array<SDL_GameController*, kMaxPads> pads{};

    // The order matters: pads are closed before their subsystem quits, and the context goes before
    // the window it was made for. The quit at the end balances the one successful
    // SDL_InitSubSystem in create.
    ~Impl() {
        for (SDL_GameController*& pad : pads) {
            if (pad) SDL_GameControllerClose(pad);
        }
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    }

    // Finds the slot of a finger, or with claim set gives it the lowest free one. With fingers A
    // and B in slots 0 and 1, lifting A lets the next finger take slot 0. A finger that already
    // has a slot keeps it, even if claim is set.
    int fingerSlot(SDL_FingerID id, bool claim) {
        for (int i = 0; i < kMaxFingers; ++i) {
            if (fingerUsed[i] && fingers[i] == id) return i;
        }
        // A move or lift of a finger that never got a slot ends here, and the caller drops the
        // event.
        if (!claim) return -1;
        for (int i = 0; i < kMaxFingers; ++i) {
            if (!fingerUsed[i]) {
                fingerUsed[i] = true;
                fingers[i] = id;
                return i;
            }
        }
        return -1;
    }

    // Returns the pad's slot, or -1 when it could not be opened or every slot is taken.
    int openPad(int deviceIndex) {
        // A joystick for which SDL has no controller mapping is not opened, so it never takes up a
        // slot.
        if (!SDL_IsGameController(deviceIndex)) return -1;
        // A device index shifts as devices come and go, while the instance id stays with the
        // device as long as it is connected, so open pads are recognised by the id. SDL also
        // queues an "added" event for pads present at startup, which create has opened already;
        // returning their existing slot avoids opening them twice and still lets pollEvents report
        // PadAdded.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        const int existing = padSlot(id);
        if (existing >= 0) return existing;
        for (int i = 0; i < kMaxPads; ++i) {
            if (pads[i]) continue;
            pads[i] = SDL_GameControllerOpen(deviceIndex);
            if (!pads[i]) {
                logf(LogLevel::Warning, "render", "cannot open gamepad %d: %s", deviceIndex, SDL_GetError());
                return -1;
            }
            logf(LogLevel::Info, "render", "gamepad %d: %s", i, SDL_GameControllerName(pads[i]));
            return i;
        }
        return -1;
    }

    // Asks each open pad for its instance id instead of storing ids beside the handles, so there
    // is no second table to keep in step with pads.
    int padSlot(SDL_JoystickID id) const {
        for (int i = 0; i < kMaxPads; ++i) {
            if (pads[i] && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads[i])) == id) return i;
        }
        return -1;
    }

    // The flag is flipped first because the call reads the new value, and flipped back on failure
    // so that it goes on describing the window. The desktop kind of fullscreen keeps the display's
    // resolution and does not switch its video mode.
    void toggleFullscreen() {
        fullscreen = !fullscreen;
        if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            logf(LogLevel::Warning, "render", "fullscreen switch failed: %s", SDL_GetError());
            fullscreen = !fullscreen;
        }
    }

    // These are the units mouse events use, not framebuffer pixels; pollEvents scales touches by
    // this size so both kinds of pointer agree.
    Vec2 windowSize() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return Vec2(static_cast<float>(w), static_cast<float>(h));
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete; in the header the unique_ptr could not delete it.
Window::~Window() = default;

// Each failure puts SDL's message into error before returning null. The message is copied before
// the Impl is destroyed, so SDL calls made during the cleanup cannot replace it.
std::unique_ptr<Window> Window::create(const std::string& title, int width, int height, std::string& error,
                                       const WindowOptions& options) {
    error.clear();
    // The hint is a negative one: "0" leaves high-DPI drawables allowed, so that the ALLOW_HIGHDPI
    // flag below can take effect.
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return nullptr;
    }
    // Made only after the subsystems have started, because its destructor quits them. From here on
    // an early return needs no cleanup of its own.
    auto impl = std::make_unique<Impl>();
#ifdef __EMSCRIPTEN__
    // OpenGL ES 3.0, which the browser gives as WebGL2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    // The attributes have to be set before SDL_CreateWindow, since SDL uses them to choose the
    // window's pixel format as well as the context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // With multisampling the renderer draws into buffers of its own; without, straight into the
    // window, which then needs a depth buffer. It never needs the window's multisampling.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    impl->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!impl->window) {
        error = std::string("cannot open window: ") + SDL_GetError();
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        error = std::string("cannot create OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    // The swap interval belongs to the current context, so this has to come before the vsync call.
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // Missing vsync is no reason to fail: it is logged and the window is still returned. A driver
    // that refuses to turn it off is passed over quietly.
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync) {
        logf(LogLevel::Warning, "render", "no vsync: %s", SDL_GetError());
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) impl->openPad(i);
    // Uses new directly because make_unique cannot reach the private constructor.
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

// One SDL event gives at most one WindowEvent. Inside the switch, break leads to the push_back at
// the end of the loop, while continue goes straight to the next SDL event and discards this one; a
// new case has to pick the right one.
void Window::pollEvents(std::vector<WindowEvent>& out) {
    out.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        WindowEvent ev;
        switch (e.type) {
            case SDL_QUIT:
                ev.type = WindowEvent::Quit;
                break;
            case SDL_WINDOWEVENT:
                // SIZE_CHANGED comes for changes made by the program, such as a fullscreen switch,
                // as well as for the user's resizing. The new size travels in the position field,
                // in window units.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    ev.type = WindowEvent::Resized;
                    ev.position = impl_->windowSize();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                           (kHiddenLosesFocus && e.window.event == SDL_WINDOWEVENT_HIDDEN)) {
                    ev.type = WindowEvent::FocusLost;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    ev.type = WindowEvent::FocusGained;
                } else {
                    continue;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive on their own below; the copies SDL makes for the mouse would double them.
                if (e.button.which == SDL_TOUCH_MOUSEID) continue;
                ev.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::PointerDown : WindowEvent::PointerUp;
                ev.mouseButton = mapMouseButton(e.button.button);
                ev.position = Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                ev.type = WindowEvent::PointerMove;
                ev.position = Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Only a finger going down may claim a slot.
                const int slot = impl_->fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (slot < 0) continue;
                // The slot is freed after the lookup, so the lift still carries its id while the
                // next finger down can reuse it.
                if (e.type == SDL_FINGERUP) impl_->fingerUsed[slot] = false;
                ev.type = e.type == SDL_FINGERDOWN ? WindowEvent::PointerDown
                          : e.type == SDL_FINGERUP ? WindowEvent::PointerUp
                                                   : WindowEvent::PointerMove;
                ev.pointerId = slot + 1;
                // SDL gives touches as fractions of the window: (0.5, 0.25) in a 1280 by 720
                // window becomes (640, 180).
                ev.position = Vec2(e.tfinger.x, e.tfinger.y) * impl_->windowSize();
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const Key key = mapKey(e.key.keysym.sym);
                if (key == Key::F11) {
                    // Key repeat is ignored, or holding F11 would flip the mode over and over. The
                    // release is swallowed as well, so the receiver never sees a key go up that
                    // did not go down.
                    if (e.type == SDL_KEYDOWN && !e.key.repeat) impl_->toggleFullscreen();
                    continue;
                }
                if (key == Key::Unknown) continue;
                ev.type = e.type == SDL_KEYDOWN ? WindowEvent::KeyDown : WindowEvent::KeyUp;
                ev.key = static_cast<int>(key);
                ev.repeat = e.key.repeat != 0;
                break;
            }
            case SDL_TEXTINPUT:
                ev.type = WindowEvent::TextInput;
                // This is the UTF-8 text that typing produced. It comes besides the key events, so
                // one key press can yield both a KeyDown and a TextInput.
                ev.text = e.text.text;
                break;
            case SDL_CONTROLLERDEVICEADDED: {
                // For an added device, which is a device index; in the removed, axis and button
                // events it is an instance id. Hence openPad here and padSlot below.
                const int slot = impl_->openPad(e.cdevice.which);
                if (slot < 0) continue;
                ev.type = WindowEvent::PadAdded;
                ev.pad = slot;
                break;
            }
            case SDL_CONTROLLERDEVICEREMOVED: {
                // A device that was never opened as a pad has no slot, so its removal is not
                // reported.
                const int slot = impl_->padSlot(e.cdevice.which);
                if (slot < 0) continue;
                SDL_GameControllerClose(impl_->pads[slot]);
                // Clearing the entry frees the slot for the next pad and keeps the destructor from
                // closing this one again.
                impl_->pads[slot] = nullptr;
                ev.type = WindowEvent::PadRemoved;
                ev.pad = slot;
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                const int slot = impl_->padSlot(e.caxis.which);
                const int axis = mapPadAxis(e.caxis.axis);
                if (slot < 0 || axis < 0) continue;
                ev.type = WindowEvent::PadAxis;
                ev.pad = slot;
                ev.padAxis = axis;
                // The raw value runs from -32768 to 32767, so each side is divided by its own
                // limit to reach exactly -1 and 1. For example, -16384 gives -0.5.
                ev.axisValue = e.caxis.value < 0 ? e.caxis.value / 32768.f : e.caxis.value / 32767.f;
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                const int slot = impl_->padSlot(e.cbutton.which);
                const int button = mapPadButton(e.cbutton.button);
                if (slot < 0 || button < 0) continue;
                ev.type = e.type == SDL_CONTROLLERBUTTONDOWN ? WindowEvent::PadButtonDown
                                                             : WindowEvent::PadButtonUp;
                ev.pad = slot;
                ev.padButton = button;
                break;
            }
            default:
                continue;
        }
        out.push_back(std::move(ev));
    }
}

Vec2 Window::size() const {
    return impl_->windowSize();
}

// The size to use for viewports and framebuffers: at a display scale of two, a 1280 by 720 window
// may have a 2560 by 1440 drawable.
Vec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

// Does nothing when the mode is already right. A failed switch is only logged, so a caller that
// needs to know should ask fullscreen() afterwards.
void Window::setFullscreen(bool on) {
    if (on != impl_->fullscreen) impl_->toggleFullscreen();
}

bool Window::fullscreen() const {
    return impl_->fullscreen;
}
void Window::setTitle(const std::string& title) {
    SDL_SetWindowTitle(impl_->window, title.c_str());
}

// SDL keeps this state for the whole program, not per window.
void Window::setTextInput(bool on) {
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// OpenGL calls go to whichever context is current on the thread, so this is needed before drawing
// if another one may have been made current.
void Window::makeCurrent() {
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
}
// With vsync on, this may wait for the display's refresh and so set the pace of the caller's loop.
void Window::swapBuffers() {
    SDL_GL_SwapWindow(impl_->window);
}

}  // namespace engine::render
