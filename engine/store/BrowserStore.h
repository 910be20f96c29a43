// The game's progress in a page: the same integer entries as the SQLite file on the desktop, kept in
// the browser's storage (or any TextItems). Every write stores the entries synchronously, so a value
// is kept when setInt returns, a reload right after it included; an asynchronous write-back of a
// database file would lose the last writes before a reload.
//
// Two items, "<name>.0" and "<name>.1", take the writes in turn, each "brawler-progress 2" with a
// generation number, one "key<TAB>value<TAB>checksum" line per entry and a checksum of the whole:
// the newer whole one is read, so one bad write or one flipped byte never costs the last good save,
// and an entry that still matches its own checksum in a damaged item is kept. A damaged item is
// copied aside unchanged under "<name>.damaged-<unix seconds>" and the player is told once; one
// that cannot be copied aside is never written over. An item "<name>" of older builds
// ("brawler-progress 1") is read when no newer one exists and left as it is.
//
// The same page in two tabs shares the items: before each write the store reads them again and
// keeps what another tab wrote under the keys this tab has not written since, and a change the
// browser reports (its storage event) is read at the next read. When the storage refuses a write,
// the values are kept in memory for the session, the failure is logged once, and the store says so
// (unsaved(), notice()) until a later write is taken.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "core/TextItems.h"
#include "store/IntStore.h"

namespace engine {

class BrowserStore : public IntStore {
  public:
    using Entries = std::map<std::string, std::int32_t, std::less<>>;

    BrowserStore(TextItems& items, std::string name);

    std::int32_t getInt(std::string_view key) const override;
    void setInt(std::string_view key, std::int32_t value) override;

    bool persistent() const override { return persistent_; }
    std::size_t unsaved() const override { return waiting_.size() + unsaved_.size(); }

    // The text of one item for these entries at this generation.
    static std::string format(const Entries& entries, std::uint64_t generation);
    // What an item's text holds. A damaged one (false, with why) still gives the entries that
    // match their own checksums, and its generation when that line reads.
    struct Parsed {
        Entries entries;
        std::uint64_t generation = 0;
        bool whole = false;
        std::string why;
    };
    static Parsed parse(std::string_view text);

  private:
    struct Found {
        Parsed parsed;
        std::string text;
        bool present = false;
    };
    std::string slotName(int slot) const { return name_ + "." + std::to_string(slot); }
    // Reads the items again: the newest whole entries, with what this tab wrote since on top.
    void reload(bool atStart);
    bool setAside(const std::string& text, const std::string& why);

    TextItems& items_;
    std::string name_;
    Entries entries_;
    // Entries whose keys the item's lines cannot hold: this session only.
    Entries unsaved_;
    // Keys this tab wrote that the storage has not taken yet.
    std::set<std::string, std::less<>> waiting_;
    std::uint64_t generation_ = 0;   // the newest generation read or written
    int newest_ = -1;                // the item holding it, -1: none yet
    std::array<bool, 2> keep_{};     // a damaged item that could not be copied aside
    std::uint64_t changesSeen_ = 0;  // the storage's change count when last read
    bool persistent_ = true;
    bool writeFailureLogged_ = false;
};

}  // namespace engine
