/*
 * Handles a click in a fixed order: check that it is allowed, count it, invoke the named operation
 * on the resolved target, then call the listeners added in code.
 */
#include "engine/widgets/button.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace engine {

const class_desc& button::static_desc() {
    static const class_desc d = describe<button>("button")
                                    .base<selectable>()
                                    .reference("target", &button::target)
                                    .field("target_path", &button::target_path)
                                    .field("method", &button::method)
                                    .field("argument", &button::argument)
                                    .op("click", &button::click)
                                    .done();
    return d;
}

namespace {
bool has_op(const game_object& o, std::string_view op) {
    return std::any_of(o.components().begin(), o.components().end(),
                       [&](const auto& c) { return c->desc().find_op(op) != nullptr; });
}
} // namespace

void button::click() {
    if (!can_click()) return;
    // Counted before the binding runs, so an operation or listener that reads the count sees this
    // click included, whether or not a target is found.
    ++clicks_;
    if (!method.empty()) {
        if (game_object* t = binding_target(*this, target, target_path)) {
            if (!has_op(*t, method))
                log_warning(object().path() + ": " + t->path() + " has no operation \"" + method + "\" to call");
            else
                t->invoke(method, argument, caller(object()));
        }
    }
    // A listener may remove itself or others: walk a copy.
    const auto current = listeners_;
    // A listener removed during this walk still gets this click; one added during it waits for the
    // next.
    for (const auto& [id, l] : current) l();
}

int button::add_listener(listener l) {
    listeners_.emplace_back(next_listener_, std::move(l));
    // Ids count up, so the id of a removed listener is not handed to a later one.
    return next_listener_++;
}

void button::remove_listener(int id) {
    std::erase_if(listeners_, [id](const auto& e) { return e.first == id; });
}

} // namespace engine
