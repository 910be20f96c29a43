// What the player is told about their progress, as a strip across the top of the window: a save
// that could not be written (while it is retried), one that cannot be written this session, a
// damaged file that was set aside, and the moment saving works again.
#pragma once

#include <cstdint>
#include <string>

#include "core/Math.h"
#include "render/UiPainter.h"

namespace engine {
class IntStore;
}

namespace app {

class SaveNotice {
  public:
    // A notice that reports an event stays this long; one about writes still waiting stays while
    // they wait.
    static constexpr double kShownSeconds = 6.0;

    void paint(engine::render::UiPainter& p, engine::Vec2 viewport, const engine::IntStore& store,
               double now);

    // One line in the notice's strip, amber while `waiting`, red otherwise ("" draws nothing).
    static void paintCentred(engine::render::UiPainter& p, engine::Vec2 viewport, const std::string& text,
                             bool waiting);

  private:
    std::uint32_t revision_ = 0;
    double since_ = 0.0;
};

}  // namespace app
