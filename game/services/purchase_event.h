#pragma once
// An event of the purchase manager: listeners come and go at any time (a diamond row listens while it is
// shown); raising it calls every listener present when it was raised, and nothing when there is none.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace kolva {

template <class... Args> class purchase_event {
public:
    using handler = std::function<void(const Args&...)>;

    // Returns the id that removes it.
    int add(handler h) {
        listeners_.emplace_back(++lastId_, std::move(h));
        return lastId_;
    }
    void remove(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    bool hasListeners() const { return !listeners_.empty(); }
    void raise(const Args&... args) const {
        // A listener may remove itself or others while this runs.
        const auto now = listeners_;
        for (const auto& entry : now) {
            const int id = entry.first; // a plain copy: clang 14 cannot capture a structured binding
            if (std::any_of(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }))
                entry.second(args...);
        }
    }
    void clear() { listeners_.clear(); }

private:
    std::vector<std::pair<int, handler>> listeners_;
    int lastId_ = 0;
};

} // namespace kolva
