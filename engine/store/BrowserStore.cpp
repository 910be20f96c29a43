#include "store/BrowserStore.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "core/Fnv1a.h"
#include "core/Log.h"

namespace engine {
namespace {

constexpr std::string_view kHeader = "brawler-progress 1\n";
constexpr std::string_view kCheck = "check ";

// Enough to tell a truncated or hand-edited item from one this store wrote.
std::uint32_t checksum(std::string_view text) {
    return Fnv1a32().add(text).value();
}

std::string hex(std::uint32_t v) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", v);
    return text;
}

}  // namespace

std::string BrowserStore::format(const std::map<std::string, std::int32_t, std::less<>>& entries) {
    std::string text(kHeader);
    for (const auto& [key, value] : entries) text += key + "\t" + std::to_string(value) + "\n";
    return text + std::string(kCheck) + hex(checksum(text)) + "\n";
}

bool BrowserStore::parse(std::string_view text, std::map<std::string, std::int32_t, std::less<>>& entries,
                         std::string& why) {
    entries.clear();
    if (!text.starts_with(kHeader)) {
        why = "it does not start with the progress header";
        return false;
    }
    const std::size_t check = text.rfind(kCheck);
    if (check == std::string_view::npos || check < kHeader.size() || text[check - 1] != '\n' ||
        !text.ends_with("\n")) {
        why = "its checksum line is missing";
        return false;
    }
    const std::string_view body = text.substr(0, check);
    const std::string_view sum = text.substr(check + kCheck.size(), text.size() - check - kCheck.size() - 1);
    if (sum != hex(checksum(body))) {
        why = "its checksum does not match";
        return false;
    }
    std::size_t at = kHeader.size();
    while (at < body.size()) {
        const std::size_t end = body.find('\n', at);
        const std::string_view line = body.substr(at, end - at);
        const std::size_t tab = line.find('\t');
        std::int32_t value = 0;
        const char* first = tab == std::string_view::npos ? nullptr : line.data() + tab + 1;
        const auto parsed = first ? std::from_chars(first, line.data() + line.size(), value)
                                  : std::from_chars_result{nullptr, std::errc::invalid_argument};
        if (tab == 0 || !first || parsed.ec != std::errc() || parsed.ptr != line.data() + line.size()) {
            why = "an entry is not 'key<TAB>number'";
            entries.clear();
            return false;
        }
        entries[std::string(line.substr(0, tab))] = value;
        at = end + 1;
    }
    return true;
}

BrowserStore::BrowserStore(TextItems& items, std::string name) : items_(items), name_(std::move(name)) {
    std::string text;
    if (!items_.read(name_, text)) {
        logf(LogLevel::Info, "store", "no progress in browser storage '%s' yet; starting with empty progress",
             name_.c_str());
        return;
    }
    std::string why;
    if (parse(text, entries_, why)) {
        logf(LogLevel::Info, "store", "progress read from browser storage '%s'", name_.c_str());
        return;
    }
    // Kept as it was found, never dropped: as a damaged file is renamed aside on the desktop.
    const std::string aside =
        name_ + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    if (!items_.write(aside, text)) {
        logf(LogLevel::Error, "store",
             "browser storage '%s' is damaged (%s) and could not be set aside; progress is kept in memory "
             "only this session",
             name_.c_str(), why.c_str());
        writeFailureLogged_ = true;
        persistent_ = false;
        setNotice("The saved progress is damaged: progress is not saved this session");
        return;
    }
    logf(LogLevel::Warning, "store",
         "browser storage '%s' is damaged (%s); set aside as '%s', starting with empty progress",
         name_.c_str(), why.c_str(), aside.c_str());
    setNotice("The saved progress was damaged and set aside: progress starts over");
    if (!items_.write(name_, format(entries_))) {
        logf(LogLevel::Error, "store",
             "cannot write browser storage '%s'; progress is kept in memory only this session",
             name_.c_str());
        writeFailureLogged_ = true;
    }
}

std::int32_t BrowserStore::getInt(std::string_view key) const {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
    auto it = entries_.find(key);
    return it == entries_.end() ? 0 : it->second;
}

void BrowserStore::setInt(std::string_view key, std::int32_t value) {
    if (key.find_first_of("\t\n") != std::string_view::npos) {
        // The item's lines could not hold it; such a key is the caller's mistake, kept for the session.
        logf(LogLevel::Error, "store", "key with a tab or newline kept in memory only: %.*s",
             static_cast<int>(key.size()), key.data());
        unsaved_[std::string(key)] = value;
        return;
    }
    entries_[std::string(key)] = value;
    if (!persistent_) return;
    if (items_.write(name_, format(entries_))) {
        // The whole item was written: whatever waited is in it now.
        if (!waiting_.empty()) {
            waiting_.clear();
            setNotice("Progress saved");
        }
        return;
    }
    if (waiting_.empty()) setNotice("Progress could not be saved: the browser refused it; retrying");
    waiting_.emplace(key);
    if (!writeFailureLogged_) {
        logf(LogLevel::Error, "store",
             "the browser refused to store progress in '%s'; progress is kept in memory until a write is "
             "taken",
             name_.c_str());
        writeFailureLogged_ = true;
    }
}

}  // namespace engine
