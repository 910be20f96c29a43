// Receives the clip events an Animator passes during an update, by name, in time order.
#pragma once

#include <string_view>

namespace engine::anim {

struct EventSink {
    virtual ~EventSink() = default;
    virtual void onAnimEvent(std::string_view name) = 0;
};

}  // namespace engine::anim
