// The persistent integer store as the game sees it: a read of an absent key is 0, a write is
// durable when it returns. The app wires the real store in; tests use a map.
//
// A store also says how its writes fare, for the player's notice and the console's `save`; the
// defaults are those of a store that keeps every write when it returns and has nothing to report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class IntStore {
  public:
    virtual ~IntStore() = default;
    virtual std::int32_t getInt(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, std::int32_t value) = 0;

    // False when writes are not meant to outlast this session.
    virtual bool persistent() const { return true; }
    // Values written but not (yet) kept.
    virtual std::size_t unsaved() const { return 0; }
    // Waits (a bounded time) until every write so far is kept or has failed; true when none waits.
    // A script step calls it before it reports what was saved; frames never do.
    virtual bool settle() { return unsaved() == 0; }
    // At quit: the last writes (and whatever a store does at close) start without waiting, so the
    // window can show the wait; closeSecondsLeft() then says how long the store may still take, 0
    // once it is done (everything kept, or given up at its bound). The store's destruction waits
    // only for what is left of that bound.
    virtual void beginClose() {}
    virtual double closeSecondsLeft() const { return 0.0; }
    // A moment worth a copy of the save (a won fight): a store that keeps backups takes one, off
    // the frame.
    virtual void keepBackup() {}
    // What the player should be told about their progress, "" when there is nothing to say;
    // noticeRevision() goes up with every change of it.
    const std::string& notice() const {
        refreshNotice();
        return notice_;
    }
    std::uint32_t noticeRevision() const {
        refreshNotice();
        return noticeRevision_;
    }

  protected:
    // A store whose writes land on another thread hands over their news here, on the caller's.
    virtual void refreshNotice() const {}
    void setNotice(std::string text) {
        notice_ = std::move(text);
        ++noticeRevision_;
    }

  private:
    std::string notice_;
    std::uint32_t noticeRevision_ = 0;
};

}  // namespace engine
