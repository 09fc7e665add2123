/*
 * Gives a text element the global font and its tighter line spacing once, on creation.
 */
#include "game/local/local_ui_font.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/widgets/text_element.h"
#include "game/local/localStr.h"

namespace kolva {

const engine::class_desc& local_ui_font::static_desc() {
    static const engine::class_desc d =
        engine::describe<local_ui_font>("local_ui_font").base<engine::component>().done();
    return d;
}

void local_ui_font::on_create() {
    // Reads the choice localStr has made so far, so the language has to be selected before this
    // object is created.
    if (!localStr::usesGlobalFont()) return;
    auto* text = get_component<engine::text_element>();
    if (!text) {
        engine::log_warning("local_ui_font on " + object().path() + ": no text element to re-font");
        return;
    }
    text->font = localStr::localFont;
    text->line_spacing *= localStr::lineSpacing_global;
}

} // namespace kolva
