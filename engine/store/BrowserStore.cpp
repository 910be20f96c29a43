/*
 * Keeps integer progress entries in a text store, in two slots normally written in turn, so that a
 * write gone wrong leaves the previous save in the other. Each item carries a generation number, a
 * checksum per entry and one over the whole; parse() uses them to tell whole items from damaged
 * ones and to rescue single entries. reload() takes the newest whole slot, adds what still reads
 * in a newer damaged one and puts keys not yet written on top. setInt() changes memory first,
 * reloads to take in other tabs' writes, then saves.
 */
#include "store/BrowserStore.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "core/Fnv1a.h"
#include "core/Log.h"

namespace engine {
namespace {

constexpr std::string_view kHeader = "brawler-progress 2\n";
constexpr std::string_view kOldHeader = "brawler-progress 1\n";
constexpr std::string_view kGeneration = "generation ";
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

// Accepts the text only if all of it is one number in range: "12" passes, while "", "12x" and a
// value too large for T fail.
template <typename T>
bool number(std::string_view text, T& out, int base = 10) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && !text.empty();
}

// The body up to its checksum line, and whether that line matches it.
bool wholeBody(std::string_view text, std::string_view header, std::string_view& body) {
    const std::size_t check = text.rfind(kCheck);
    if (!text.starts_with(header) || check == std::string_view::npos || check < header.size() ||
        text[check - 1] != '\n' || !text.ends_with("\n")) {
        body = text;
        return false;
    }
    body = text.substr(0, check);
    // What lies between "check " and the final newline must equal the eight hex digits exactly; a
    // missing or extra character fails too.
    return text.substr(check + kCheck.size(), text.size() - check - kCheck.size() - 1) == hex(checksum(body));
}

}  // namespace

// An entry `wins` of 12 becomes "wins<TAB>12<TAB>sum", where sum covers "wins<TAB>12". The last
// line's checksum covers everything above it, header and generation included.
std::string BrowserStore::format(const Entries& entries, std::uint64_t generation) {
    std::string text(kHeader);
    text += std::string(kGeneration) + std::to_string(generation) + "\n";
    for (const auto& [key, value] : entries) {
        const std::string line = key + "\t" + std::to_string(value);
        text += line + "\t" + hex(checksum(line)) + "\n";
    }
    return text + std::string(kCheck) + hex(checksum(text)) + "\n";
}

BrowserStore::Parsed BrowserStore::parse(std::string_view text) {
    Parsed p;
    std::string_view body;
    if (text.starts_with(kOldHeader)) {
        // An older build's item: "key<TAB>value" lines under one checksum, all or nothing.
        p.whole = wholeBody(text, kOldHeader, body);
        for (std::size_t at = kOldHeader.size(); p.whole && at < body.size();) {
            // Always finds a newline: wholeBody() accepts a body only if it ends with one.
            const std::size_t end = body.find('\n', at);
            const std::string_view line = body.substr(at, end - at);
            const std::size_t tab = line.find('\t');
            std::int32_t value = 0;
            if (tab == 0 || tab == std::string_view::npos || !number(line.substr(tab + 1), value)) {
                p.whole = false;
                p.entries.clear();
                break;
            }
            p.entries[std::string(line.substr(0, tab))] = value;
            at = end + 1;
        }
        if (!p.whole) p.why = "it does not read as progress";
        if (!p.whole) p.entries.clear();
        return p;
    }
    if (!text.starts_with(kHeader)) {
        p.why = "it does not start with the progress header";
        return p;
    }
    p.whole = wholeBody(text, kHeader, body);
    bool linesRead = true;
    std::size_t at = kHeader.size();
    for (bool first = true; at < body.size(); first = false) {
        std::size_t end = body.find('\n', at);
        // Text cut off in mid-line has no final newline; its last piece is still tried as a line.
        if (end == std::string_view::npos) end = body.size();
        const std::string_view line = body.substr(at, end - at);
        at = end + 1;
        if (first && line.starts_with(kGeneration)) {
            linesRead = number(line.substr(kGeneration.size()), p.generation) && linesRead;
            continue;
        }
        // Each entry answers for itself: damage elsewhere in the item does not cost it.
        const std::size_t tab = line.find('\t'), sum = line.rfind('\t');
        std::int32_t value = 0;
        std::uint32_t stored = 0;
        // The first tab ends the key and the last starts the checksum, so a line with fewer than
        // two tabs is refused, as is an empty key. In "wins<TAB>12<TAB>sum" the tabs are at 4 and
        // 7, which leaves 7 - 4 - 1 = 2 characters for the value.
        if (tab == 0 || tab == std::string_view::npos || sum == tab ||
            !number(line.substr(sum + 1), stored, 16) || stored != checksum(line.substr(0, sum)) ||
            !number(line.substr(tab + 1, sum - tab - 1), value)) {
            linesRead = false;
            continue;
        }
        p.entries[std::string(line.substr(0, tab))] = value;
    }
    // Saves are numbered from 1, so generation 0 means the generation line was missing or
    // unreadable.
    p.whole = p.whole && linesRead && p.generation > 0;
    if (!p.whole) p.why = "its checksum does not match";
    return p;
}

BrowserStore::BrowserStore(TextItems& items, std::string name) : items_(items), name_(std::move(name)) {
    reload(true);
}

// Writes a copy and leaves the damaged item in place. False means no copy exists, so reload() then
// marks a slot as one not to overwrite.
bool BrowserStore::setAside(const std::string& text, const std::string& why) {
    const std::string aside =
        name_ + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    if (!items_.write(aside, text)) {
        logf(LogLevel::Error, "store",
             "browser storage '%s' is damaged (%s) and could not be set aside; it is kept as it is",
             name_.c_str(), why.c_str());
        return false;
    }
    logf(LogLevel::Warning, "store", "browser storage '%s' is damaged (%s); set aside as '%s'", name_.c_str(),
         why.c_str(), aside.c_str());
    return true;
}

void BrowserStore::reload(bool atStart) {
    // The count is taken before the slots are read, so a change arriving during the read still
    // shows as new and causes another reload.
    changesSeen_ = items_.changes();
    std::array<Found, 2> slots;
    for (int k = 0; k < 2; ++k) {
        slots[k].present = items_.read(slotName(k), slots[k].text);
        if (slots[k].present) slots[k].parsed = parse(slots[k].text);
    }
    int best = -1;
    // With whole slots at generations 7 and 8 the second wins; on a tie slot 0 stays. If neither
    // is whole, `best` remains -1 and the older single item is tried.
    for (int k = 0; k < 2; ++k) {
        if (slots[k].present && slots[k].parsed.whole &&
            (best < 0 || slots[k].parsed.generation > slots[best].parsed.generation))
            best = k;
    }
    Entries stored;
    std::uint64_t generation = 0;
    std::string legacy;
    if (best >= 0) {
        stored = slots[best].parsed.entries;
        generation = slots[best].parsed.generation;
    } else if (items_.read(name_, legacy)) {
        Parsed old = parse(legacy);
        if (old.whole) {
            stored = std::move(old.entries);
        } else if (atStart && !slots[0].present && !slots[1].present) {
            // Only this older item, damaged: kept as it is either way, since writes go to the new
            // items beside it.
            setNotice(setAside(legacy, old.why)
                          ? "The saved progress was damaged and set aside: progress starts over"
                          : "The saved progress is damaged and kept as it is: progress starts over");
        }
    }
    // A damaged item newer than the last whole one: what still reads in it is newer too.
    bool damaged = false;
    for (int k = 0; k < 2; ++k) {
        const Found& f = slots[k];
        if (!f.present || f.parsed.whole) continue;
        damaged = true;
        // Beside a whole slot at generation 7, a damaged one at 8 overrides with the entries that
        // still read, while one at 6 is ignored. An unknown generation (0) counts as newer.
        const bool newer = f.parsed.generation == 0 || f.parsed.generation > generation;
        if (newer) {
            for (const auto& [key, value] : f.parsed.entries) stored[key] = value;
        }
        if (atStart && !setAside(f.text, f.parsed.why)) keep_[k] = true;
    }
    if (atStart && damaged) {
        setNotice(best >= 0 || !stored.empty()
                      ? "The saved progress was damaged and set aside: the last good save was kept"
                      : "The saved progress was damaged and set aside: progress starts over");
    }
    if (atStart) {
        logf(LogLevel::Info, "store", "progress read from browser storage '%s' (generation %llu)",
             name_.c_str(), static_cast<unsigned long long>(generation));
    }
    // What this tab wrote and the storage has not taken stays on top of what another tab wrote.
    for (const std::string& key : waiting_) stored[key] = entries_[key];
    entries_ = std::move(stored);
    // Never goes down, even if the newest whole item has vanished or been damaged, so the next
    // save still gets a higher number than this store has seen in a whole item.
    generation_ = std::max(generation_, generation);
    newest_ = best;
}

std::int32_t BrowserStore::getInt(std::string_view key) const {
    // Picks up another tab's write before answering, which is why a const method refreshes the
    // members.
    if (items_.changes() != changesSeen_) const_cast<BrowserStore*>(this)->reload(false);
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
    // The key must be waiting before reload() runs: reload() replaces the entries with the stored
    // ones and carries over only waiting keys, so the new value would be lost.
    waiting_.emplace(key);
    if (!persistent_) return;
    // Another tab may have written since: its entries join this tab's before the write.
    reload(false);
    // Aims at the slot that does not hold the newest whole save: with that in slot 1, slot 0 is
    // written. A slot marked in `keep_` is passed over for the other, and if both are marked,
    // saving stops.
    int slot = newest_ < 0 ? 0 : 1 - newest_;
    if (keep_[slot]) slot = 1 - slot;
    if (keep_[slot]) {
        persistent_ = false;
        setNotice("The saved progress is damaged: progress is not saved this session");
        return;
    }
    if (items_.write(slotName(slot), format(entries_, generation_ + 1))) {
        // Advances only after a write is taken, so a refused one uses up no number.
        ++generation_;
        newest_ = slot;
        changesSeen_ = items_.changes();
        // Whatever waited is in it now.
        if (writeFailureLogged_) setNotice("Progress saved");
        writeFailureLogged_ = false;
        waiting_.clear();
        return;
    }
    // Reported once per run of failures. The key stays in `waiting_`, and the next setInt() tries
    // again with everything that waits.
    if (!writeFailureLogged_) {
        setNotice("Progress could not be saved: the browser refused it; retrying");
        logf(LogLevel::Error, "store",
             "the browser refused to store progress in '%s'; progress is kept in memory until a write is "
             "taken",
             name_.c_str());
        writeFailureLogged_ = true;
    }
}

}  // namespace engine
