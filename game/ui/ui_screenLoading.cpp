/*
 * Switches a covering object on and off and counts how long it has been on, in unscaled time, so a
 * slowed or paused game still reaches the limit. Showing it restarts the count, and the update
 * ends it through the same hide() that is open to callers, so an answer and a time-out leave the
 * same state.
 */
#include "game/ui/ui_screenLoading.h"

#include "engine/core/log.h"

namespace kolva {

engine::current<ui_screenLoading> ui_screenLoading::instance;

const engine::class_desc& ui_screenLoading::static_desc() {
    static const auto d = engine::describe<ui_screenLoading>("ui_screenLoading")
                              .base<engine::component>()
                              .reference("pop", &ui_screenLoading::pop)
                              .field("timeout", &ui_screenLoading::timeout)
                              .op("show", &ui_screenLoading::show)
                              .op("hide", &ui_screenLoading::hide)
                              .done();
    return d;
}

ui_screenLoading::~ui_screenLoading() {
    // A newer overlay may already have taken the place, so only this one's own entry is cleared.
    if (instance == this) instance = nullptr;
}

void ui_screenLoading::on_create() {
    instance = this;
    if (engine::game_object* p = pop.get()) p->set_active(false);
}

void ui_screenLoading::on_destroy() {
    if (instance == this) instance = nullptr;
}

void ui_screenLoading::on_update() {
    if (!isShown()) return;
    shownFor_ += clock().real_delta;
    if (shownFor_ >= timeout) {
        engine::log_warning("loading: no answer after " + std::to_string(static_cast<int>(timeout)) +
                            " s; the overlay is taken away");
        hide();
    }
}

void ui_screenLoading::show() {
    // A second show() while the overlay is up starts the full timeout again.
    shownFor_ = 0;
    if (engine::game_object* p = pop.get()) p->set_active(true);
}

void ui_screenLoading::hide() {
    if (engine::game_object* p = pop.get()) p->set_active(false);
}

bool ui_screenLoading::isShown() const {
    const engine::game_object* p = pop.get();
    return p && p->active_self();
}

} // namespace kolva
