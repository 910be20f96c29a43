/*
 * Turns a JSON description of a fighter into a BodyShape: blended solid parts, paints that
 * recolour regions of them, face features, a colour palette and a radius per limb.
 * parseBodyDescription parses the text, resets the output and runs one Builder over it. The
 * Builder reads the proportions first, hangs the flesh on the bind-pose bones, adds each worn item
 * over it, and does the face last because that samples the surface built so far. Any wrong or
 * missing value is thrown as a DescriptionError and leaves as a "source:line: message" text and a
 * false return.
 */
#include "BodyDescription.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "anim/Rig.h"
#include "core/Json.h"

namespace meshgen {
namespace {

using engine::JsonValue;

// Thrown only inside this file and turned into the caller's error: the line of the value that is
// wrong (or of the object that lacks it) and what is wrong.
struct DescriptionError : std::runtime_error {
    DescriptionError(const JsonValue& at, const std::string& what)
        : std::runtime_error(what), line(at.line) {}
    int line;
};

// What a silhouette item left out reads as: an object with nothing in it.
const JsonValue& emptyObject() {
    // Built once and kept for the whole run, so pointers to it stay valid. Lookups in it find
    // nothing, which lets readers treat an item left out like one with no fields.
    static const JsonValue empty = [] {
        JsonValue v;
        v.type = JsonValue::Type::Object;
        return v;
    }();
    return empty;
}

// Where each bone lies in the bind pose.
struct Skeleton {
    // Taken from the bind pose, so every position and axis below is in that pose and in model
    // space.
    engine::anim::BoneMatrices transforms = engine::anim::boneTransforms(engine::anim::bindPose());
    Vec3 joint(Limb l) const { return Vec3(transforms[idx(l)] * Vec4(0, 0, 0, 1)); }
    Vec3 tip(Limb l) const { return at(l, 1.f); }
    // `t` is a fraction of the bone's length from its joint: 0 is the joint, 1 the tip. Values
    // above 1 run on past the tip, as the hand at 1.07 of the forearm does.
    Vec3 at(Limb l, float t) const {
        const auto& r = engine::anim::skeleton()[idx(l)];
        return Vec3(transforms[idx(l)] * Vec4(r.direction * (r.length * t), 1));
    }
    // Turns model directions into the bone's own axes. The transpose stands in for the inverse,
    // which holds only while the bone matrices carry rotation and no scale.
    glm::mat3 toLocal(Limb l) const { return glm::transpose(glm::mat3(transforms[idx(l)])); }
    static std::size_t idx(Limb l) { return limbIndex(l); }
};

// Fills one BodyShape from one document. It keeps references to both, so they must outlive it.
// `item_` and `itemName_` are the item being read: style() or face() sets them, and itemColour()
// and itemNumber() read through them, so no item's colours can be read before its style.
class Builder {
  public:
    Builder(const JsonValue& doc, BodyShape& out) : doc_(doc), out_(out) {}

    // The order matters. Proportions scale all the geometry, the skin's palette index is needed by
    // the body, and face() must follow everything that can change the head's surface. Reading the
    // name first also refuses a document that is not an object before itemOf() searches it.
    void build() {
        out_.name = string(doc_, "name", "name");
        readProportions();
        skin_ = colour(doc_, "skin", "skin");
        body();
        hair();
        headgear();
        top();
        gloves();
        shorts();
        belt();
        shoes();
        face();
    }

  private:
    // ------------------------------------------------------------ reading
    // `o` stands where the item is (the document for an item left out), for the line of a miss.
    const JsonValue& placeOf(const JsonValue& o) const { return o.line > 0 ? o : doc_; }
    // `key` is looked up and `where` is the dotted path shown in the message. An `o` that is not
    // an object counts as lacking the field.
    const JsonValue& member(const JsonValue& o, const char* key, const std::string& where) const {
        const JsonValue* v = o.isObject() ? o.find(key) : nullptr;
        if (!v) throw DescriptionError(placeOf(o), "missing field '" + where + "'");
        return *v;
    }
    std::string string(const JsonValue& o, const char* key, const std::string& where) const {
        const JsonValue& v = member(o, key, where);
        if (!v.isString()) throw DescriptionError(v, "field '" + where + "' must be a string");
        return v.string;
    }
    static float number(const JsonValue& o, const char* key, const std::string& where, float fallback,
                        float lo, float hi) {
        // A missing field gives the fallback without a range check; a field that is present must
        // be a number.
        const JsonValue* v = o.isObject() ? o.find(key) : nullptr;
        if (!v) return fallback;
        if (!v->isNumber()) throw DescriptionError(*v, "field '" + where + "' must be a number");
        const double f = v->number;
        // Written as a negated test so that NaN, which fails both comparisons, is refused too. A
        // waist of 2 gives "field 'proportions.waist' is 2, outside 0.7..1.6".
        if (!(f >= lo && f <= hi)) {
            std::ostringstream s;
            s << "field '" << where << "' is " << f << ", outside " << lo << ".." << hi;
            throw DescriptionError(*v, s.str());
        }
        return static_cast<float>(f);
    }
    // A required colour. Each call appends a palette entry and returns its index, which parts and
    // paints use as their material; reading the same key twice makes two entries.
    int colour(const JsonValue& o, const char* key, const std::string& where) {
        const JsonValue& v = member(o, key, where);
        if (!v.isArray() || v.items.size() != 3)
            throw DescriptionError(v, "field '" + where + "' must be [r, g, b]");
        Vec3 c;
        for (int k = 0; k < 3; ++k) {
            const JsonValue& channel = v.items[static_cast<std::size_t>(k)];
            if (!channel.isNumber())
                throw DescriptionError(channel, "field '" + where + "' must be [r, g, b]");
            if (!(channel.number >= 0.0 && channel.number <= 1.0))
                throw DescriptionError(channel, "field '" + where + "' has a channel outside 0..1");
            c[k] = static_cast<float>(channel.number);
        }
        out_.palette.push_back(c);
        return static_cast<int>(out_.palette.size()) - 1;
    }
    // The item's style, one of `styles`; an item left out is the first style.
    std::string style(const char* item, std::initializer_list<const char*> styles) {
        // Makes this the current item for the colour and number readers below. The default style
        // does not excuse the other fields: gloves left out are "boxing" and then fail on the
        // missing 'gloves.color', while hair left out is "bald" and returns before any colour is
        // read.
        item_ = itemOf(item);
        itemName_ = item;
        std::string s = *styles.begin();
        if (item_->find("style")) s = string(*item_, "style", std::string(item) + ".style");
        for (const char* known : styles)
            if (s == known) return s;
        std::string list;
        for (const char* known : styles) list += std::string(list.empty() ? "" : ", ") + known;
        const JsonValue* given = item_->find("style");
        throw DescriptionError(given ? *given : placeOf(*item_),
                               "field '" + std::string(item) + ".style' is '" + s + "', not one of " + list);
    }
    // Never null, so callers can search the result directly.
    const JsonValue* itemOf(const char* item) const {
        const JsonValue* v = doc_.find(item);
        return v ? v : &emptyObject();
    }
    int itemColour(const char* key = "color") { return colour(*item_, key, itemName_ + "." + key); }
    float itemNumber(const char* key, float fallback, float lo, float hi) {
        return number(*item_, key, itemName_ + "." + key, fallback, lo, hi);
    }

    void readProportions() {
        const JsonValue& p = *itemOf("proportions");
        // Belly is an amount added on top and defaults to 0; the others are multipliers and
        // default to 1. With no proportions at all, each lookup falls back.
        auto get = [&](const char* k, float lo, float hi) {
            return number(p, k, std::string("proportions.") + k, k == std::string("belly") ? 0.f : 1.f, lo,
                          hi);
        };
        shoulders_ = get("shoulders", 0.7f, 1.5f);
        chest_ = get("chest", 0.7f, 1.5f);
        waist_ = get("waist", 0.7f, 1.6f);
        belly_ = get("belly", 0.f, 1.f);
        arms_ = get("arms", 0.7f, 1.6f);
        legs_ = get("legs", 0.7f, 1.5f);
        neck_ = get("neck", 0.7f, 1.8f);
        head_ = get("head", 0.85f, 1.2f);
    }

    // ------------------------------------------------------------ building blocks
    Part& add(Shape shape, Limb limb, std::uint32_t group, int material, float blend) {
        // The returned reference points into the parts vector, and the next add() may move its
        // storage. Callers must therefore finish setting planes and holes on a part before adding
        // another.
        Part p;
        p.shape = shape;
        p.limb = limb;
        p.group = group;
        p.material = material;
        p.blend = blend;
        out_.parts.push_back(p);
        return out_.parts.back();
    }
    // A shape about a centre: an ellipsoid's radii, a box's half extents, a cylinder's radius, half
    // height and depth radius.
    static Shape solid(ShapeKind kind, Vec3 c, Vec3 r, glm::mat3 toLocal) {
        Shape s;
        s.kind = kind;
        s.centre = c;
        s.radii = r;
        s.toLocal = toLocal;
        return s;
    }
    static Shape ellipsoid(Vec3 c, Vec3 r, glm::mat3 toLocal = glm::mat3(1.f)) {
        return solid(ShapeKind::Ellipsoid, c, r, toLocal);
    }
    // The radius runs from `ra` at `a` to `rb` at `b`, which is how limbs taper.
    static Shape capsule(Vec3 a, Vec3 b, float ra, float rb) {
        Shape s;
        s.kind = ShapeKind::Capsule;
        s.a = a;
        s.b = b;
        s.ra = ra;
        s.rb = rb;
        return s;
    }
    static Shape box(Vec3 c, Vec3 half, float rounding, glm::mat3 toLocal = glm::mat3(1.f)) {
        Shape s = solid(ShapeKind::Box, c, half, toLocal);
        s.rounding = rounding;
        return s;
    }
    static Shape cylinder(Vec3 c, Vec3 r, glm::mat3 toLocal = glm::mat3(1.f)) {
        return solid(ShapeKind::Cylinder, c, r, toLocal);
    }
    // Adds no solid, only a region in which parts of the given groups take another material.
    // Groups are bits and can be combined, as the hand wraps do with Hand | Arm.
    void paint(Shape region, std::uint32_t groups, int material) {
        out_.paints.push_back({region, groups, material});
    }
    // Loops run `s` over -1 and 1. The same number then picks the limb and mirrors x offsets,
    // since the left side lies at negative x.
    static Limb side(Limb left, Limb right, int s) { return s < 0 ? left : right; }

    // ------------------------------------------------------------ the body
    void body() {
        // Up is +Y and the front is -Z: the chest muscles sit at negative z and the glutes at
        // positive z. Torso pieces are offsets from the hip joint, so they move together if the
        // rig's hips do.
        const Vec3 hips = sk_.joint(Limb::Hips);
        auto& r = out_.limbRadius;
        r[Skeleton::idx(Limb::Hips)] = 0.15f * waist_;
        r[Skeleton::idx(Limb::Spine)] = 0.16f * chest_;
        r[Skeleton::idx(Limb::Head)] = 0.12f * head_;
        // Pelvis, belly, waist, chest and shoulders.
        add(ellipsoid(hips + Vec3(0, 0.0f, 0.01f), Vec3(0.165f, 0.13f, 0.115f) * Vec3(waist_, 1, waist_)),
            Limb::Hips, Torso, skin_, 0.f);
        // The radius is the mean of waist and chest, so the column joins the two without a step:
        // waist 1.2 and chest 1.0 give 0.135 * 1.1 = 0.1485.
        add(ellipticCylinder(hips + Vec3(0, 0.19f, 0.01f), 0.135f * (waist_ + chest_) * 0.5f, 0.11f, 0.78f),
            Limb::Spine, Torso, skin_, 0.06f);
        // Shoulders widen only the x radius, on top of the chest's own factor; chest 1.2 with
        // shoulders 1.5 gives 0.185 * 1.8 = 0.333.
        add(ellipsoid(hips + Vec3(0, 0.39f, 0.0f),
                      Vec3(0.185f * chest_ * shoulders_, 0.17f, 0.125f * chest_)),
            Limb::Spine, Torso, skin_, 0.07f);
        // Pectorals give the chest a front; the belly pushes out under them.
        for (int s : {-1, 1})
            add(ellipsoid(hips + Vec3(0.075f * s * chest_, 0.41f, -0.065f * chest_),
                          Vec3(0.085f, 0.07f, 0.06f) * chest_),
                Limb::Spine, Torso, skin_, 0.04f);
        // At 0 the part is left out altogether, because the formula has a base size of its own. At
        // 0.5 its centre is 0.05 ahead of the hips and its depth radius 0.135, so it reaches 0.185
        // forward.
        if (belly_ > 0.f)
            add(ellipsoid(hips + Vec3(0, 0.16f, -0.03f - 0.04f * belly_),
                          Vec3(0.16f + 0.05f * belly_, 0.15f + 0.03f * belly_, 0.1f + 0.07f * belly_) *
                              Vec3(waist_, 1, 1)),
                Limb::Spine, Torso, skin_, 0.06f);
        // Trapezius: the slope from the neck to the shoulders.
        const Vec3 shoulderL = sk_.joint(Limb::UpperArmL), shoulderR = sk_.joint(Limb::UpperArmR);
        add(capsule(shoulderL + Vec3(0.05f, 0.02f, 0.01f), shoulderR + Vec3(-0.05f, 0.02f, 0.01f),
                    0.065f * shoulders_, 0.065f * shoulders_),
            Limb::Spine, Torso, skin_, 0.06f);
        // Glutes.
        for (int s : {-1, 1})
            add(ellipsoid(hips + Vec3(0.075f * s, -0.04f, 0.06f), Vec3(0.09f, 0.1f, 0.08f) * waist_),
                Limb::Hips, Torso, skin_, 0.04f);
        // Neck and head.
        const Vec3 neckBase = sk_.tip(Limb::Spine) + Vec3(0, -0.02f, 0.01f);
        const Vec3 head = headCentre();
        // Runs 0.08 above the head joint, well into the skull, whose underside is about 0.015
        // above that joint at normal size. The overlap keeps the neck joined when the head is
        // scaled.
        add(capsule(neckBase, sk_.joint(Limb::Head) + Vec3(0, 0.08f, 0.01f), 0.06f * neck_, 0.052f * neck_),
            Limb::Head, Head, skin_, 0.05f);
        add(ellipsoid(head, headRadii()), Limb::Head, Head, skin_, 0.02f);
        add(ellipsoid(head + Vec3(0, -0.075f, -0.03f) * head_, Vec3(0.085f, 0.07f, 0.09f) * head_),
            Limb::Head, Head, skin_, 0.04f);
        // Set almost at the skull's front radius of 0.124, so it stands out to 0.148 from the
        // head's centre at normal size.
        add(ellipsoid(head + Vec3(0, -0.01f, -0.122f) * head_, Vec3(0.018f, 0.03f, 0.026f) * head_),
            Limb::Head, Head, skin_, 0.015f);
        for (int s : {-1, 1})
            add(ellipsoid(head + Vec3(0.11f * s, -0.005f, 0.005f) * head_,
                          Vec3(0.022f, 0.038f, 0.028f) * head_),
                Limb::Head, Head, skin_, 0.01f);
        // Arms: deltoid, upper arm, forearm, hand.
        for (int s : {-1, 1}) {
            const Limb upper = side(Limb::UpperArmL, Limb::UpperArmR, s);
            const Limb lower = side(Limb::LowerArmL, Limb::LowerArmR, s);
            r[Skeleton::idx(upper)] = 0.055f * arms_;
            r[Skeleton::idx(lower)] = 0.047f * arms_;
            // Pushed outwards by the sign of `s`, which rounds the shoulder beyond the arm's own
            // capsule.
            add(ellipsoid(sk_.at(upper, 0.12f) + Vec3(0.015f * s, 0.01f, 0),
                          Vec3(0.072f, 0.075f, 0.075f) * arms_),
                upper, Arm, skin_, 0.05f);
            add(capsule(sk_.joint(upper), sk_.tip(upper), 0.06f * arms_, 0.046f * arms_), upper, Arm, skin_,
                0.03f);
            add(capsule(sk_.at(lower, 0.05f), sk_.at(lower, 0.9f), 0.05f * arms_, 0.038f * arms_), lower, Arm,
                skin_, 0.03f);
            // Given in the forearm's axes so that it lies along the arm however the bind pose
            // holds it. Most of the flesh keeps model axes instead.
            add(ellipsoid(sk_.at(lower, 1.07f), Vec3(0.04f, 0.05f, 0.028f) * arms_, sk_.toLocal(lower)),
                lower, Hand, skin_, 0.02f);
        }
        // Legs: thigh, knee, calf, foot.
        for (int s : {-1, 1}) {
            const Limb upper = side(Limb::UpperLegL, Limb::UpperLegR, s);
            const Limb lower = side(Limb::LowerLegL, Limb::LowerLegR, s);
            r[Skeleton::idx(upper)] = 0.085f * legs_;
            r[Skeleton::idx(lower)] = 0.058f * legs_;
            add(capsule(sk_.at(upper, 0.02f), sk_.tip(upper), 0.098f * legs_, 0.06f * legs_), upper, Leg,
                skin_, 0.05f);
            add(capsule(sk_.joint(lower), sk_.at(lower, 0.93f), 0.058f * legs_, 0.04f * legs_), lower, Leg,
                skin_, 0.03f);
            // Moved towards +Z, the back of the leg.
            add(ellipsoid(sk_.at(lower, 0.3f) + Vec3(0, 0, 0.02f), Vec3(0.058f, 0.11f, 0.055f) * legs_),
                lower, Leg, skin_, 0.04f);
            // Uses model axes, so the foot stays level whatever the shin's slant. Its size does
            // not follow the leg factor.
            add(box(foot(lower), Vec3(0.045f, 0.035f, 0.115f), 0.03f), lower, Foot, skin_, 0.03f);
        }
    }

    // The waist: wider than it is deep.
    static Shape ellipticCylinder(Vec3 centre, float radius, float halfHeight, float depth) {
        // `depth` is a ratio of the radius, not a length: a radius of 0.135 at 0.78 is about 0.105
        // deep.
        return cylinder(centre, Vec3(radius, halfHeight, radius * depth));
    }
    // The offset from the joint is not scaled, so a larger head grows about the same centre. Head
    // items mostly use this centre plus an offset times head_, which keeps them in place on a
    // resized skull.
    Vec3 headCentre() const { return sk_.joint(Limb::Head) + Vec3(0, 0.15f, -0.01f); }
    Vec3 headRadii() const { return Vec3(0.112f, 0.135f, 0.124f) * head_; }
    // Ahead of the ankle: with the foot box's half length of 0.115 the toes reach 0.16 forward and
    // the heel 0.07 back.
    Vec3 foot(Limb lower) const { return sk_.tip(lower) + Vec3(0, -0.005f, -0.045f); }

    // ------------------------------------------------------------ silhouette items
    void hair() {
        const std::string s = style("hair", {"bald", "short", "mohawk", "ponytail", "topknot", "spiky"});
        if (s == "bald") return;
        const int c = itemColour();
        const Vec3 h = headCentre();
        const Vec3 r = headRadii();
        // These three styles share the cap; ponytail and topknot then add their own pieces, while
        // a mohawk stands on a bare skull.
        if (s == "short" || s == "ponytail" || s == "topknot") capHair(c, 1.06f);
        if (s == "mohawk")
            add(ellipsoid(h + Vec3(0, 0.1f, 0.01f) * head_, Vec3(0.028f, 0.09f, 0.14f) * head_), Limb::Head,
                Hair, c, 0.02f);
        if (s == "ponytail") {
            add(ellipsoid(h + Vec3(0, 0.06f, 0.125f) * head_, Vec3(0.045f) * head_), Limb::Head, Hair, c,
                0.02f);
            add(capsule(h + Vec3(0, 0.05f, 0.16f) * head_, h + Vec3(0, -0.14f, 0.2f) * head_, 0.035f, 0.022f),
                Limb::Head, Hair, c, 0.02f);
        }
        if (s == "topknot")
            add(ellipsoid(h + Vec3(0, 0.15f, 0.03f) * head_, Vec3(0.05f, 0.045f, 0.05f) * head_), Limb::Head,
                Hair, c, 0.02f);
        if (s == "spiky") {
            capHair(c, 1.05f);
            // Five spikes fan out from -60 to 60 degrees in steps of 30, so the middle one (k = 2)
            // has no sideways lean.
            for (int k = 0; k < 5; ++k) {
                const float a = glm::radians(-60.f + 30.f * static_cast<float>(k));
                const Vec3 dir = glm::normalize(Vec3(std::sin(a) * 0.7f, 0.9f, 0.35f));
                const Vec3 base = h + Vec3(std::sin(a) * 0.05f, 0.09f, 0.02f) * head_;
                // r.y / 0.135 is just head_, so a spike is 0.1 long at normal size and 0.12 on a
                // head of 1.2.
                add(capsule(base, base + dir * 0.1f * r.y / 0.135f, 0.04f, 0.012f), Limb::Head, Hair, c,
                    0.015f);
            }
        }
    }
    // Hair that hugs the skull above the brow and behind the ears.
    void capHair(int c, float scale) {
        const Vec3 h = headCentre();
        Part& p =
            add(ellipsoid(h + Vec3(0, 0.012f, 0.006f), headRadii() * scale), Limb::Head, Hair, c, 0.01f);
        // A keep plane holds a normal and an offset, and what lies on the normal's side stays.
        // Here the normal is (0, 0.8, 0.6), up and back. On a normal head the cut is 0.078 above
        // the centre at the front, clear of the brows at 0.048, and falls to 0.108 below it at the
        // back.
        const Vec3 n = glm::normalize(Vec3(0, 1, 0.75f));
        p.keepPlanes.push_back(Vec4(n, glm::dot(n, h + Vec3(0, 0.03f, -0.06f) * head_)));
    }

    void headgear() {
        const std::string s = style("headgear", {"none", "headband", "headguard", "mask"});
        if (s == "none") return;
        const int c = itemColour();
        const Vec3 h = headCentre();
        const Vec3 r = headRadii();
        if (s == "headband") {
            // Seven per cent wider than the skull so the band stands proud of it.
            add(cylinder(h + Vec3(0, 0.045f, 0.005f) * head_, Vec3(r.x * 1.07f, 0.022f, r.z * 1.07f),
                         tilt(-12.f)),
                Limb::Head, Gear, c, 0.005f);
            // The two loose ends hang behind the head, drawing apart as they fall from 0.015 to
            // 0.06 either side.
            for (int k : {-1, 1})
                add(capsule(h + Vec3(0.015f * k, 0.04f, 0.12f) * head_,
                            h + Vec3(0.06f * k, -0.1f, 0.2f) * head_, 0.022f, 0.016f),
                    Limb::Head, Gear, c, 0.01f);
        }
        if (s == "headguard") {
            // A shell larger than the skull on each axis. The hole reaches through its front to
            // leave the face open, and the plane trims it level below the jaw.
            Part& p = add(ellipsoid(h + Vec3(0, 0.01f, 0.01f), r * Vec3(1.2f, 1.15f, 1.15f)), Limb::Head,
                          Gear, c, 0.01f);
            p.hasHole = true;
            p.hole = ellipsoid(h + Vec3(0, -0.035f, -0.13f) * head_, Vec3(0.085f, 0.1f, 0.12f) * head_);
            p.keepPlanes.push_back(Vec4(0, 1, 0, h.y - 0.085f * head_));
        }
        if (s == "mask") {
            // The whole head in the mask's colour down to the mouth, with patches round the eyes and a
            // stripe over the crown in the trim colour.
            paint(ellipsoid(h + Vec3(0, 0.04f, 0), r * Vec3(1.6f, 1.15f, 1.6f)), Head, c);
            // Required for a mask, unlike the trim of shorts and shoes, which is looked for first.
            const int trim = itemColour("trim");
            for (int k : {-1, 1})
                paint(ellipsoid(h + Vec3(0.045f * k, 0.018f, -0.12f) * head_,
                                Vec3(0.042f, 0.032f, 0.06f) * head_),
                      Head, trim);
            paint(box(h + Vec3(0, 0.1f, 0), Vec3(0.018f, 0.1f, 0.2f), 0.f), Head, trim);
        }
    }
    static glm::mat3 tilt(float degrees) {
        // Transposed because a shape's toLocal takes model directions into the shape's axes, the
        // inverse of the rotation wanted.
        return glm::transpose(glm::mat3(glm::angleAxis(glm::radians(degrees), Vec3(1, 0, 0))));
    }

    void top() {
        const std::string s = style("top", {"none", "tank", "vest"});
        if (s == "none") return;
        const int c = itemColour();
        const Vec3 hips = sk_.joint(Limb::Hips);
        if (s == "tank") {
            // Colours the torso from the waist up, leaving the shoulders bare.
            Shape region = box(hips + Vec3(0, 0.29f, 0), Vec3(0.3f, 0.27f, 0.3f), 0.f);
            paint(region, Torso, c);
            // These patches overlap the shirt's box and give the skin back at the shoulders, so
            // they are pushed after the shirt's colour.
            for (int k : {-1, 1})
                out_.paints.push_back(
                    {ellipsoid(hips + Vec3(0.2f * k, 0.52f, 0), Vec3(0.09f, 0.12f, 0.2f)), Torso, skin_});
        }
        if (s == "vest") {
            // Uses the same chest and shoulder factors as the rib cage but larger radii, 0.215
            // against 0.185 across, so the vest stays outside the flesh at any build.
            Part& p = add(ellipsoid(hips + Vec3(0, 0.37f, 0.01f),
                                    Vec3(0.215f * chest_ * shoulders_, 0.25f, 0.16f * chest_)),
                          Limb::Spine, Gear, c, 0.01f);
            // Cuts a level hem 0.16 above the hips; the tall, narrow hole below opens the vest
            // down the front.
            p.keepPlanes.push_back(Vec4(0, 1, 0, hips.y + 0.16f));
            p.hasHole = true;
            p.hole = ellipsoid(hips + Vec3(0, 0.47f, -0.17f), Vec3(0.07f, 0.24f, 0.1f));
        }
    }

    void gloves() {
        const std::string s = style("gloves", {"boxing", "mma", "wraps"});
        // There is no bare-handed style, so a glove colour is needed in every description.
        const int c = itemColour();
        for (int k : {-1, 1}) {
            const Limb lower = side(Limb::LowerArmL, Limb::LowerArmR, k);
            const glm::mat3 axes = sk_.toLocal(lower);
            if (s == "boxing") {
                // The mitt lies past the forearm's tip and encloses the hand; the capsule after it
                // is the cuff, and the small ellipsoid, moved towards the front, is the thumb.
                add(ellipsoid(sk_.at(lower, 1.1f), Vec3(0.075f, 0.085f, 0.085f), axes), lower, Hand, c,
                    0.02f);
                add(capsule(sk_.at(lower, 0.72f), sk_.at(lower, 0.95f), 0.056f, 0.062f), lower, Hand, c,
                    0.02f);
                add(ellipsoid(sk_.at(lower, 1.07f) + Vec3(0, 0, -0.05f), Vec3(0.03f, 0.045f, 0.03f), axes),
                    lower, Hand, c, 0.02f);
            } else if (s == "mma") {
                add(ellipsoid(sk_.at(lower, 1.06f), Vec3(0.05f, 0.06f, 0.045f), axes), lower, Hand, c,
                    0.015f);
                add(capsule(sk_.at(lower, 0.85f), sk_.at(lower, 0.97f), 0.047f, 0.047f), lower, Hand, c,
                    0.01f);
            } else {
                // Wraps only recolour. The region's radius of 0.09 is wider than the thickest
                // forearm (0.05 * 1.6 = 0.08), so the whole way round is covered, from 0.72 of the
                // forearm to past the hand.
                paint(capsule(sk_.at(lower, 0.72f), sk_.at(lower, 1.25f), 0.09f, 0.09f), Hand | Arm, c);
            }
        }
    }

    void shorts() {
        const std::string s = style("shorts", {"boxing", "trunks", "thai", "pants"});
        const int c = itemColour();
        const Vec3 hips = sk_.joint(Limb::Hips);
        // `length` is the fraction of the thigh covered, `loose` the cloth's clearance from the
        // flesh and `top` the waist's height above the hips.
        const float length = s == "trunks" ? 0.22f : s == "boxing" ? 0.55f : s == "thai" ? 0.5f : 1.f;
        const float loose = s == "trunks" ? 0.012f : s == "pants" ? 0.02f : s == "thai" ? 0.04f : 0.03f;
        const float top = s == "trunks" ? 0.09f : 0.13f;
        Part& pelvis = add(ellipsoid(hips + Vec3(0, 0.0f, 0.015f),
                                     Vec3(0.175f * waist_ + loose, 0.145f + loose, 0.125f * waist_ + loose)),
                           Limb::Hips, Gear, c, 0.01f);
        // With the normal pointing down, the plane keeps y up to hips.y + top, which cuts the
        // ellipsoid flat at the waist.
        pelvis.keepPlanes.push_back(Vec4(0, -1, 0, -(hips.y + top)));
        for (int k : {-1, 1}) {
            const Limb upper = side(Limb::UpperLegL, Limb::UpperLegR, k);
            const Limb lower = side(Limb::LowerLegL, Limb::LowerLegR, k);
            const float t = std::min(length, 1.f);
            // The cloth narrows with the thigh: boxing shorts end at 0.55 * 0.98 = 0.539 of it,
            // with a radius of about 0.111 on normal legs. Thai shorts flare at the hem instead.
            // The waist plane is repeated here so that the capsule's round upper end cannot show
            // above the waistband.
            add(capsule(sk_.at(upper, 0.0f), sk_.at(upper, t * 0.98f), 0.1f * legs_ + loose,
                        (0.1f - 0.035f * t) * legs_ + loose * (s == "thai" ? 1.4f : 1.f)),
                upper, Gear, c, 0.015f)
                .keepPlanes.push_back(Vec4(0, -1, 0, -(hips.y + top)));
            if (s == "pants")
                add(capsule(sk_.joint(lower), sk_.at(lower, 0.86f), 0.06f * legs_ + loose,
                            0.05f * legs_ + loose),
                    lower, Gear, c, 0.015f);
        }
        if (item_->find("trim")) {
            // A waistband and, on boxing and Thai shorts, a stripe down each side.
            const int trim = itemColour("trim");
            paint(box(hips + Vec3(0, top - 0.02f, 0), Vec3(0.3f, 0.025f, 0.3f), 0.f), Gear, trim);
            if (s == "boxing" || s == "thai")
                for (int k : {-1, 1})
                    paint(box(hips + Vec3(0.2f * k, -0.2f, 0), Vec3(0.06f, 0.35f, 0.02f), 0.f), Gear, trim);
        }
    }

    void belt() {
        const std::string s = style("belt", {"none", "band", "champion"});
        if (s == "none") return;
        const int c = itemColour();
        const Vec3 hips = sk_.joint(Limb::Hips);
        const float y = hips.y + 0.1f;
        // Both radii grow with waist and belly to stay outside the body. Waist 1.2 and belly 0.5
        // give 0.222 + 0.02 + 0.02 = 0.262 across.
        add(cylinder(Vec3(0, y, 0.012f), Vec3(0.185f * waist_ + 0.02f + 0.04f * belly_, 0.03f,
                                              0.135f * waist_ + 0.02f + 0.05f * belly_)),
            Limb::Hips, Gear, c, 0.005f);
        if (s == "champion") {
            const int plate = itemColour("plate");
            // The strap's depth radius plus 0.015. The plate is 0.02 thick to either side of its
            // centre, so its back sinks 0.005 into the strap and leaves no gap.
            const float front = 0.135f * waist_ + 0.035f + 0.05f * belly_;
            add(box(Vec3(0, y, 0.012f - front), Vec3(0.085f, 0.06f, 0.02f), 0.015f), Limb::Hips, Gear, plate,
                0.004f);
        }
    }

    void shoes() {
        const std::string s = style("shoes", {"boots", "high", "barefoot", "low"});
        const int c = itemColour();
        for (int k : {-1, 1}) {
            const Limb lower = side(Limb::LowerLegL, Limb::LowerLegR, k);
            // Still needs a colour, which goes on the wraps; no shoe is added.
            if (s == "barefoot") {
                // Ankle wraps only.
                paint(capsule(sk_.at(lower, 0.78f), sk_.at(lower, 0.93f), 0.08f, 0.08f), Leg, c);
                continue;
            }
            // How far down the shin the shoe begins, so a smaller number is a taller boot.
            const float shaft = s == "high" ? 0.35f : s == "boots" ? 0.62f : 0.86f;
            add(box(foot(lower) + Vec3(0, 0.002f, -0.004f), Vec3(0.055f, 0.045f, 0.128f), 0.035f), lower,
                Foot, c, 0.01f);
            // High boots sit over trousers.
            const float r = s == "high" ? 0.08f : 0.066f;
            add(capsule(sk_.at(lower, shaft), sk_.at(lower, 0.96f), r * legs_, 0.058f * legs_), lower, Foot,
                c, 0.015f);
            if (item_->find("trim")) {
                const int trim = itemColour("trim");
                // A band just under the shoe's upper edge, turned to the shin's axes so that it
                // runs square round it. Limited to the Foot group, it leaves the leg above alone.
                paint(cylinder(sk_.at(lower, shaft + 0.03f), Vec3(0.12f, 0.018f, 0.12f), sk_.toLocal(lower)),
                      Foot, trim);
            }
        }
    }

    // Eyes, pupils, brows and a mouth, placed on the head's front surface.
    void face() {
        // Set by hand because a face has no style to read; itemColour() and itemNumber() depend on
        // it.
        item_ = itemOf("face");
        itemName_ = "face";
        // The size before the push is the index the new colour will have.
        const int white = static_cast<int>(out_.palette.size());
        out_.palette.push_back(Vec3(0.95f, 0.95f, 0.92f));
        // Without "eyes" the comma expression pushes a near-black and yields its index, white + 1,
        // which is right only while nothing is pushed between the two.
        const int iris =
            item_->find("eyes") ? itemColour("eyes") : (out_.palette.push_back(Vec3(0.08f)), white + 1);
        const int brow = itemColour("brows");
        const int mouth = static_cast<int>(out_.palette.size());
        // The lips are the skin at 45 per cent, so a channel of 0.8 becomes 0.36.
        out_.palette.push_back(out_.palette[static_cast<std::size_t>(skin_)] * 0.45f);
        const float tiltDeg = itemNumber("browTilt", 10.f, -30.f, 40.f);
        const float browSize = itemNumber("browSize", 1.f, 0.6f, 1.8f);
        // Added before any feature is placed. The beard reaches over the mouth's height, so
        // surfaceFront() then finds the beard's surface there and the mouth is not buried under
        // it.
        if (item_->find("beard")) {
            const int beard = itemColour("beard");
            const Vec3 h = headCentre();
            Part& p =
                add(ellipsoid(h + Vec3(0, -0.09f, -0.055f) * head_, Vec3(0.085f, 0.07f, 0.085f) * head_),
                    Limb::Head, Hair, beard, 0.01f);
            // Keeps only what lies 0.05 or more below the head's centre, leaving the cheeks clear.
            p.keepPlanes.push_back(Vec4(0, -1, 0, -(h.y - 0.05f * head_)));
        }
        const Vec3 h = headCentre();
        for (int k : {-1, 1}) {
            const float x = 0.043f * static_cast<float>(k) * head_;
            const Vec3 eye = surfaceFront(x, h.y + 0.012f * head_);
            // The white is sunk 0.005 into the head and the iris below is brought 0.005 forward,
            // so on a normal head the iris stands out 0.005 beyond the white and is not hidden by
            // it.
            feature(eye + Vec3(0, 0, 0.005f), glm::mat3(1.f), Vec3(0.024f, 0.019f, 0.012f) * head_, white);
            feature(eye + Vec3(-0.004f * static_cast<float>(k), -0.001f, -0.005f), glm::mat3(1.f),
                    Vec3(0.011f, 0.013f, 0.007f) * head_, iris);
            // Brows slope down towards the nose: a scowl.
            const Vec3 b = surfaceFront(x * 1.05f, h.y + 0.048f * head_);
            // Multiplying by `k` mirrors the turn, so a positive tilt lowers the inner end of both
            // brows; a negative one raises it.
            const glm::mat3 axes = glm::transpose(
                glm::mat3(glm::angleAxis(glm::radians(tiltDeg) * static_cast<float>(k), Vec3(0, 0, 1))));
            feature(b + Vec3(0, 0, 0.002f), axes, Vec3(0.03f, 0.009f, 0.01f) * head_ * Vec3(1, browSize, 1),
                    brow);
        }
        const Vec3 m = surfaceFront(0, h.y - 0.072f * head_);
        feature(m + Vec3(0, 0, 0.003f), glm::mat3(1.f), Vec3(0.028f, 0.006f, 0.006f) * head_, mouth);
    }
    // Features are kept apart from the blended parts and all ride on the head.
    void feature(Vec3 centre, glm::mat3 axes, Vec3 radii, int material) {
        out_.features.push_back({centre, axes, radii, material, Limb::Head});
    }
    // Where a ray from inside the head towards -Z leaves the surface.
    Vec3 surfaceFront(float x, float y) const {
        // Starts at the depth of the head's centre and steps forward while the distance is
        // negative, meaning inside. The answer is within one 0.0005 step of the surface. The march
        // ends after 0.2 at most, beyond the largest skull's 0.149, and a start already outside
        // comes back unchanged. It sees only the parts added so far.
        Vec3 p(x, y, headCentre().z);
        for (int i = 0; i < 400 && out_.distance(p) < 0.f; ++i) p.z -= 0.0005f;
        return p;
    }

    const JsonValue& doc_;
    BodyShape& out_;
    Skeleton sk_;
    // Starts on the empty object so that it is never null.
    const JsonValue* item_ = &emptyObject();
    std::string itemName_;
    // Index of the skin colour in the palette, not a colour.
    int skin_ = 0;
    float shoulders_ = 1, chest_ = 1, waist_ = 1, belly_ = 0, arms_ = 1, legs_ = 1, neck_ = 1, head_ = 1;
};

}  // namespace

bool parseBodyDescription(const std::string& jsonText, const std::string& sourceName, BodyShape& out,
                          std::string& error) {
    JsonValue doc;
    engine::JsonError syntax;
    if (!engine::parseJson(jsonText, doc, syntax)) {
        error = syntax.describe(sourceName);
        return false;
    }
    // Clears whatever the caller passed in, as the Builder only appends. A syntax error returns
    // before this and leaves `out` alone; a bad field leaves it partly filled, so it is usable
    // only when the result is true.
    out = BodyShape{};
    try {
        Builder(doc, out).build();
    } catch (const DescriptionError& e) {
        // Only description errors are turned into text here; any other exception passes through to
        // the caller.
        error = sourceName + ":" + std::to_string(e.line) + ": " + e.what();
        return false;
    }
    return true;
}

bool loadBodyDescription(const std::string& path, BodyShape& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The path doubles as the source name, so messages about the contents point into the file that
    // was read.
    return parseBodyDescription(text.str(), path, out, error);
}

}  // namespace meshgen
