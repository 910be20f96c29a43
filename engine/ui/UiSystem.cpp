#include "ui/UiSystem.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Joystick.h"
#include "ui/LookArea.h"
#include "ui/TouchLayout.h"
#include "ui/UiElement.h"

namespace engine::ui {
namespace {

constexpr int kMaxHeldMatches = 32;

bool isCanvasRoot(const GameObject& o) {
    auto* c = o.getComponent<Canvas>();
    return c && c->enabled();
}

// A nested canvas draws as a root of its own, with its own sort order.
bool walksInto(const GameObject& child) {
    return child.activeSelf() && !isCanvasRoot(child);
}

UiElement* enabledElement(Component* c) {
    auto* e = componentAs<UiElement>(c);
    return e && e->enabled() ? e : nullptr;
}

// Off when it or an element above it is not painted (a screen in front hides it).
bool isPainted(const UiElement& e) {
    for (const GameObject* o = &e.gameObject(); o; o = o->parent())
        if (const auto* element = o->getComponent<UiElement>(); element && !element->painted) return false;
    return true;
}

bool isControl(UiElement* e) {
    return componentAs<Button>(e) || componentAs<Joystick>(e) || componentAs<LookArea>(e);
}

void layoutTree(GameObject& o, const UiRect& parent, float scale) {
    // Children sit in the rect of the object's first element, or in the parent's when it has none.
    UiRect inner = parent;
    bool first = true;
    const TouchLayout* touch = TouchLayout::used() ? o.getComponent<TouchLayout>() : nullptr;
    if (touch && !touch->enabled()) touch = nullptr;
    for (const auto& c : o.components())
        if (UiElement* e = enabledElement(c.get())) {
            if (first && touch) {
                e->layoutAt(parent, scale, touch->anchorMin, touch->anchorMax, touch->offsetMin,
                            touch->offsetMax);
            } else {
                e->layout(parent, scale);
            }
            if (componentAs<Button>(e)) e->growTo(Vec2(UiElement::minControlSize()));
            if (first) inner = e->rect();
            first = false;
        }
    for (GameObject* child : o.children())
        if (walksInto(*child)) layoutTree(*child, inner, scale);
}

// Parent before children, earlier siblings first: the order things are drawn in.
template <class F>
void forEachElement(GameObject& o, F& visit) {
    for (const auto& c : o.components())
        if (UiElement* e = enabledElement(c.get())) visit(*e);
    for (GameObject* child : o.children())
        if (walksInto(*child)) forEachElement(*child, visit);
}

// The reverse of the drawing order: what is drawn last is on top.
UiElement* hitTree(GameObject& o, Vec2 pos) {
    const auto& children = o.children();
    for (std::size_t k = children.size(); k-- > 0;)
        if (walksInto(*children[k]))
            if (UiElement* e = hitTree(*children[k], pos)) return e;
    const auto& comps = o.components();
    for (std::size_t k = comps.size(); k-- > 0;)
        if (UiElement* e = enabledElement(comps[k].get()); e && e->blocksPointer && e->rect().contains(pos))
            return e;
    return nullptr;
}

}  // namespace

UiSystem::UiSystem(World& world, Vec2 viewportSize) : world_(world), viewport_(viewportSize) {
    order_.reserve(16);
}

void UiSystem::setViewport(Vec2 size) {
    viewport_ = size;
    layout();
}

float UiSystem::scale() const {
    return UiElement::scaleFor(safeArea().size());
}

void UiSystem::setSafeInsets(Vec2 topLeft, Vec2 bottomRight) {
    insetMin_ = glm::max(topLeft, Vec2(0.f));
    insetMax_ = glm::max(bottomRight, Vec2(0.f));
    layout();
}

UiRect UiSystem::safeArea() const {
    // Insets larger than the window (a tiny window) leave it whole rather than inside out.
    if (insetMin_.x + insetMax_.x >= viewport_.x || insetMin_.y + insetMax_.y >= viewport_.y)
        return UiRect{Vec2(0.f), viewport_};
    return UiRect{insetMin_, viewport_ - insetMax_};
}

// [Layout] -------------------------------------------------------------------------------------

const std::vector<Canvas*>& UiSystem::sortedCanvases() {
    order_.clear();
    for (Canvas* c : Canvas::enabledCanvases()) {
        if (&c->world() != &world_ || !c->gameObject().activeInHierarchy()) continue;
        // Insertion keeps canvases of equal sort order in the order they were enabled.
        auto at = order_.end();
        while (at != order_.begin() && (*(at - 1))->sortOrder > c->sortOrder) --at;
        order_.insert(at, c);
    }
    return order_;
}

void UiSystem::layout() {
    const UiRect area = safeArea();
    const float s = scale();
    for (Canvas* c : sortedCanvases()) layoutTree(c->gameObject(), area, s);
}

void UiSystem::draw() {
    if (layoutEachFrame_) layout();
}

// [Pointers] -----------------------------------------------------------------------------------

UiSystem::Hit UiSystem::hitTest(Vec2 pos) {
    Hit hit;
    const auto& canvases = sortedCanvases();
    for (std::size_t k = canvases.size(); k-- > 0 && !hit.element;)
        hit.element = hitTree(canvases[k]->gameObject(), pos);
    if (!hit.element) return hit;
    // A touch on a control's image or label belongs to the control.
    for (GameObject* o = &hit.element->gameObject(); o && !hit.control; o = o->parent()) {
        for (const auto& c : o->components())
            if (UiElement* e = enabledElement(c.get()); e && isControl(e)) {
                hit.control = e;
                break;
            }
        if (isCanvasRoot(*o)) break;
    }
    return hit;
}

UiElement* UiSystem::elementAt(Vec2 pos) {
    layout();
    return hitTest(pos).element;
}

bool UiSystem::pointerOverUi(Vec2 pos) {
    return elementAt(pos) != nullptr;
}

UiSystem::Capture* UiSystem::findCapture(int id) {
    for (Capture& c : captures_)
        if (c.used && c.id == id) return &c;
    return nullptr;
}

bool UiSystem::pointerDown(int id, Vec2 pos) {
    // A press we never saw lift (focus lost mid-drag) ends here.
    if (findCapture(id)) pointerUp(id, pos);
    layout();
    Hit hit = hitTest(pos);
    if (!hit.control) return hit.element != nullptr;

    Capture* slot = nullptr;
    for (Capture& c : captures_)
        if (!c.used) {
            slot = &c;
            break;
        }
    if (!slot) {
        logf(LogLevel::Warning, "ui", "pointer %d ignored: %d pointers are already held", id, kMaxPointers);
        return true;
    }
    if (auto* b = componentAs<Button>(hit.control)) {
        if (!b->interactable) return true;
        b->pointerDown();
    } else if (auto* j = componentAs<Joystick>(hit.control)) {
        j->dragTo(pos);
    }
    *slot = Capture{true, id, Ref<UiElement>(hit.control), pos};
    return true;
}

void UiSystem::pointerMove(int id, Vec2 pos) {
    Capture* cap = findCapture(id);
    if (!cap) return;
    UiElement* control = cap->control.get();
    if (!control || !control->isActiveAndEnabled()) {
        *cap = Capture{};
        return;
    }
    if (auto* j = componentAs<Joystick>(control)) j->dragTo(pos);
    if (auto* l = componentAs<LookArea>(control)) l->dragBy(pos - cap->last);
    cap->last = pos;
}

void UiSystem::pointerUp(int id, Vec2 pos) {
    Capture* cap = findCapture(id);
    if (!cap) return;
    Capture held = *cap;
    *cap = Capture{};
    UiElement* control = held.control.get();
    if (!control) return;
    if (auto* b = componentAs<Button>(control)) {
        // Decided before the release runs: its listeners may hide the button.
        layout();
        bool over = hitTest(pos).control == b;
        b->pointerUp();
        if (over) b->click();
    } else if (auto* j = componentAs<Joystick>(control)) {
        j->endDrag();
    } else if (auto* l = componentAs<LookArea>(control)) {
        if (l->isActiveAndEnabled()) l->dragBy(pos - held.last);
    }
}

void UiSystem::frameStart(float) {
    for (LookArea* l : LookArea::enabledAreas())
        if (&l->world() == &world_) l->latchFrame();
}

void UiSystem::sceneUnloading() {
    // The controls are about to go; a finger still down starts afresh on the new scene.
    for (Capture& c : captures_) c = Capture{};
    focus_.forget();
}

// [Keys] ---------------------------------------------------------------------------------------

void UiSystem::setActionNames(std::function<int(std::string_view)> actionNamed) {
    actionNamed_ = std::move(actionNamed);
    ++actionNamesGeneration_;
}

const Button::Triggers& UiSystem::triggersOf(Button& button) {
    return button.triggers([this](std::string_view name) { return actionNamed_ ? actionNamed_(name) : -1; },
                           actionNamesGeneration_);
}

bool UiSystem::holdButtons(int code, int action, bool pad, bool down) {
    // Gather first: a button's listeners may open panels whose buttons share the key.
    std::array<Ref<Button>, kMaxHeldMatches> matches{};
    int count = 0;
    // A key presses a button only where a pointer could: one covered by a panel in front of it (the
    // pause button under the pause panel) is left alone. Releases reach every held button.
    if (down) layout();
    auto collect = [&](UiElement& e) {
        auto* b = componentAs<Button>(&e);
        if (!b || count >= kMaxHeldMatches) return;
        const Button::Triggers& t = triggersOf(*b);
        const bool named = pad ? static_cast<int>(t.pad) == code || (action >= 0 && t.padAction == action)
                               : static_cast<int>(t.key) == code || (action >= 0 && t.keyAction == action);
        if (!named) return;
        if (down && hitTest(b->rect().centre()).control != b) return;
        matches[count++] = b;
    };
    for (Canvas* c : sortedCanvases()) forEachElement(c->gameObject(), collect);
    bool took = false;
    auto source = pad ? Button::kHoldPad : Button::kHoldKey;
    for (int k = 0; k < count; ++k)
        if (Button* b = matches[k].get()) took |= down ? b->beginHold(source) : b->endHold(source);
    return took;
}

bool UiSystem::keyDown(input::Key key, int action) {
    return key != input::Key::Unknown && holdButtons(static_cast<int>(key), action, false, true);
}
bool UiSystem::keyUp(input::Key key, int action) {
    return key != input::Key::Unknown && holdButtons(static_cast<int>(key), action, false, false);
}
bool UiSystem::padButtonDown(input::PadButton button, int action) {
    return button != input::PadButton::Count && holdButtons(static_cast<int>(button), action, true, true);
}
bool UiSystem::padButtonUp(input::PadButton button, int action) {
    return button != input::PadButton::Count && holdButtons(static_cast<int>(button), action, true, false);
}

// [Paint] --------------------------------------------------------------------------------------

void UiSystem::paint(render::UiPainter& painter) {
    auto draw = [&painter](UiElement& e) {
        if (isPainted(e)) e.paint(painter);
    };
    for (Canvas* c : sortedCanvases()) forEachElement(c->gameObject(), draw);
    focus_.paint(painter);
}

// [Focus] --------------------------------------------------------------------------------------

void UiSystem::pressableButtons(std::vector<Button*>& out) {
    out.clear();
    layout();
    auto collect = [&](UiElement& e) {
        auto* b = componentAs<Button>(&e);
        if (!b || !b->interactable || !b->focusable || !isPainted(*b)) return;
        if (hitTest(b->rect().centre()).control == b) out.push_back(b);
    };
    for (Canvas* c : sortedCanvases()) forEachElement(c->gameObject(), collect);
}

}  // namespace engine::ui
