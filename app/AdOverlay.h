// The test ads the mediation agent puts on screen, drawn over the game: a full-screen interstitial
// with a close button that wakes up after a few seconds, a rewarded video counting down to its
// reward, and a banner strip at the top or bottom edge. Honest about being test ads.
#pragma once

#include "core/Math.h"
#include "render/UiPainter.h"
#include "ui/UiRect.h"

namespace app {

class AdOverlay {
  public:
    // Draws whatever the agent shows now; nothing when no ad is up. With `focusRing` (a menu key was
    // the last thing used) a lit Close wears the menus' focus ring: it is what Enter, Esc, A or B press.
    void paint(engine::render::UiPainter& painter, engine::Vec2 viewport, bool focusRing = false) const;

    // A press at `pos` (window pixels). True when an ad took it: everything while a full-screen ad
    // covers the game (its close button closes it), and presses on a banner.
    bool pointerDown(engine::Vec2 pos, engine::Vec2 viewport) const;

    // Where the full-screen ad's close button is; empty when no full-screen ad is up.
    static engine::ui::UiRect closeButton(engine::Vec2 viewport);
    // The banner strip; empty when no banner is visible.
    static engine::ui::UiRect banner(engine::Vec2 viewport);

  private:
    void paintFullScreen(engine::render::UiPainter& painter, engine::Vec2 viewport, bool focusRing) const;
    void paintBanner(engine::render::UiPainter& painter, engine::Vec2 viewport) const;
};

}  // namespace app
