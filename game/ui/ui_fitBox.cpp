/*
 * Each frame resizes its own rect_layout to the measured text plus the margin, in both directions
 * or in height alone, and does nothing while the text or the layout is missing.
 */
#include "game/ui/ui_fitBox.h"

#include "engine/widgets/rect_layout.h"
#include "engine/widgets/text_element.h"

namespace kolva {

const engine::class_desc& ui_fitBox::static_desc() {
    static const engine::class_desc d = engine::describe<ui_fitBox>("ui_fitBox")
                                            .base<engine::component>()
                                            .reference("tx", &ui_fitBox::tx)
                                            .field("margin", &ui_fitBox::margin)
                                            .field("fitWidth", &ui_fitBox::fitWidth)
                                            .done();
    return d;
}

void ui_fitBox::on_update() {
    engine::text_element* t = tx.get();
    auto* layout = get_component<engine::rect_layout>();
    if (!t || !layout) return;
    if (fitWidth) {
        // An empty text gives size 0 without the margin; otherwise a bare 24 by 16 background
        // would remain.
        layout->set_size(t->text.empty() ? engine::vec2{0, 0} : t->preferred_size() + margin);
    } else {
        layout->set_height(t->text.empty() ? 0 : t->preferred_height() + margin.y);
    }
}

} // namespace kolva
