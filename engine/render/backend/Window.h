// The desktop window: an OpenGL 3.3 core context, its events and the connected gamepads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"
#include "render/WindowEvent.h"

namespace engine::render {

struct WindowOptions {
    // A hidden window still renders (into offscreen buffers), which is what tests want.
    bool hidden = false;
    bool vsync = true;
};

class Window {
  public:
    // Null, with the reason in error, when there is no display or no GL 3.3 context.
    static std::unique_ptr<Window> create(const std::string& title, int width, int height, std::string& error,
                                          const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Replaces the contents of out with everything that happened since the last call. F11 toggles
    // fullscreen here and is not passed on.
    void pollEvents(std::vector<WindowEvent>& out);

    Vec2 size() const;          // window pixels
    Vec2 drawableSize() const;  // framebuffer pixels (larger on high-DPI screens)
    void setFullscreen(bool on);
    bool fullscreen() const;
    void setTitle(const std::string& title);
    // Starts or stops TextInput events (and the on-screen keyboard where there is one).
    void setTextInput(bool on);

    // For the GL renderer: make its context current, present the back buffer.
    void makeCurrent();
    void swapBuffers();

  private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
