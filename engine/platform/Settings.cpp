#include "platform/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/BrowserStorage.h"
#include "core/Log.h"
#include "core/SameName.h"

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
    static constexpr Key Settings::Binding::*kField = &Settings::Binding::key;
    static constexpr const char* kWhat = "key";
    static std::string_view name(Key k) { return input::keyName(k); }
    static Key fromName(std::string_view n) { return input::keyFromName(n); }
};
template <>
struct Half<PadButton> {
    static constexpr PadButton kNone = PadButton::Count;
    static constexpr PadButton Settings::Binding::*kField = &Settings::Binding::padButton;
    static constexpr const char* kWhat = "pad button";
    static std::string_view name(PadButton b) { return input::padButtonName(b); }
    static PadButton fromName(std::string_view n) { return input::padButtonFromName(n); }
};

std::size_t at(Action a) {
    return static_cast<std::size_t>(a);
}

// Gives `a` the code and hands `a`'s old code to whichever action held the new one.
template <class Code>
bool rebind(Bindings& bindings, Action a, Code code) {
    constexpr auto field = Half<Code>::kField;
    if (a < 0 || at(a) >= bindings.size() || code == Half<Code>::kNone) return false;
    const Code old = bindings[at(a)].*field;
    for (auto& b : bindings)
        if (b.*field == code) b.*field = old;
    bindings[at(a)].*field = code;
    return true;
}

// The reading side of parse(): every problem is one sentence naming the field.
bool readInt(const nlohmann::json& j, const char* field, int& out, std::string& error) {
    auto it = j.find(field);
    if (it == j.end()) return true;  // a field an older file lacks keeps its default
    // Whole numbers beyond 64 bits arrive as floating point, those beyond 63 as unsigned.
    const bool huge = (it->is_number_float() && std::isfinite(it->get<double>()) &&
                       std::floor(it->get<double>()) == it->get<double>()) ||
                      (it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t(INT64_MAX));
    if (huge) {
        const bool negative = it->is_number_float() && it->get<double>() < 0;
        out = negative ? 0 : Settings::kMaxVolume;
        logf(LogLevel::Warning, kModule, "'%s' %s is too %s; using %d", field, it->dump().c_str(),
             negative ? "small" : "large", out);
        return true;
    }
    if (!it->is_number_integer()) {
        error = std::string("'") + field + "' is not a whole number";
        return false;
    }
    const auto v = it->get<std::int64_t>();
    out = static_cast<int>(std::clamp<std::int64_t>(v, 0, Settings::kMaxVolume));
    if (v != out)
        logf(LogLevel::Warning, kModule, "'%s' %lld is outside 0..%d; using %d", field,
             static_cast<long long>(v), Settings::kMaxVolume, out);
    return true;
}

// The names a file gave for one half of the bindings, made usable codes: a name that is empty or
// unknown, or a code that an earlier action also has, goes back to its action's default. Each change
// is one sentence in `warnings`.
template <class Code>
void settleHalf(const Settings& table, const std::vector<std::string>& names, Bindings& bindings,
                std::vector<std::string>& warnings) {
    using H = Half<Code>;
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
        for (int a = 0; a < actions && !changed; ++a) {
            for (int b = a + 1; b < actions && !changed; ++b) {
                const Code first = bindings[at(a)].*H::kField;
                if (first != bindings[at(b)].*H::kField) continue;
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

Settings::Settings(std::span<const ActionDef> actions) {
    setActions(actions);
}

// [Values] -------------------------------------------------------------------------------------

int Settings::clampVolume(int v) {
    return std::clamp(v, 0, kMaxVolume);
}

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
constexpr std::string_view kGraphicsNames[] = {"automatic", "low", "medium", "high"};
}  // namespace

void Settings::setGraphics(Graphics g) {
    if (g == Graphics::Count || g == graphics_) return;
    graphics_ = g;
    changed();
}

std::string_view Settings::graphicsName(Graphics g) {
    return g == Graphics::Count ? std::string_view() : kGraphicsNames[static_cast<int>(g)];
}

Settings::Graphics Settings::graphicsFromName(std::string_view name) {
    for (int k = 0; k < static_cast<int>(Graphics::Count); ++k)
        if (kGraphicsNames[k] == name) return static_cast<Graphics>(k);
    return Graphics::Count;
}

// [Actions] ------------------------------------------------------------------------------------

void Settings::setActions(std::span<const ActionDef> actions) {
    actions_.assign(actions.begin(), actions.end());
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
    static const Binding none;
    return known(a) ? bindings_[at(a)] : none;
}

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
    bindings_.resize(actions_.size());
    for (int k = 0; k < actionCount(); ++k) bindings_[at(k)] = defaultBinding(k);
    changed();
}

// [Capture] ------------------------------------------------------------------------------------

void Settings::beginCapture(Action a) {
    if (!known(a)) a = kNoAction;
    if (a == capture_) return;
    capture_ = a;
    changed();
}

void Settings::cancelCapture() {
    beginCapture(kNoAction);
}

bool Settings::offerKey(Key key) {
    if (!capturing()) return false;
    const Action a = capture_;
    capture_ = kNoAction;
    if (key == Key::Escape) {
        changed();
        return true;
    }
    if (!setKey(a, key)) changed();
    const std::string_view name = input::keyName(bindings_[at(a)].key);
    logf(LogLevel::Info, kModule, "%s is now on key %.*s", actions_[at(a)].name,
         static_cast<int>(name.size()), name.data());
    return true;
}

bool Settings::offerPadButton(PadButton button) {
    if (!capturing()) return false;
    const Action a = capture_;
    capture_ = kNoAction;
    if (!setPadButton(a, button)) changed();
    const std::string_view name = input::padButtonName(bindings_[at(a)].padButton);
    logf(LogLevel::Info, kModule, "%s is now on pad button %.*s", actions_[at(a)].name,
         static_cast<int>(name.size()), name.data());
    return true;
}

// [File] ---------------------------------------------------------------------------------------

std::string Settings::defaultPath() {
    // A page's settings are an item of the browser's storage, not a file.
    if (BrowserStorage::available()) return "brawler.settings";
    // A relative value is to be ignored: it would scatter settings by working folder.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/brawler/settings.json";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/brawler/settings.json";
}

void Settings::reset() {
    musicVolume_ = kDefaultMusicVolume;
    effectsVolume_ = kDefaultEffectsVolume;
    fullscreen_ = false;
    graphics_ = Graphics::Automatic;
    capture_ = kNoAction;
    resetBindings();
}

std::string Settings::toJson() const {
    nlohmann::ordered_json j;
    j["version"] = kFileVersion;
    j["musicVolume"] = musicVolume_;
    j["effectsVolume"] = effectsVolume_;
    j["fullscreen"] = fullscreen_;
    j["graphics"] = graphicsName(graphics_);
    nlohmann::ordered_json& b = j["bindings"];
    for (int k = 0; k < actionCount(); ++k) {
        const Binding& binding = bindings_[at(k)];
        b[actions_[at(k)].name] = {{"key", std::string(input::keyName(binding.key))},
                                   {"pad", std::string(input::padButtonName(binding.padButton))}};
    }
    return j.dump(2) + "\n";
}

bool Settings::parse(std::string_view text, std::string& error, std::vector<std::string>* warnings) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "it is not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        error = "it does not hold a JSON object";
        return false;
    }
    Settings next(actions_);
    if (!readInt(j, "musicVolume", next.musicVolume_, error) ||
        !readInt(j, "effectsVolume", next.effectsVolume_, error))
        return false;
    if (auto it = j.find("fullscreen"); it != j.end()) {
        if (!it->is_boolean()) {
            error = "'fullscreen' is not true or false";
            return false;
        }
        next.fullscreen_ = it->get<bool>();
    }
    if (auto it = j.find("graphics"); it != j.end()) {
        const Graphics g = it->is_string() ? graphicsFromName(it->get<std::string>()) : Graphics::Count;
        if (g == Graphics::Count) {
            error = "'graphics' is not automatic, low, medium or high";
            return false;
        }
        next.graphics_ = g;
    }
    // The names as written, each checked and made a code when every field has been read.
    std::vector<std::string> keyNames(actions_.size()), padNames(actions_.size());
    for (int k = 0; k < actionCount(); ++k) {
        padNames[at(k)] = input::padButtonName(defaultBinding(k).padButton);
        keyNames[at(k)] = input::keyName(defaultBinding(k).key);
    }
    if (auto it = j.find("bindings"); it != j.end()) {
        if (!it->is_object()) {
            error = "'bindings' is not an object";
            return false;
        }
        for (const auto& [name, value] : it->items()) {
            const Action a = actionFromName(name);
            if (a == kNoAction) {
                error = "'bindings' names an unknown action '" + name + "'";
                return false;
            }
            if (!value.is_object()) {
                error = "the binding of " + name + " is not an object";
                return false;
            }
            for (auto [field, names] : {std::pair{"key", &keyNames}, std::pair{"pad", &padNames}}) {
                auto f = value.find(field);
                if (f == value.end()) continue;
                if (!f->is_string()) {
                    error = "'" + std::string(field) + "' of " + name + " is not a name";
                    return false;
                }
                (*names)[at(a)] = f->get<std::string>();
            }
        }
    }
    std::vector<std::string> settled;
    settleHalf<Key>(*this, keyNames, next.bindings_, settled);
    settleHalf<PadButton>(*this, padNames, next.bindings_, settled);
    if (warnings) *warnings = std::move(settled);
    musicVolume_ = next.musicVolume_;
    effectsVolume_ = next.effectsVolume_;
    fullscreen_ = next.fullscreen_;
    graphics_ = next.graphics_;
    bindings_ = next.bindings_;
    capture_ = kNoAction;
    changed();
    return true;
}

bool Settings::load(const std::string& path) {
    path_ = path;
    if (BrowserStorage::available()) return loadFromBrowser();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        logf(LogLevel::Warning, kModule,
             "the settings path %s is a folder, not a file; using the default settings", path.c_str());
        reset();
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // No file yet is the first launch, not a problem; one that cannot be read is.
        const int error = errno;
        logf(error == ENOENT ? LogLevel::Info : LogLevel::Warning, kModule,
             "no settings file at %s (%s); using the default settings", path.c_str(), std::strerror(error));
        reset();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    std::vector<std::string> warnings;
    if (!parse(text.str(), error, &warnings)) {
        logf(LogLevel::Warning, kModule, "settings file %s is damaged (%s); using the default settings",
             path.c_str(), error.c_str());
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
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string temp = path_ + ".tmp-" + std::to_string(::getpid());
    const std::string text = toJson();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // On disk before the rename, so the new name never points at an empty file after a power cut.
    ok = ok && ::fsync(fd) == 0;
    const int writeErrno = errno;
    if (fd >= 0) ::close(fd);
    if (ok && ::rename(temp.c_str(), path_.c_str()) == 0) return true;
    logf(LogLevel::Error, kModule, "cannot write the settings file %s (%s)", path_.c_str(),
         std::strerror(ok ? errno : writeErrno));
    ::unlink(temp.c_str());
    return false;
}

}  // namespace engine
