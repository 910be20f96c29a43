// The renderer seen by the engine loop. One frame is:
//   beginFrame(); drawScene(frame); ...ui() calls...; endFrame();
// after which screenshot() can save what was just shown.
#pragma once

#include <string>

#include "core/Math.h"
#include "render/FrameData.h"
#include "render/RenderQuality.h"
#include "render/UiPainter.h"

namespace engine::render {

class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void beginFrame() = 0;
    // The lit 3D pass with shadows; a frame without it shows the previous clear colour.
    virtual void drawScene(const FrameData& frame) = 0;
    // Valid between beginFrame() and endFrame(); shapes are drawn over the scene in call order.
    virtual UiPainter& ui() = 0;
    // Draws the UI and presents the frame.
    virtual void endFrame() = 0;
    // Writes the last finished frame (scene and UI) as a PNG. False, with a log line, when there is no
    // image to save or the file cannot be written.
    virtual bool screenshot(const std::string& pngPath) = 0;
    // Size of the drawing area in window pixels (the unit of UI coordinates and pointer events).
    virtual Vec2 viewportSize() const = 0;

    // Takes effect at the next beginFrame().
    virtual void setQuality(const RenderQuality& quality) { quality_ = quality; }
    const RenderQuality& quality() const { return quality_; }
    // The device that draws, as its driver names it ("" when nothing draws).
    virtual std::string deviceName() const { return {}; }
    // The next finished frame is kept for screenshot() even where frames are otherwise drawn
    // straight into the window.
    virtual void keepNextFrame() {}

  protected:
    RenderQuality quality_;
};

}  // namespace engine::render
