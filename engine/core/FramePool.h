// Coroutine frames come from size-classed free lists that are never given back, so a scene that
// starts a timed sequence every frame stops allocating once the pool has warmed up.
#pragma once

#include <cstddef>

namespace engine {

class FramePool {
  public:
    static void* allocate(std::size_t size);
    static void release(void* p, std::size_t size);
};

}  // namespace engine
