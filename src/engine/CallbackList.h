#pragma once
// Handlers without arguments, run in the order they were added. Each gets an
// id for its removal. Safe while running: a handler removed during a run
// (itself included) is not called again, one added during a run first runs
// in the next run. Main thread only.
#include <cstddef>
#include <functional>
#include <vector>

namespace eng {

class CallbackList {
public:
    // Ids start at 1, so 0 can mean "none".
    int add(std::function<void()> handler);
    // Unknown ids (and 0) are ignored.
    void remove(int id);
    void run();
    size_t size() const;

private:
    struct Entry {
        int id;
        std::function<void()> handler;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
    int running_ = 0;
    bool removedWhileRunning_ = false;
};

}  // namespace eng
