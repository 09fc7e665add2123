/*
 * Translates a fixed label when it starts, with one on_start shared by the derived label classes,
 * which differ only in the name they are described under.
 */
#include "game/local/local_label.h"

#include "engine/core/log.h"
#include "engine/scene/describe.h"
#include "engine/scene/game_object.h"
#include "engine/widgets/text_element.h"
#include "game/local/localStr.h"

namespace kolva {

const engine::class_desc& local_label::static_desc() {
    static const engine::class_desc d = engine::describe<local_label>("local_label")
                                            .base<engine::component>()
                                            .field("code", &local_label::code)
                                            .done();
    return d;
}

const engine::class_desc& local_ui_tx::static_desc() {
    // Adds no field of its own: code comes with the description of local_label.
    static const engine::class_desc d = engine::describe<local_ui_tx>("local_ui_tx").base<local_label>().done();
    return d;
}

const engine::class_desc& local_3d_tx::static_desc() {
    static const engine::class_desc d = engine::describe<local_3d_tx>("local_3d_tx").base<local_label>().done();
    return d;
}

const engine::class_desc& local_ui_tm::static_desc() {
    static const engine::class_desc d = engine::describe<local_ui_tm>("local_ui_tm").base<local_label>().done();
    return d;
}

void local_label::on_start() {
    auto* text = get_component<engine::text_element>();
    if (!text) {
        // The name is taken from desc() because several classes share this method.
        engine::log_warning(desc().name + " on " + object().path() + ": no text element to translate into");
        return;
    }
    // The code is read only now, so changing it later leaves the shown text as it is.
    localStr::translateLabel(*text, code);
}

} // namespace kolva
