#include "engine/CallbackList.h"

#include <algorithm>

namespace eng {

int CallbackList::add(std::function<void()> handler) {
    int id = nextId_++;
    entries_.push_back({id, std::move(handler)});
    return id;
}

void CallbackList::remove(int id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) return;
    if (running_ > 0) {
        // The run walks the vector: blank the entry now, drop it afterwards.
        it->handler = nullptr;
        removedWhileRunning_ = true;
    } else {
        entries_.erase(it);
    }
}

void CallbackList::run() {
    ++running_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied: the handler may remove itself, or add to the list.
        std::function<void()> handler = entries_[i].handler;
        if (handler) handler();
    }
    if (--running_ == 0 && removedWhileRunning_) {
        removedWhileRunning_ = false;
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.handler; }),
            entries_.end());
    }
}

size_t CallbackList::size() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return static_cast<bool>(e.handler); }));
}

}  // namespace eng
