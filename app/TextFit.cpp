#include "app/TextFit.h"

#include <vector>

#include "core/GameObject.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace app {
namespace {

struct Drawn {
    const engine::GameObject* object;
    const engine::GameObject* screen;  // the canvas's child it belongs to
    engine::ui::UiRect covers;
    std::size_t order;  // in the order things are painted
};

// An image painted over part of a screen: a text wholly under an opaque one is not seen, and one
// dense enough to read as a panel cuts a text half beneath it.
struct Cover {
    const engine::GameObject* screen;
    engine::ui::UiRect rect;
    std::size_t order;
    bool opaque;
};

constexpr float kOpaque = 0.99f;
constexpr float kPanel = 0.8f;

struct Found {
    std::vector<Drawn> drawn;
    std::vector<Cover> covers;
    std::size_t order = 0;
    std::string problems;
};

// A pixel of slack: a text that fits exactly may round either way.
constexpr float kSlack = 1.f;

bool overlap(const engine::ui::UiRect& a, const engine::ui::UiRect& b) {
    return a.min.x + kSlack < b.max.x && b.min.x + kSlack < a.max.x && a.min.y + kSlack < b.max.y &&
           b.min.y + kSlack < a.max.y;
}

bool inside(const engine::ui::UiRect& inner, const engine::ui::UiRect& outer) {
    return inner.min.x + kSlack >= outer.min.x && inner.min.y + kSlack >= outer.min.y &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

void collect(const engine::GameObject& o, const engine::GameObject* screen,
             engine::render::UiPainter& painter, Found& found) {
    if (!o.activeSelf()) return;
    if (const auto* e = o.getComponent<engine::ui::UiElement>(); e && !e->painted) return;
    if (const auto* image = o.getComponent<engine::ui::Image>();
        image && image->enabled() && image->alpha >= kPanel)
        found.covers.push_back({screen, image->rect(), found.order++, image->alpha >= kOpaque});
    std::string& problems = found.problems;
    const auto note = [&problems](const std::string& line) {
        problems += (problems.empty() ? "" : "; ") + line;
    };
    const auto check = [&](const engine::ui::UiRect& box, float size, engine::ui::TextAlign align,
                           const std::string& text) {
        if (text.empty() || size <= 0.f) return;
        const engine::ui::TextPlacement placed = engine::ui::placeText(painter, box, size, align, text);
        if (!inside(placed.covers, box)) note(o.path() + " spills out of its place");
        found.drawn.push_back({&o, screen, placed.covers, found.order++});
    };
    if (const auto* t = o.getComponent<engine::ui::Text>(); t && t->enabled() && t->alpha > 0.f)
        check(t->rect(), t->fontSize * t->layoutScale(), t->align, t->text);
    if (const auto* b = o.getComponent<engine::ui::Button>(); b && b->enabled() && b->alpha > 0.f)
        check(b->labelBox(), b->labelSize(), engine::ui::TextAlign::Center, b->label);
    for (const engine::GameObject* child : o.children())
        collect(*child, screen ? screen : child, painter, found);
}

}  // namespace

std::string textFitProblems(engine::World& world, engine::render::UiPainter& painter,
                            const engine::ui::UiRect& banner) {
    Found found;
    for (const engine::ui::Canvas* canvas : engine::ui::Canvas::enabledCanvases()) {
        if (&canvas->world() != &world || !canvas->gameObject().activeInHierarchy()) continue;
        collect(canvas->gameObject(), nullptr, painter, found);
    }
    std::vector<Drawn> drawn;
    std::string& problems = found.problems;
    for (const Drawn& d : found.drawn) {
        bool hidden = false;
        for (const Cover& c : found.covers)
            hidden = hidden || (c.opaque && c.order > d.order && inside(d.covers, c.rect));
        if (hidden) continue;
        drawn.push_back(d);
        // Under a panel of another screen painted over it: partly, the player reads a cut line;
        // wholly, under one not quite opaque, a ghost of the line shows through the panel's own.
        for (const Cover& c : found.covers) {
            if (c.order < d.order || c.screen == d.screen || !overlap(d.covers, c.rect)) continue;
            const bool whole = inside(d.covers, c.rect);
            if (whole && c.opaque) continue;
            problems += (problems.empty() ? "" : "; ") + d.object->path() +
                        (whole ? " shows through " : " is cut by ") +
                        (c.screen ? c.screen->path() : std::string("a panel"));
            break;
        }
    }
    // The banner is painted over every screen: a text beneath it is cut for the player.
    if (banner.size().x > 0.f)
        for (const Drawn& d : drawn)
            if (overlap(d.covers, banner))
                problems += (problems.empty() ? "" : "; ") + d.object->path() + " lies under the banner";
    for (std::size_t a = 0; a < drawn.size(); ++a)
        for (std::size_t b = a + 1; b < drawn.size(); ++b)
            if (drawn[a].screen == drawn[b].screen && overlap(drawn[a].covers, drawn[b].covers))
                problems += (problems.empty() ? "" : "; ") + drawn[a].object->path() + " overlaps " +
                            drawn[b].object->path();
    return problems.empty() ? "-" : problems;
}

}  // namespace app
