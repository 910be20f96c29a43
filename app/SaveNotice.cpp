/*
 * Draws the save messages as a rounded box with a coloured edge and white text, in two forms. The
 * strip takes its text from the store and remembers only which notice revision it saw last and
 * when. The centred box is stateless: its caller supplies text and colour choice on each call.
 */
#include "app/SaveNotice.h"

#include <algorithm>

#include "store/IntStore.h"
#include "ui/UiElement.h"

namespace app {

void SaveNotice::paint(engine::render::UiPainter& p, engine::Vec2 viewport, const engine::IntStore& store,
                       double now) {
    using engine::Vec2;
    using engine::Vec4;
    // Compares revisions, not texts, so the same words raised again get their full time. `now`
    // must be in seconds on one clock across calls.
    if (store.noticeRevision() != revision_) {
        revision_ = store.noticeRevision();
        since_ = now;
    }
    const bool waiting = store.unsaved() > 0;
    // With nothing unsaved, a notice 6.5 s old is gone; with one write still waiting it stays.
    if (store.notice().empty() || (!waiting && now - since_ > kShownSeconds)) return;
    const float s = std::max(0.6f, engine::ui::UiElement::scaleFor(viewport));
    const float size = 20.f * s;
    const Vec2 text = p.textSize(size, store.notice());
    const Vec2 pad(16.f * s, 8.f * s);
    // At scale 1, a 300 wide text in a 1280 viewport starts its box at 490 - 16 = 474 and ends it
    // at 806, leaving 474 on both sides.
    const Vec2 min((viewport.x - text.x) * 0.5f - pad.x, 10.f * s);
    const Vec2 max = min + text + pad * 2.f;
    // Amber while progress waits to be written, calm once it is.
    const Vec4 edge =
        waiting || !store.persistent() ? Vec4(0.95f, 0.52f, 0.16f, 1.f) : Vec4(0.3f, 0.75f, 0.45f, 1.f);
    p.rect(min, max, Vec4(0.05f, 0.06f, 0.1f, 0.92f), 6.f * s);
    p.rectOutline(min, max, edge, 6.f * s, 2.f * s);
    p.text(min + pad, size, Vec4(1.f), store.notice());
}

}  // namespace app

namespace app {

void SaveNotice::paintCentred(engine::render::UiPainter& p, engine::Vec2 viewport, const std::string& text,
                              bool waiting) {
    using engine::Vec2;
    using engine::Vec4;
    if (text.empty()) return;
    const float s = std::max(0.6f, engine::ui::UiElement::scaleFor(viewport));
    const float size = 28.f * s;
    const Vec2 extent = p.textSize(size, text);
    const Vec2 pad(24.f * s, 14.f * s);
    const Vec2 min = (viewport - extent) * 0.5f - pad;
    const Vec2 max = min + extent + pad * 2.f;
    const Vec4 edge = waiting ? Vec4(0.95f, 0.52f, 0.16f, 1.f) : Vec4(0.9f, 0.25f, 0.2f, 1.f);
    // The game behind is dimmed: nothing there answers any more.
    p.rect(Vec2(0.f), viewport, Vec4(0.f, 0.f, 0.f, 0.45f), 0.f);
    p.rect(min, max, Vec4(0.05f, 0.06f, 0.1f, 0.95f), 8.f * s);
    p.rectOutline(min, max, edge, 8.f * s, 2.f * s);
    p.text(min + pad, size, Vec4(1.f), text);
}

}  // namespace app
