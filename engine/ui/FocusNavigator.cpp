#include "ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "ui/Button.h"
#include "ui/UiSystem.h"

namespace engine::ui {
namespace {

// The ring: a bright outline a little outside the button, so it reads on any of the game's colours.
const Vec4 kRingColour(1.f, 0.95f, 0.35f, 1.f);
const Vec4 kRingShadow(0.f, 0.f, 0.f, 0.75f);
constexpr float kRingGap = 4.f;        // reference pixels outside the button
constexpr float kRingThickness = 4.f;  // reference pixels
// Off the line of travel costs this much more than along it: the arrows keep to rows and columns.
constexpr float kSidewaysWeight = 3.f;
constexpr float kBesideRow = 1e6f;

Vec2 directionOf(FocusNavigator::Move m) {
    switch (m) {
        case FocusNavigator::Move::Up:
            return {0.f, -1.f};
        case FocusNavigator::Move::Down:
            return {0.f, 1.f};
        case FocusNavigator::Move::Left:
            return {-1.f, 0.f};
        case FocusNavigator::Move::Right:
            return {1.f, 0.f};
        default:
            return {0.f, 0.f};
    }
}

// The gap between two intervals, 0 when they overlap.
float gap(float aMin, float aMax, float bMin, float bMax) {
    return std::max({0.f, bMin - aMax, aMin - bMax});
}

}  // namespace

const std::vector<Button*>& FocusNavigator::gather() {
    ui_.pressableButtons(candidates_);
    return candidates_;
}

bool FocusNavigator::isCandidate(const Button* b) const {
    return b && std::find(candidates_.begin(), candidates_.end(), b) != candidates_.end();
}

Button* FocusNavigator::mainButton() const {
    if (candidates_.empty()) return nullptr;
    for (Button* b : candidates_)
        if (b->defaultFocus) return b;
    for (Button* b : candidates_) {
        const Button::Triggers& t = ui_.triggersOf(*b);
        if (t.key == input::Key::Enter || t.pad == input::PadButton::A) return b;
    }
    return candidates_.front();
}

bool FocusNavigator::active() {
    return !gather().empty();
}

void FocusNavigator::focus(Button* b) {
    focused_ = b;
}

Button* FocusNavigator::focused() {
    gather();
    Button* now = focused_.get();
    if (isCandidate(now)) return now;
    // The way back first: the button that had the focus before the panel that is now gone.
    for (int k = returnCount_; k-- > 0;) {
        Button* back = returns_[static_cast<std::size_t>(k)].get();
        if (!isCandidate(back)) continue;
        returnCount_ = k;
        focus(back);
        return back;
    }
    // A panel opened over the focus, or closed under it: remember it for the way back. One that only
    // greyed where it stands (an arrow at the end of its row) is no way back.
    const bool greyedInPlace = now && now->gameObject().activeInHierarchy() && !now->interactable;
    if (now && !greyedInPlace) {
        if (returnCount_ == kMaxReturns) {
            std::move(returns_.begin() + 1, returns_.end(), returns_.begin());
            --returnCount_;
        }
        returns_[static_cast<std::size_t>(returnCount_++)] = now;
    }
    focus(mainButton());
    return focused_.get();
}

Button* FocusNavigator::neighbour(const Button& from, Move m) const {
    const UiRect a = from.rect();
    if (m == Move::Next || m == Move::Previous) {
        const auto n = static_cast<std::ptrdiff_t>(candidates_.size());
        auto at = std::find(candidates_.begin(), candidates_.end(), &from) - candidates_.begin();
        at = (at + (m == Move::Next ? 1 : n - 1)) % n;
        return candidates_[static_cast<std::size_t>(at)];
    }
    const Vec2 d = directionOf(m);
    const bool horizontal = d.y == 0.f;
    Button* best = nullptr;
    float bestScore = 0.f;
    for (Button* b : candidates_) {
        if (b == &from) continue;
        const UiRect r = b->rect();
        const float along = glm::dot(r.centre() - a.centre(), d);
        if (along <= 0.5f) continue;
        // Past the facing edges, and how far off to the side the rects are (0 when they overlap).
        const float ahead = horizontal ? (d.x > 0 ? r.min.x - a.max.x : a.min.x - r.max.x)
                                       : (d.y > 0 ? r.min.y - a.max.y : a.min.y - r.max.y);
        const float aside =
            horizontal ? gap(a.min.y, a.max.y, r.min.y, r.max.y) : gap(a.min.x, a.max.x, r.min.x, r.max.x);
        const float offCentre =
            horizontal ? std::abs(r.centre().y - a.centre().y) : std::abs(r.centre().x - a.centre().x);
        // Only what lies that way: beside the row (or column) it must be within 45 degrees, so Up at
        // the top of a column stays rather than leaping to a far corner.
        if (aside > 0.f && offCentre > along) continue;
        // A button in the same row (or column) beats any beside it, however near: Left from the
        // carousel's right arrow is its left arrow, not the buy button below between them.
        const float score = (aside > 0.f ? kBesideRow : 0.f) + std::max(ahead, 0.f) +
                            kSidewaysWeight * aside + 0.01f * offCentre + 0.001f * along;
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    return best;
}

bool FocusNavigator::move(Move m) {
    Button* from = focused();
    if (!from) return false;
    // The first key after the mouse shows where the focus is rather than moving it out of sight.
    if (!ringVisible_) {
        ringVisible_ = true;
        return true;
    }
    if (Button* to = neighbour(*from, m)) focus(to);
    return true;
}

bool FocusNavigator::press() {
    Button* b = focused();
    if (!b) return false;
    ringVisible_ = true;
    if (b->beginHold(Button::kHoldFocus)) pressed_ = b;
    return true;
}

bool FocusNavigator::release() {
    Button* b = pressed_.get();
    pressed_ = nullptr;
    return b && b->endHold(Button::kHoldFocus);
}

std::vector<Button*> FocusNavigator::unreachable() {
    std::vector<Button*> left;
    Button* start = focused();
    if (!start) return left;
    std::vector<Button*> seen{start};
    for (std::size_t k = 0; k < seen.size(); ++k)
        for (Move m : {Move::Up, Move::Down, Move::Left, Move::Right})
            if (Button* n = neighbour(*seen[k], m); n && std::find(seen.begin(), seen.end(), n) == seen.end())
                seen.push_back(n);
    for (Button* b : candidates_)
        if (std::find(seen.begin(), seen.end(), b) == seen.end()) left.push_back(b);
    return left;
}

void FocusNavigator::paint(render::UiPainter& painter) {
    if (!ringVisible_) return;
    const Button* b = focused();
    if (!b) return;
    const float s = b->layoutScale();
    const UiRect r = b->rect();
    const Vec2 out(kRingGap * s);
    const float rounding = (b->rounding + kRingGap) * s;
    painter.rectOutline(r.min - out - Vec2(s), r.max + out + Vec2(s), kRingShadow, rounding,
                        (kRingThickness + 2.f) * s);
    painter.rectOutline(r.min - out, r.max + out, kRingColour, rounding, kRingThickness * s);
}

void FocusNavigator::forget() {
    focused_ = nullptr;
    pressed_ = nullptr;
    returns_ = {};
    returnCount_ = 0;
}

}  // namespace engine::ui
