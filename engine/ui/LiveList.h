// The enabled components of one kind across every world, in the order they were enabled. Members
// join in onEnable and leave in onDisable, so the list never holds a destroyed component.
#pragma once

#include <algorithm>
#include <vector>

namespace engine::ui {

template <class T>
class LiveList {
  public:
    void add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
    }
    // Keeps the order of the others: ties in draw order are broken by it.
    void remove(T* item) { std::erase(items_, item); }
    const std::vector<T*>& items() const { return items_; }

  private:
    std::vector<T*> items_;
};

}  // namespace engine::ui
