// At quit, the wait for the save's last writes as the player sees it: while another program holds
// the save (or the disk is slow) the store gets a bounded time, and the window counts it down
// instead of freezing on its last picture; the headless game logs the same words.
#pragma once

#include <string>

namespace engine {
class IntStore;
}

namespace app {

class QuitWait {
  public:
    // Starts the store's last writes without waiting for them.
    explicit QuitWait(engine::IntStore& store);

    // True while the store is still writing (within its bound).
    bool waiting() const;
    // "Saving progress... 7 s" while it waits; after, "" when everything was kept, otherwise what
    // the player loses.
    std::string text() const;

  private:
    engine::IntStore& store_;
};

}  // namespace app
