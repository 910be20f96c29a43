/*
 * Draws test ads over the game and claims the presses that land on them. The class holds no state
 * of its own: each call reads the mediation agent's overlay afresh for the ad's kind, its elapsed
 * time and the banner. The close button and banner rectangles are worked out in one place each and
 * used for both painting and hit testing, so what is drawn and what can be pressed agree as long
 * as both calls get the same viewport. Sizes are written in reference pixels and multiplied by the
 * UI's scale.
 */
#include "app/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "mediation/Agent.h"
#include "ui/Text.h"
#include "ui/UiElement.h"

namespace app {
namespace {

using engine::Vec2;
using engine::Vec4;
using engine::mediation::Agent;
using engine::mediation::BannerPosition;
using engine::mediation::BannerSize;
using engine::render::UiPainter;
using engine::ui::UiRect;
using Overlay = Agent::Overlay;

const Vec4 kBackdrop{0.04f, 0.05f, 0.09f, 0.96f};
const Vec4 kInterstitialCard{0.95f, 0.52f, 0.16f, 1.f};
const Vec4 kRewardedCard{0.13f, 0.6f, 0.58f, 1.f};
const Vec4 kCardShade{0.f, 0.f, 0.f, 0.18f};
const Vec4 kWhite{1.f, 1.f, 1.f, 1.f};
const Vec4 kSoftWhite{1.f, 1.f, 1.f, 0.82f};
const Vec4 kCloseOn{0.11f, 0.13f, 0.21f, 1.f};
// The menus' focus ring (engine/ui's FocusNavigator draws the same one).
const Vec4 kRingColour{1.f, 0.95f, 0.35f, 1.f};
const Vec4 kRingShadow{0.f, 0.f, 0.f, 0.75f};
const Vec4 kCloseOff{0.11f, 0.13f, 0.21f, 0.45f};
const Vec4 kBannerFill{0.16f, 0.19f, 0.3f, 0.97f};
const Vec4 kBannerEdge{0.95f, 0.52f, 0.16f, 1.f};

float uiScale(Vec2 viewport) {
    return engine::ui::UiElement::scaleFor(viewport);
}

// The 92% cap works on each axis alone, so a narrow window squeezes the width and leaves the
// height as it was. At scale 1 in a viewport 800 wide and 600 high the card is 736 by 500.
UiRect card(Vec2 viewport) {
    const Vec2 size = glm::min(Vec2(820.f, 500.f) * uiScale(viewport), viewport * 0.92f);
    const Vec2 centre = viewport * 0.5f;
    return {centre - size * 0.5f, centre + size * 0.5f};
}

// The size is raised to the readable minimum before measuring, so the extent matches the text
// drawn. Small text can therefore come out larger than the caller asked for.
void centredText(UiPainter& p, Vec2 centre, float size, Vec4 color, std::string_view text) {
    size = std::max(size, engine::ui::minTextPixels());
    const Vec2 extent = p.textSize(size, text);
    p.text(centre - extent * 0.5f, size, color, text);
}

// Whole seconds left, rounded up, never below zero.
int secondsLeft(float elapsed, float limit) {
    // The small subtraction stops float noise from showing a second too many: 3.00001 left gives
    // 3, not 4, while 2.3 left still gives 3.
    return std::max(0, static_cast<int>(std::ceil(limit - elapsed - 1e-4f)));
}

// Banner heights in reference pixels, as the SDK's sizes are in density-independent pixels.
Vec2 bannerSize(BannerSize size, Vec2 viewport, float s) {
    // The width is held to the viewport; the height only follows the scale.
    switch (size) {
        case BannerSize::Large:
            return {std::min(320.f * s, viewport.x), 90.f * s};
        case BannerSize::Rectangle:
            return {std::min(300.f * s, viewport.x), 250.f * s};
        case BannerSize::Smart:
            return {viewport.x, 50.f * s};
        case BannerSize::Banner:
        default:
            return {std::min(320.f * s, viewport.x), 50.f * s};
    }
}

}  // namespace

UiRect AdOverlay::closeButton(Vec2 viewport) {
    if (!Agent::get().covering()) return {};
    const UiRect c = card(viewport);
    const float s = uiScale(viewport);
    // In the card's top right corner, and no smaller than a finger on a touch screen.
    const Vec2 size = glm::max(Vec2(180.f, 56.f) * s, Vec2(engine::ui::UiElement::minControlSize()));
    // The button grows left and down from this corner, so enlarging it to the touch minimum keeps
    // its top and right edges in place.
    const Vec2 corner = Vec2(c.max.x, c.min.y) + Vec2(-20.f, 20.f) * s;
    return {Vec2(corner.x - size.x, corner.y), Vec2(corner.x, corner.y + size.y)};
}

UiRect AdOverlay::banner(Vec2 viewport) {
    const Overlay& o = Agent::get().overlay();
    if (!o.bannerVisible) return {};
    const Vec2 size = bannerSize(o.bannerSize, viewport, uiScale(viewport));
    const float x = (viewport.x - size.x) * 0.5f;
    const float y = o.bannerPosition == BannerPosition::Top ? 0.f : viewport.y - size.y;
    return {Vec2(x, y), Vec2(x, y) + size};
}

bool AdOverlay::pointerDown(Vec2 pos, Vec2 viewport) const {
    Agent& agent = Agent::get();
    if (agent.covering()) {
        if (closeButton(viewport).contains(pos)) agent.closeOverlay();
        return true;
    }
    // Visibility is tested first, so the answer never depends on how an empty rectangle treats a
    // press at the origin.
    return agent.overlay().bannerVisible && banner(viewport).contains(pos);
}

void AdOverlay::paint(UiPainter& painter, Vec2 viewport, bool focusRing) const {
    // The banner sits under a full-screen ad, as the SDK's own views stack.
    if (Agent::get().overlay().bannerVisible) paintBanner(painter, viewport);
    if (Agent::get().covering()) paintFullScreen(painter, viewport, focusRing);
}

// Later shapes cover earlier ones, so the order matters: backdrop, card, shade, outline, texts,
// and the close button last.
void AdOverlay::paintFullScreen(UiPainter& p, Vec2 viewport, bool focusRing) const {
    const Overlay& o = Agent::get().overlay();
    const float s = uiScale(viewport);
    const bool rewarded = o.kind == Overlay::Rewarded;
    p.rect(Vec2(0.f), viewport, kBackdrop);

    const UiRect c = card(viewport);
    const float round = 24.f * s;
    p.rect(c.min, c.max, rewarded ? kRewardedCard : kInterstitialCard, round);
    // A darker lower half gives the flat card some depth.
    p.rect(Vec2(c.min.x, c.centre().y + 40.f * s), c.max, kCardShade, round);
    p.rectOutline(c.min, c.max, kSoftWhite, round, 3.f * s);

    const float cx = c.centre().x;
    p.text(c.min + Vec2(32.f, 30.f) * s, 22.f * s, kSoftWhite, rewarded ? "REWARDED VIDEO" : "INTERSTITIAL");
    centredText(p, Vec2(cx, c.min.y + c.size().y * 0.36f), 96.f * s, kWhite, "Test ad");
    centredText(p, Vec2(cx, c.min.y + c.size().y * 0.36f + 78.f * s), 24.f * s, kSoftWhite,
                "An advertisement would play here.");

    char line[64];
    if (rewarded) {
        // A reward time of zero or less counts as a full bar, which also avoids dividing by zero.
        // With 3 of 12 seconds played, t is 0.25 and a quarter of the bar is filled.
        const float t = o.rewardAfter > 0.f ? std::clamp(o.elapsed / o.rewardAfter, 0.f, 1.f) : 1.f;
        const Vec2 barMin(c.min.x + 60.f * s, c.max.y - 130.f * s),
            barMax(c.max.x - 60.f * s, barMin.y + 22.f * s);
        p.rect(barMin, barMax, Vec4(0.f, 0.f, 0.f, 0.35f), 11.f * s);
        if (t > 0.f) p.rect(barMin, Vec2(barMin.x + (barMax.x - barMin.x) * t, barMax.y), kWhite, 11.f * s);
        const int left = secondsLeft(o.elapsed, o.rewardAfter);
        if (left > 0) {
            std::snprintf(line, sizeof line, "Reward in %d s", left);
        } else {
            std::snprintf(line, sizeof line, "Reward earned");
        }
        centredText(p, Vec2(cx, c.max.y - 70.f * s), 34.f * s, kWhite, line);
        centredText(p, Vec2(cx, c.max.y - 32.f * s), 18.f * s, kSoftWhite, "Closing early gives no reward");
    }

    const UiRect close = closeButton(viewport);
    // A rewarded ad can be closed at any moment, at the price of the reward, so its button is lit
    // from the start. An interstitial waits for the agent's closeEnabled.
    const bool enabled = rewarded || o.closeEnabled;
    p.rect(close.min, close.max, enabled ? kCloseOn : kCloseOff, 14.f * s);
    if (enabled) {
        std::snprintf(line, sizeof line, "Close");
    } else {
        // The flag and the countdown are read separately. If the time has run out but the flag is
        // not yet set, the label stays at 1 instead of showing 0.
        std::snprintf(line, sizeof line, "Close in %d", std::max(1, secondsLeft(o.elapsed, o.closeAfter)));
    }
    centredText(p, close.centre(), 26.f * s, enabled ? kWhite : kSoftWhite, line);
    if (enabled && focusRing) {
        const Vec2 out(4.f * s);
        // The shadow goes first, a little further out and thicker than the ring, so a dark rim
        // stays visible around the bright colour.
        p.rectOutline(close.min - out - Vec2(s), close.max + out + Vec2(s), kRingShadow, 18.f * s, 6.f * s);
        p.rectOutline(close.min - out, close.max + out, kRingColour, 18.f * s, 4.f * s);
    }
}

void AdOverlay::paintBanner(UiPainter& p, Vec2 viewport) const {
    const UiRect b = banner(viewport);
    const float s = uiScale(viewport);
    p.rect(b.min, b.max, kBannerFill, 6.f * s);
    p.rectOutline(b.min, b.max, kBannerEdge, 6.f * s, 2.f * s);
    // The text must also fit the strip: a height of 50 at scale 1 allows 22.5, while a height of
    // 90 would allow 40.5 and so keeps 24.
    const float textSize = std::min(24.f * s, b.size().y * 0.45f);
    centredText(p, b.centre(), textSize, kWhite, "Test ad  -  banner");
}

}  // namespace app
