/*
 * Writes the translation of code into the text element on the same object, once at start, through
 * localStr::translateLabel.
 */
#include "game/local/local_ui_tm.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/widgets/text_element.h"
#include "game/local/localStr.h"

namespace kolva {

const engine::class_desc& local_ui_tm::static_desc() {
    static const engine::class_desc d =
        engine::describe<local_ui_tm>("local_ui_tm").base<engine::component>().field("code", &local_ui_tm::code).done();
    return d;
}

void local_ui_tm::on_start() {
    auto* text = get_component<engine::text_element>();
    // A missing text element is only logged, and the object lives on untranslated.
    if (!text) {
        engine::log_warning("local_ui_tm on " + object().path() + ": no text element to translate into");
        return;
    }
    localStr::translateLabel(*text, code);
}

} // namespace kolva
