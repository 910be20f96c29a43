/*
 * Holds the player's options and control bindings, and turns them into JSON text and back. load()
 * remembers the path, fetches the text from a file or the browser's storage and hands it to
 * parse(), which fills a second Settings and copies it over once the whole text has proved usable;
 * on failure load() falls back on reset(). save() writes toJson() to the remembered path, through
 * a temporary file on the desktop. bindings_ runs parallel to actions_, so setActions() has to
 * come before a load or a rebinding, as it puts every binding back on its default.
 */
#include "platform/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <type_traits>

#include "core/HomeFolder.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/SameName.h"
#include "store/BrowserStorage.h"

namespace engine {
namespace {

constexpr const char* kModule = "settings";
constexpr int kFileVersion = 1;

using Action = Settings::Action;
using Bindings = std::vector<Settings::Binding>;

using input::Key;
using input::PadButton;

// A binding's two halves by one rule: the code that means "none", and how people spell a code.
template <class Code>
struct Half;
template <>
struct Half<Key> {
    static constexpr Key kNone = Key::Unknown;
    // A pointer to the member, so that rebind(), settleHalf() and boundTo() can work on either
    // half without naming it.
    static constexpr Key Settings::Binding::*kField = &Settings::Binding::key;
    static constexpr const char* kWhat = "key";
    static std::string_view name(Key k) { return input::keyName(k); }
    static Key fromName(std::string_view n) { return input::keyFromName(n); }
};
template <>
struct Half<PadButton> {
    // The empty value differs between the halves (Count here, Unknown for keys), so shared code
    // must compare with kNone.
    static constexpr PadButton kNone = PadButton::Count;
    static constexpr PadButton Settings::Binding::*kField = &Settings::Binding::padButton;
    static constexpr const char* kWhat = "pad button";
    static std::string_view name(PadButton b) { return input::padButtonName(b); }
    static PadButton fromName(std::string_view n) { return input::padButtonFromName(n); }
};

// A negative action would wrap round to a huge index, so the range has to be checked before this
// is used.
std::size_t at(Action a) {
    return static_cast<std::size_t>(a);
}

// Gives `a` the code and hands `a`'s old code to whichever action held the new one.
template <class Code>
bool rebind(Bindings& bindings, Action a, Code code) {
    constexpr auto field = Half<Code>::kField;
    // "None" is refused because the loop below would match every action that has no code and give
    // each of them the old code of `a`.
    if (a < 0 || at(a) >= bindings.size() || code == Half<Code>::kNone) return false;
    const Code old = bindings[at(a)].*field;
    // With attack on J and jump on K, moving attack to K first puts jump on J. The loop must run
    // before `a` gets its new code, or it would match `a` as well and turn it back.
    for (auto& b : bindings)
        if (b.*field == code) b.*field = old;
    bindings[at(a)].*field = code;
    return true;
}

// The reading side of parse(): every problem is one sentence naming the field and its place.
std::string placeOf(const JsonValue& v) {
    return " (line " + std::to_string(v.line) + ", column " + std::to_string(v.column) + ")";
}

// The last of a repeated key counts, as a writer that appends a changed value means.
const JsonValue* member(const JsonValue& object, std::string_view key) {
    for (auto it = object.members.rbegin(); it != object.members.rend(); ++it)
        if (it->first == key) return &it->second;
    return nullptr;
}

// Leaves `out` alone when the field is absent. A value that is not a whole number fails the entire
// parse(), while one out of range is pulled to the nearest end and logged.
bool readVolume(const JsonValue& j, const char* field, int& out, std::string& error) {
    const JsonValue* v = member(j, field);
    if (!v) return true;  // a field an older file lacks keeps its default
    double whole = 0;
    if (!readJsonWhole(*v, whole)) {
        error = std::string("'") + field + "' is not a whole number" + placeOf(*v);
        return false;
    }
    // Clamped while still a double, since casting one beyond the range of int is undefined.
    out = static_cast<int>(std::clamp<double>(whole, 0, Settings::kMaxVolume));
    if (whole != out)
        logf(LogLevel::Warning, kModule, "'%s' %s is too %s; using %d", field,
             formatJsonNumber(whole).c_str(), whole < 0 ? "small" : "large", out);
    return true;
}

// The strict reader: a wrong type here fails the entire parse(), where the flag lambda in parse()
// gives up just the one field.
bool readFlag(const JsonValue& j, const char* field, bool& out, std::string& error) {
    const JsonValue* v = member(j, field);
    if (!v) return true;
    if (v->type != JsonValue::Type::Bool) {
        error = std::string("'") + field + "' is not true or false" + placeOf(*v);
        return false;
    }
    out = v->boolean;
    return true;
}

// The names a file gave for one half of the bindings, made usable codes: a name that is empty or
// unknown, or a code that an earlier action also has, goes back to its action's default. Each change
// is one sentence in `warnings`.
template <class Code>
void settleHalf(const Settings& table, const std::vector<std::string>& names, Bindings& bindings,
                std::vector<std::string>& warnings) {
    using H = Half<Code>;
    // `names` and `bindings` are indexed by action and must both have an entry for each one;
    // parse() sizes them from the same action list.
    const int actions = table.actionCount();
    for (int k = 0; k < actions; ++k) {
        Code& code = bindings[at(k)].*H::kField;
        const Code fallback = table.defaultBinding(k).*H::kField;
        code = names[at(k)].empty() ? H::kNone : H::fromName(names[at(k)]);
        if (code != H::kNone) continue;
        const std::string problem =
            names[at(k)].empty() ? "has no " + std::string(H::kWhat)
                                 : "names an unknown " + std::string(H::kWhat) + " '" + names[at(k)] + "'";
        warnings.push_back(std::string(table.actionName(k)) + " " + problem + "; it uses its default " +
                           std::string(H::name(fallback)));
        code = fallback;
    }
    // Defaults never share a code, so each round puts one more action back on its default.
    for (bool changed = true; changed;) {
        changed = false;
        // Both loops stop at the first clash and the scan starts over, because the default just
        // given back may itself clash with a pair already passed.
        for (int a = 0; a < actions && !changed; ++a) {
            for (int b = a + 1; b < actions && !changed; ++b) {
                const Code first = bindings[at(a)].*H::kField;
                if (first != bindings[at(b)].*H::kField) continue;
                // The action that has the shared code as its default keeps it. With defaults A=J,
                // B=K and C=L, a file that puts A and B both on K sends A back to J. If it puts A
                // and B on J and C on K, B goes back to K, which now clashes with C, and the next
                // round sends C to L.
                const int moved = first != table.defaultBinding(b).*H::kField ? b : a;
                Code& code = bindings[at(moved)].*H::kField;
                code = table.defaultBinding(moved).*H::kField;
                warnings.push_back(
                    std::string(H::kWhat) + " " + std::string(H::name(first)) + " is bound to both " +
                    std::string(table.actionName(a)) + " and " + std::string(table.actionName(b)) + "; " +
                    std::string(table.actionName(moved)) + " uses its default " + std::string(H::name(code)));
                changed = true;
            }
        }
    }
}

}  // namespace

Settings& Settings::get() {
    static Settings settings;
    return settings;
}

// parse() builds its scratch copy through here, so that copy starts with each action on its
// default binding.
Settings::Settings(std::span<const ActionDef> actions) {
    setActions(actions);
}

// [Values] -------------------------------------------------------------------------------------

int Settings::clampVolume(int v) {
    return std::clamp(v, 0, kMaxVolume);
}

// Compared after clamping, so asking for more than kMaxVolume when already there does not count as
// a change.
void Settings::setMusicVolume(int volume) {
    if (clampVolume(volume) == musicVolume_) return;
    musicVolume_ = clampVolume(volume);
    changed();
}

void Settings::setEffectsVolume(int volume) {
    if (clampVolume(volume) == effectsVolume_) return;
    effectsVolume_ = clampVolume(volume);
    changed();
}

void Settings::setFullscreen(bool on) {
    if (on == fullscreen_) return;
    fullscreen_ = on;
    changed();
}

namespace {
// Indexed by the Graphics value and written into the saved text. The order must follow the enum,
// and renaming an entry would make parse() reject text saved under the old name.
constexpr std::string_view kGraphicsNames[] = {"automatic", "low", "medium", "high"};
}  // namespace

// Count means "no such choice" and has no entry in the names table, so it must not be stored.
void Settings::setGraphics(Graphics g) {
    if (g == Graphics::Count || g == graphics_) return;
    graphics_ = g;
    changed();
}

std::string_view Settings::graphicsName(Graphics g) {
    return g == Graphics::Count ? std::string_view() : kGraphicsNames[static_cast<int>(g)];
}

// The match is exact, so "Low" gives Count, which callers take as unknown.
Settings::Graphics Settings::graphicsFromName(std::string_view name) {
    for (int k = 0; k < static_cast<int>(Graphics::Count); ++k)
        if (kGraphicsNames[k] == name) return static_cast<Graphics>(k);
    return Graphics::Count;
}

// [Access] -------------------------------------------------------------------------------------

namespace {
// Both tables follow the order of their enums, and their words are what saved text holds. After a
// rename, old text would put that one setting back on its default with a warning.
constexpr std::string_view kShieldModeNames[] = {"hold", "toggle"};
constexpr std::string_view kEffectNames[] = {"full", "reduced", "off"};

// Needs an enum that counts up from 0 in the order of `names` and has a Count member to stand for
// no match.
template <class Enum, std::size_t N>
Enum fromName(const std::string_view (&names)[N], std::string_view name) {
    for (std::size_t k = 0; k < N; ++k)
        if (names[k] == name) return static_cast<Enum>(k);
    return Enum::Count;
}

template <class Enum, std::size_t N>
std::string_view nameOf(const std::string_view (&names)[N], Enum e) {
    // The bound is the table's own length, so a value past the last name gives empty text instead
    // of a read beyond the array. A negative value turns huge in the cast and fails the same test.
    const auto k = static_cast<std::size_t>(e);
    return k < N ? names[k] : std::string_view();
}

template <std::size_t N>
bool listed(const int (&values)[N], int v) {
    return std::find(std::begin(values), std::end(values), v) != std::end(values);
}
}  // namespace

std::string_view Settings::shieldModeName(ShieldMode m) {
    return nameOf(kShieldModeNames, m);
}
Settings::ShieldMode Settings::shieldModeFromName(std::string_view name) {
    return fromName<ShieldMode>(kShieldModeNames, name);
}
std::string_view Settings::effectName(Effect e) {
    return nameOf(kEffectNames, e);
}
Settings::Effect Settings::effectFromName(std::string_view name) {
    return fromName<Effect>(kEffectNames, name);
}

namespace {
// Sets `field` to `v` and counts a change when it is one.
template <class T>
bool assign(T& field, T v) {
    if (field == v) return false;
    field = v;
    return true;
}
}  // namespace

void Settings::setShieldMode(ShieldMode m) {
    // The test for Count comes first, so && keeps assign() from storing a value that has no name
    // to save.
    if (m != ShieldMode::Count && assign(shieldMode_, m)) changed();
}
void Settings::setCameraShake(Effect e) {
    if (e != Effect::Count && assign(cameraShake_, e)) changed();
}
void Settings::setHitFlash(Effect e) {
    if (e != Effect::Count && assign(hitFlash_, e)) changed();
}
// The result tells whether the percentage is one on offer, not whether anything changed: setting
// the current value again gives true without a change being reported.
bool Settings::setTextSize(int percent) {
    if (!listed(kTextSizes, percent)) return false;
    if (assign(textSize_, percent)) changed();
    return true;
}
bool Settings::setGameSpeed(int percent) {
    if (!listed(kGameSpeeds, percent)) return false;
    if (assign(gameSpeed_, percent)) changed();
    return true;
}
void Settings::setLeftHanded(bool on) {
    if (assign(leftHanded_, on)) changed();
}
void Settings::setLargeButtons(bool on) {
    if (assign(largeButtons_, on)) changed();
}

// [Actions] ------------------------------------------------------------------------------------

void Settings::setActions(std::span<const ActionDef> actions) {
    // The copy takes each name's pointer, not its characters, so the names must outlive these
    // settings. Default keys must differ from one another, and default pad buttons too, because
    // settleHalf() counts on that to finish.
    actions_.assign(actions.begin(), actions.end());
    // A capture under way refers to an action by its index in the old list, which may mean another
    // action in the new one.
    capture_ = kNoAction;
    resetBindings();
}

const Settings::ActionDef& Settings::action(Action a) const {
    static const ActionDef none{nullptr, input::Key::Unknown, input::PadButton::Count};
    return known(a) ? actions_[at(a)] : none;
}

std::string_view Settings::actionName(Action a) const {
    return known(a) ? std::string_view(actions_[at(a)].name) : std::string_view();
}

Action Settings::actionFromName(std::string_view name) const {
    for (int k = 0; k < actionCount(); ++k)
        if (sameName(actions_[at(k)].name, name)) return k;
    return kNoAction;
}

Settings::Binding Settings::defaultBinding(Action a) const {
    if (!known(a)) return {};
    return {actions_[at(a)].key, actions_[at(a)].padButton};
}

// [Bindings] -----------------------------------------------------------------------------------

const Settings::Binding& Settings::binding(Action a) const {
    // Static, so that the returned reference stays valid after the call.
    static const Binding none;
    return known(a) ? bindings_[at(a)] : none;
}

// Swaps through rebind(): an action that held this key receives the former key of `a`, and the two
// moves are reported as one change. False means an unknown action or Key::Unknown, and then
// nothing has moved.
bool Settings::setKey(Action a, Key key) {
    if (!rebind(bindings_, a, key)) return false;
    changed();
    return true;
}

bool Settings::setPadButton(Action a, PadButton button) {
    if (!rebind(bindings_, a, button)) return false;
    changed();
    return true;
}

namespace {
// The action whose binding has `code`, or none.
template <class Code>
Action boundTo(const Bindings& bindings, Code code) {
    // Without this test an unknown code would match the first action that has nothing bound.
    if (code == Half<Code>::kNone) return Settings::kNoAction;
    for (std::size_t k = 0; k < bindings.size(); ++k)
        if (bindings[k].*Half<Code>::kField == code) return static_cast<Action>(k);
    return Settings::kNoAction;
}
}  // namespace

Action Settings::actionForKey(Key key) const {
    return boundTo(bindings_, key);
}

Action Settings::actionForPadButton(PadButton button) const {
    return boundTo(bindings_, button);
}

void Settings::resetBindings() {
    // setActions() may have changed the number of actions, and the two lists must stay the same
    // length because the same index is used in both.
    bindings_.resize(actions_.size());
    for (int k = 0; k < actionCount(); ++k) bindings_[at(k)] = defaultBinding(k);
    changed();
}

// [Capture] ------------------------------------------------------------------------------------

void Settings::beginCapture(Action a) {
    // An unknown action becomes kNoAction and so ends a running capture, which is how
    // cancelCapture() works.
    if (!known(a)) a = kNoAction;
    if (a == capture_) return;
    capture_ = a;
    changed();
}

void Settings::cancelCapture() {
    beginCapture(kNoAction);
}

// True means the capture took the key, so the caller should not also treat it as play input. It
// does not mean the binding changed: Escape and a refused key give true as well.
bool Settings::offerKey(Key key) {
    if (!capturing()) return false;
    const Action a = capture_;
    // Cleared ahead of setKey(), so the capture is already over when changed() runs in there.
    capture_ = kNoAction;
    if (key == Key::Escape) {
        changed();
        return true;
    }
    // setKey() reports its own change. When it refuses Key::Unknown, the end of the capture still
    // has to be reported.
    if (!setKey(a, key)) changed();
    // Read back from the binding, so after a refusal the log names the key the action kept.
    const std::string_view name = input::keyName(bindings_[at(a)].key);
    logf(LogLevel::Info, kModule, "%s is now on key %.*s", actions_[at(a)].name,
         static_cast<int>(name.size()), name.data());
    return true;
}

// One capture accepts a key or a pad button, whichever is offered first, and changes just that
// half of the binding.
bool Settings::offerPadButton(PadButton button) {
    if (!capturing()) return false;
    const Action a = capture_;
    capture_ = kNoAction;
    // The pad's Back is its Escape: a player with only a pad in hand must be able to cancel too.
    if (button == PadButton::Back) {
        changed();
        return true;
    }
    if (!setPadButton(a, button)) changed();
    const std::string_view name = input::padButtonName(bindings_[at(a)].padButton);
    logf(LogLevel::Info, kModule, "%s is now on pad button %.*s", actions_[at(a)].name,
         static_cast<int>(name.size()), name.data());
    return true;
}

// With XDG_CONFIG_HOME set to /data/conf the result is /data/conf/brawler/settings.json; when it
// is unset, empty or relative, the home folder decides.
std::string Settings::defaultPath() {
    // A page's settings are an item of the browser's storage, not a file.
    if (BrowserStorage::available()) return "brawler.settings";
    // A relative value is to be ignored: it would scatter settings by working folder.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/brawler/settings.json";
    // Found by the same rule as the save's folder, so the two never part ways.
    return homeFolder() + "/.config/brawler/settings.json";
}

// The path and the action list stay as they are, so a save() after a failed load() still knows
// where to write.
void Settings::reset() {
    musicVolume_ = kDefaultMusicVolume;
    effectsVolume_ = kDefaultEffectsVolume;
    fullscreen_ = false;
    graphics_ = Graphics::Automatic;
    shieldMode_ = ShieldMode::Hold;
    cameraShake_ = hitFlash_ = Effect::Full;
    textSize_ = gameSpeed_ = 100;
    leftHanded_ = largeButtons_ = false;
    capture_ = kNoAction;
    // Comes last because it calls changed(), by which time all the other values must already be
    // back on their defaults.
    resetBindings();
}

// Choices, keys and buttons are written by name and not by number, so reordering an enum or the
// action list does not alter what saved text means.
std::string Settings::toJson() const {
    // Laid out as a person reading or editing the file expects: one field a line, two-space indents.
    std::string out = "{\n";
    out += "  \"version\": " + std::to_string(kFileVersion) + ",\n";
    out += "  \"musicVolume\": " + std::to_string(musicVolume_) + ",\n";
    out += "  \"effectsVolume\": " + std::to_string(effectsVolume_) + ",\n";
    out += std::string("  \"fullscreen\": ") + (fullscreen_ ? "true" : "false") + ",\n";
    out += "  \"graphics\": " + quoteJson(graphicsName(graphics_)) + ",\n";
    out += "  \"shield\": " + quoteJson(shieldModeName(shieldMode_)) + ",\n";
    out += "  \"cameraShake\": " + quoteJson(effectName(cameraShake_)) + ",\n";
    out += "  \"hitFlash\": " + quoteJson(effectName(hitFlash_)) + ",\n";
    out += "  \"textSize\": " + std::to_string(textSize_) + ",\n";
    out += "  \"gameSpeed\": " + std::to_string(gameSpeed_) + ",\n";
    out += std::string("  \"leftHanded\": ") + (leftHanded_ ? "true" : "false") + ",\n";
    out += std::string("  \"largeButtons\": ") + (largeButtons_ ? "true" : "false") + ",\n";
    out += "  \"bindings\": {";
    for (int k = 0; k < actionCount(); ++k) {
        const Binding& binding = bindings_[at(k)];
        // The comma goes in front of each entry but the first, since JSON allows none after the
        // last.
        out += k ? ",\n" : "\n";
        out += "    " + quoteJson(actions_[at(k)].name) + ": {\n";
        out += "      \"key\": " + quoteJson(input::keyName(binding.key)) + ",\n";
        out += "      \"pad\": " + quoteJson(input::padButtonName(binding.padButton)) + "\n    }";
    }
    // With no actions the braces close on the same line, giving an empty object.
    out += actionCount() ? "\n  }\n}\n" : "}\n}\n";
    return out;
}

// Problems come in two grades. Broken JSON, a volume, fullscreen or graphics value of the wrong
// kind, or a binding of the wrong shape sets `error`, returns false and leaves these settings
// untouched. Other unusable choices, percentages, flags and binding names cost just that entry,
// which gets a sentence in `warnings` and keeps its default or is left out.
bool Settings::parse(std::string_view text, std::string& error, std::vector<std::string>* warnings) {
    JsonValue j;
    if (std::string syntax; !parseJson(text, j, syntax)) {
        error = "it is not valid JSON: " + syntax;
        return false;
    }
    if (!j.isObject()) {
        error = "it does not hold a JSON object";
        return false;
    }
    // Everything is read into this copy first. A field the text lacks therefore gets its default,
    // not the value in use before the call.
    Settings next(actions_);
    if (!readVolume(j, "musicVolume", next.musicVolume_, error) ||
        !readVolume(j, "effectsVolume", next.effectsVolume_, error) ||
        !readFlag(j, "fullscreen", next.fullscreen_, error))
        return false;
    if (const JsonValue* v = member(j, "graphics")) {
        const Graphics g = v->isString() ? graphicsFromName(v->string) : Graphics::Count;
        if (g == Graphics::Count) {
            error = "'graphics' is not automatic, low, medium or high" + placeOf(*v);
            return false;
        }
        next.graphics_ = g;
    }
    std::vector<std::string> settled;
    // A value this build does not offer (a newer build's, or a slip of the hand) leaves that one
    // setting on its default; the rest of the file still counts.
    const auto choice = [&](const char* field, auto fromName, auto& out, std::string_view offered) {
        const JsonValue* v = member(j, field);
        if (!v) return;
        using Enum = std::remove_reference_t<decltype(out)>;
        // `fromName` is the lambda's parameter here and hides the template of the same name. A
        // value that is not a string counts as unknown too.
        const Enum read = v->isString() ? fromName(v->string) : Enum::Count;
        if (read != Enum::Count) {
            out = read;
            return;
        }
        settled.push_back("'" + std::string(field) + "'" + placeOf(*v) + " is not " + std::string(offered) +
                          "; it keeps its default");
    };
    choice("shield", &shieldModeFromName, next.shieldMode_, "hold or toggle");
    choice("cameraShake", &effectFromName, next.cameraShake_, "full, reduced or off");
    choice("hitFlash", &effectFromName, next.hitFlash_, "full, reduced or off");
    // Unlike readVolume(), this does not move a number to the nearest one allowed: a text size of
    // 110 is dropped with a warning and the default stays.
    const auto percent = [&](const char* field, auto& values, int& out, std::string_view offered) {
        const JsonValue* v = member(j, field);
        if (!v) return;
        double whole = 0;
        if (readJsonWhole(*v, whole) && listed(values, static_cast<int>(whole)) &&
            whole == static_cast<int>(whole)) {
            out = static_cast<int>(whole);
            return;
        }
        settled.push_back("'" + std::string(field) + "'" + placeOf(*v) + " is not " + std::string(offered) +
                          "; it keeps its default");
    };
    percent("textSize", kTextSizes, next.textSize_, "100, 125 or 150");
    percent("gameSpeed", kGameSpeeds, next.gameSpeed_, "100, 85, 70 or 50");
    const auto flag = [&](const char* field, bool& out) {
        const JsonValue* v = member(j, field);
        if (!v) return;
        if (v->type == JsonValue::Type::Bool) {
            out = v->boolean;
            return;
        }
        settled.push_back("'" + std::string(field) + "'" + placeOf(*v) +
                          " is not true or false; it keeps its default");
    };
    flag("leftHanded", next.leftHanded_);
    flag("largeButtons", next.largeButtons_);
    // The names as written, each checked and made a code when every field has been read.
    std::vector<std::string> keyNames(actions_.size()), padNames(actions_.size());
    for (int k = 0; k < actionCount(); ++k) {
        // Filled with the default names first, so an action or a half the text leaves out counts
        // as validly named, while an empty name actually written there is reported by
        // settleHalf().
        keyNames[at(k)] = input::keyName(defaultBinding(k).key);
        padNames[at(k)] = input::padButtonName(defaultBinding(k).padButton);
    }
    if (const JsonValue* bindings = member(j, "bindings")) {
        if (!bindings->isObject()) {
            error = "'bindings' is not an object" + placeOf(*bindings);
            return false;
        }
        // Walked front to back, so when an action is repeated the later entry wins, field by
        // field: a key given just in the earlier one still counts.
        for (const auto& [name, value] : bindings->members) {
            const Action a = actionFromName(name);
            // A newer build's action: the rest of the file still counts.
            if (a == kNoAction) {
                settled.push_back("'bindings' names an unknown action '" + name + "'" + placeOf(value) +
                                  "; it is left out");
                continue;
            }
            if (!value.isObject()) {
                error = "the binding of " + name + " is not an object" + placeOf(value);
                return false;
            }
            // One pass for each half, pairing the field's name with the list it fills. Just the
            // type is checked here; whether the name means anything is left to settleHalf().
            for (auto [field, names] : {std::pair{"key", &keyNames}, std::pair{"pad", &padNames}}) {
                const JsonValue* f = member(value, field);
                if (!f) continue;
                if (!f->isString()) {
                    error = "'" + std::string(field) + "' of " + name + " is not a name" + placeOf(*f);
                    return false;
                }
                (*names)[at(a)] = f->string;
            }
        }
    }
    // Has to wait until all names are in, since a clash can involve any two actions. Keys and pad
    // buttons are settled apart because one cannot clash with the other.
    settleHalf<Key>(*this, keyNames, next.bindings_, settled);
    settleHalf<PadButton>(*this, padNames, next.bindings_, settled);
    // Replaces what the caller's list held, and happens on success alone: a failed parse leaves
    // the list as it was.
    if (warnings) *warnings = std::move(settled);
    // Nothing below can reject the text any more. The fields are copied one by one because
    // assigning the whole object would also overwrite path_, which load() has just set. A new
    // setting needs a line here as well as in reset() and toJson().
    musicVolume_ = next.musicVolume_;
    effectsVolume_ = next.effectsVolume_;
    fullscreen_ = next.fullscreen_;
    graphics_ = next.graphics_;
    shieldMode_ = next.shieldMode_;
    cameraShake_ = next.cameraShake_;
    hitFlash_ = next.hitFlash_;
    textSize_ = next.textSize_;
    gameSpeed_ = next.gameSpeed_;
    leftHanded_ = next.leftHanded_;
    largeButtons_ = next.largeButtons_;
    bindings_ = next.bindings_;
    capture_ = kNoAction;
    changed();
    return true;
}

namespace {

// A settings file is a few hundred bytes; anything much larger is not one, and reading it whole
// (a device that never ends) must not take the memory.
constexpr off_t kLargestFile = 64 * 1024;
constexpr const char* kTooLarge = "is larger than 64 KiB, too large for a settings file";

// Reads the file at `path` whole into `text`. False with `problem` set (and `missing` when there
// is no file at all) otherwise. Only a plain file is read: a folder, a device or a pipe is refused
// at once, and the pipe is opened without waiting for a writer.
bool readSettingsFile(const std::string& path, std::string& text, std::string& problem, bool& missing) {
    missing = false;
    // O_CLOEXEC keeps the descriptor out of programs the game starts, and O_NOCTTY keeps a
    // terminal found at this path from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        // A missing parent folder gives ENOENT too, so a first launch without any settings folder
        // also counts as missing.
        missing = error == ENOENT;
        problem =
            missing ? std::strerror(error) : std::string("cannot be read (") + std::strerror(error) + ")";
        return false;
    }
    struct stat st {};
    // Asks about the open descriptor and not the path, so the answer holds for the very file that
    // is read below even if the path is replaced meanwhile.
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        problem = std::string("cannot be read (") + std::strerror(errno) + ")";
    } else if (S_ISDIR(st.st_mode)) {
        problem = "is a folder, not a file";
        ok = false;
    } else if (!S_ISREG(st.st_mode)) {
        problem = "is not a plain file";
        ok = false;
    } else if (st.st_size > kLargestFile) {
        problem = kTooLarge;
        ok = false;
    }
    // The size may grow while it is read: one byte past the limit tells.
    char buf[4096];
    while (ok) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the call before any data arrived; that is no failure, so it is
        // tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = std::string("cannot be read (") + std::strerror(errno) + ")";
            ok = false;
        } else if (n == 0) {
            break;
        } else {
            text.append(buf, static_cast<std::size_t>(n));
            // Checked after each block, so the text can reach at most 65536 + 4096 bytes before
            // reading stops. A file of exactly 65536 bytes is still accepted.
            if (text.size() > static_cast<std::size_t>(kLargestFile)) {
                problem = kTooLarge;
                ok = false;
            }
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace

// False means that defaults are in use, not that the settings are unusable.
bool Settings::load(const std::string& path) {
    // Kept even when the load fails, so that the first save() can create the file.
    path_ = path;
    if (BrowserStorage::available()) return loadFromBrowser();
    std::string text, problem;
    bool missing = false;
    if (!readSettingsFile(path, text, problem, missing)) {
        // No file yet is the first launch, not a problem; one that cannot be read is.
        if (missing)
            logf(LogLevel::Info, kModule, "no settings file at %s (%s); using the default settings",
                 path.c_str(), problem.c_str());
        else
            logf(LogLevel::Warning, kModule, "the settings path %s %s; using the default settings",
                 path.c_str(), problem.c_str());
        reset();
        return false;
    }
    std::string error;
    std::vector<std::string> warnings;
    if (!parse(text, error, &warnings)) {
        logf(LogLevel::Warning, kModule, "settings file %s is damaged (%s); using the default settings",
             path.c_str(), error.c_str());
        // A failed parse() changed nothing, so without this the values from before the load would
        // stay in use.
        reset();
        return false;
    }
    for (const std::string& w : warnings)
        logf(LogLevel::Warning, kModule, "settings file %s: %s", path.c_str(), w.c_str());
    logf(LogLevel::Info, kModule, "settings read from %s", path.c_str());
    return true;
}

// A page keeps its settings in the browser's storage, under the path's name: an item is kept when
// written, as the renamed file is on the desktop.
bool Settings::loadFromBrowser() {
    std::string text, error;
    if (!BrowserStorage::get().read(path_, text)) {
        logf(LogLevel::Info, kModule, "no settings in browser storage '%s'; using the default settings",
             path_.c_str());
        reset();
        return false;
    }
    if (!parse(text, error)) {
        logf(LogLevel::Warning, kModule,
             "settings in browser storage '%s' are damaged (%s); using the default settings", path_.c_str(),
             error.c_str());
        reset();
        return false;
    }
    logf(LogLevel::Info, kModule, "settings read from browser storage '%s'", path_.c_str());
    return true;
}

bool Settings::save() const {
    if (path_.empty()) {
        logWarning(kModule, "no settings file path; the settings are not saved");
        return false;
    }
    if (BrowserStorage::available()) {
        if (BrowserStorage::get().write(path_, toJson())) return true;
        logf(LogLevel::Error, kModule, "the browser refused to store the settings '%s'", path_.c_str());
        return false;
    }
    std::error_code ec;
    const std::filesystem::path target(path_);
    // An error here is not examined: if the folder is really missing, the open below fails and
    // that gets logged.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // Placed beside the target because a rename works only within one file system. The process id
    // keeps two running games from writing to the same temporary file.
    const std::string temp = path_ + ".tmp-" + std::to_string(::getpid());
    const std::string text = toJson();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    // A write may take less than it was given: if 700 of 1000 bytes go through, `done` becomes 700
    // and the next round sends the remaining 300.
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written counts as a failure too, or the loop could go round forever without
        // progress.
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // On disk before the rename, so the new name never points at an empty file after a power cut.
    ok = ok && ::fsync(fd) == 0;
    // Saved now because close() may overwrite errno before the message is made.
    const int writeErrno = errno;
    if (fd >= 0) ::close(fd);
    // The rename swaps the new file in as one step, so a reader finds either the old settings or
    // the new ones whole, and a failure before this point leaves the old file as it was.
    if (ok && ::rename(temp.c_str(), path_.c_str()) == 0) return true;
    // If `ok` is still true here, the rename is what failed and errno is its own; otherwise the
    // saved value tells the cause.
    logf(LogLevel::Error, kModule, "cannot write the settings file %s (%s)", path_.c_str(),
         std::strerror(ok ? errno : writeErrno));
    ::unlink(temp.c_str());
    return false;
}

}  // namespace engine
