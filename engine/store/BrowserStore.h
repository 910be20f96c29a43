// The game's progress in a page: the same integer entries as the SQLite file on the desktop, kept in
// one text item of the browser's storage (or any TextItems). Every write stores the whole item
// synchronously, so a value is kept when setInt returns, a reload right after it included; an
// asynchronous write-back of a database file would lose the last writes before a reload.
//
// The item is "brawler-progress 1", one "key<TAB>value" line per entry and a checksum line. A damaged
// item (unknown header, bad line, wrong checksum) is handled as a damaged file on the desktop: kept
// aside unchanged under "<name>.damaged-<unix seconds>", a warning logged, and the game starts over
// with empty progress. When the storage refuses a write, the values are kept in memory for the
// session, the failure is logged once, and the store says so (unsaved(), notice()) until a later
// write is taken. A damaged item that cannot be set aside is never overwritten: progress is then
// kept in memory only (persistent() is false).
#pragma once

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
    BrowserStore(TextItems& items, std::string name);

    std::int32_t getInt(std::string_view key) const override;
    void setInt(std::string_view key, std::int32_t value) override;

    bool persistent() const override { return persistent_; }
    std::size_t unsaved() const override { return waiting_.size() + unsaved_.size(); }

    // The item's text for these entries, and the entries of a text (false with why when damaged).
    static std::string format(const std::map<std::string, std::int32_t, std::less<>>& entries);
    static bool parse(std::string_view text, std::map<std::string, std::int32_t, std::less<>>& entries,
                      std::string& why);

  private:
    TextItems& items_;
    std::string name_;
    std::map<std::string, std::int32_t, std::less<>> entries_;
    // Entries whose keys the item's lines cannot hold: this session only.
    std::map<std::string, std::int32_t, std::less<>> unsaved_;
    // Keys written since the storage last took the item.
    std::set<std::string, std::less<>> waiting_;
    bool persistent_ = true;
    bool writeFailureLogged_ = false;
};

}  // namespace engine
