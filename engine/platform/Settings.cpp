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

#include "core/Log.h"
#include "store/BrowserStorage.h"

namespace engine {
namespace {

constexpr const char* kModule = "settings";
constexpr int kFileVersion = 1;

using Action = Settings::Action;
using Bindings = std::vector<Settings::Binding>;

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::size_t at(Action a) {
    return static_cast<std::size_t>(a);
}

// Gives `a` the name at `field` and hands `a`'s old name to whichever action held the new one.
bool rebind(Bindings& bindings, Action a, std::string_view name, std::string Settings::Binding::*field) {
    if (a < 0 || at(a) >= bindings.size() || name.empty()) return false;
    std::string old = bindings[at(a)].*field;
    for (auto& b : bindings)
        if (sameName(b.*field, name)) b.*field = old;
    bindings[at(a)].*field = std::string(name);
    return true;
}

Settings::NameCheck gIsKey = nullptr;
Settings::NameCheck gIsPadButton = nullptr;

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

// The bindings a file gave, made usable: a name that is empty or unknown, or that an earlier
// action also has, goes back to its action's default. Each change is one sentence in `warnings`.
void settleBindings(const Settings& table, Bindings& bindings, std::vector<std::string>& warnings) {
    struct Field {
        std::string Settings::Binding::*member;
        const char* what;
        Settings::NameCheck check;
    };
    for (const Field& f : {Field{&Settings::Binding::key, "key", gIsKey},
                           Field{&Settings::Binding::padButton, "pad button", gIsPadButton}}) {
        const int actions = table.actionCount();
        for (int k = 0; k < actions; ++k) {
            std::string& name = bindings[at(k)].*f.member;
            const std::string fallback = table.defaultBinding(k).*f.member;
            std::string problem;
            if (name.empty()) {
                problem = "has no " + std::string(f.what);
            } else if (f.check && !f.check(name)) {
                problem = "names an unknown " + std::string(f.what) + " '" + name + "'";
            }
            if (problem.empty()) continue;
            warnings.push_back(std::string(table.actionName(k)) + " " + problem + "; it uses its default " +
                               fallback);
            name = fallback;
        }
        // Defaults never share a name, so each round puts one more action back on its default.
        for (bool changed = true; changed;) {
            changed = false;
            for (int a = 0; a < actions && !changed; ++a) {
                for (int b = a + 1; b < actions && !changed; ++b) {
                    std::string& first = bindings[at(a)].*f.member;
                    std::string& second = bindings[at(b)].*f.member;
                    if (!sameName(first, second)) continue;
                    const int moved = second != table.defaultBinding(b).*f.member ? b : a;
                    const std::string shared = first;
                    std::string& name = bindings[at(moved)].*f.member;
                    name = table.defaultBinding(moved).*f.member;
                    warnings.push_back(std::string(f.what) + " " + shared + " is bound to both " +
                                       std::string(table.actionName(a)) + " and " +
                                       std::string(table.actionName(b)) + "; " +
                                       std::string(table.actionName(moved)) + " uses its default " + name);
                    changed = true;
                }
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
    static const ActionDef none{nullptr, nullptr, nullptr};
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

bool Settings::setKey(Action a, std::string_view keyName) {
    if (!rebind(bindings_, a, keyName, &Binding::key)) return false;
    changed();
    return true;
}

bool Settings::setPadButton(Action a, std::string_view buttonName) {
    if (!rebind(bindings_, a, buttonName, &Binding::padButton)) return false;
    changed();
    return true;
}

namespace {
// The action whose name at `field` is `name`, or none.
Action boundTo(const Bindings& bindings, std::string_view name, std::string Settings::Binding::*field) {
    if (name.empty()) return Settings::kNoAction;
    for (std::size_t k = 0; k < bindings.size(); ++k)
        if (sameName(bindings[k].*field, name)) return static_cast<Action>(k);
    return Settings::kNoAction;
}
}  // namespace

Action Settings::actionForKey(std::string_view keyName) const {
    return boundTo(bindings_, keyName, &Binding::key);
}

Action Settings::actionForPadButton(std::string_view buttonName) const {
    return boundTo(bindings_, buttonName, &Binding::padButton);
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

bool Settings::offerKey(std::string_view keyName) {
    if (!capturing()) return false;
    const Action a = capture_;
    capture_ = kNoAction;
    if (sameName(keyName, "Escape")) {
        changed();
        return true;
    }
    if (!setKey(a, keyName)) changed();
    logf(LogLevel::Info, kModule, "%s is now on key %s", actions_[at(a)].name, bindings_[at(a)].key.c_str());
    return true;
}

bool Settings::offerPadButton(std::string_view buttonName) {
    if (!capturing()) return false;
    const Action a = capture_;
    capture_ = kNoAction;
    if (!setPadButton(a, buttonName)) changed();
    logf(LogLevel::Info, kModule, "%s is now on pad button %s", actions_[at(a)].name,
         bindings_[at(a)].padButton.c_str());
    return true;
}

// [File] ---------------------------------------------------------------------------------------

void Settings::setNameChecks(NameCheck isKey, NameCheck isPadButton) {
    gIsKey = isKey;
    gIsPadButton = isPadButton;
}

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
        b[actions_[at(k)].name] = {{"key", binding.key}, {"pad", binding.padButton}};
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
            for (auto [field, member] :
                 {std::pair{"key", &Binding::key}, std::pair{"pad", &Binding::padButton}}) {
                auto f = value.find(field);
                if (f == value.end()) continue;
                if (!f->is_string()) {
                    error = "'" + std::string(field) + "' of " + name + " is not a name";
                    return false;
                }
                next.bindings_[at(a)].*member = f->get<std::string>();
            }
        }
    }
    std::vector<std::string> settled;
    settleBindings(*this, next.bindings_, settled);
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
