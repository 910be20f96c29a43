// The SDK operations the game has called, as words, for tests and the `ads calls` console command.
#pragma once

#include <string>
#include <string_view>

namespace engine::mediation {

class CallLog {
  public:
    void record(std::string_view word);
    // Every word since the last take, space separated, oldest first; "-" when there are none.
    std::string take();
    void clear() { words_.clear(); }

  private:
    std::string words_;
};

}  // namespace engine::mediation
