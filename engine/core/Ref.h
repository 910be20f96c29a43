// Ref<T>: a weak reference to a scene object or a component. It never dangles: once its target is
// destroyed it reads as empty.
#pragma once

#include "core/Handle.h"

namespace engine {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* p) : handle_(p ? p->handle() : Handle{}) {}  // NOLINT: implicit on purpose, like a pointer
    explicit Ref(Handle h) : handle_(h) {}

    T* get() const { return static_cast<T*>(HandleTable::resolve(handle_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    Handle handle() const { return handle_; }
    void reset() { handle_ = {}; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }

  private:
    Handle handle_;
};

}  // namespace engine
