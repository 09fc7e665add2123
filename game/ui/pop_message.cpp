#include "game/ui/pop_message.h"

#include "engine/core/log.h"

namespace kolva {

pop_message* pop_message::instance = nullptr;

const engine::class_desc& pop_message::static_desc() {
    static const engine::class_desc d = engine::describe<pop_message>("pop_message")
                                            .base<engine::component>()
                                            .op("open", &pop_message::open)
                                            .op("close", &pop_message::close)
                                            .done();
    return d;
}

pop_message::~pop_message() {
    if (instance == this) instance = nullptr;
}

void pop_message::on_create() {
    instance = this;
    isOpen = false;
}

void pop_message::on_destroy() {
    if (instance == this) instance = nullptr;
}

void pop_message::open(std::string text) {
    message = std::move(text);
    isOpen = true;
    engine::log_info("message: " + message);
}

void pop_message::close() { isOpen = false; }

} // namespace kolva
