// Timed sequences: C++20 coroutines owned by a component.
//
//   Task Door::swing() {
//       activate(panel);         // runs at once, inside startSequence
//       co_await wait(1.0f);     // scaled seconds
//       deactivate(panel);
//   }
//   startSequence(swing());
//
// The world resumes a sequence when its wait is over; the sequence keeps running while its
// component is disabled and is dropped when the owner's object is destroyed.
#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

#include "core/FramePool.h"

namespace engine {

class Task {
  public:
    struct promise_type {
        double waitSeconds = 0.0;  // set by the awaiter when the sequence suspends on a wait

        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        static void* operator new(std::size_t size) { return FramePool::allocate(size); }
        static void operator delete(void* p, std::size_t size) { FramePool::release(p, size); }
    };

    Task() = default;
    explicit Task(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }

    // The world takes ownership of the frame.
    std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }

  private:
    std::coroutine_handle<promise_type> handle_;
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept {
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) {
    return WaitSeconds{seconds};
}

}  // namespace engine
