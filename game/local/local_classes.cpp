/*
 * Adds the descriptions of the text element, the localisation table and the components that
 * translate or re-font a text to the class registry, so content can name them; local_label itself
 * is not added.
 */
#include "engine/scene/describe.h"
#include "engine/widgets/text_element.h"
#include "game/game_classes.h"
#include "game/local/localStr.h"
#include "game/local/local_label.h"
#include "game/local/local_lang_bt.h"
#include "game/local/local_ui_font.h"

namespace kolva {

void register_local_classes() {
    using engine::class_registry;
    class_registry::add(engine::text_element::static_desc());
    class_registry::add(localStr::static_desc());
    class_registry::add(local_ui_tx::static_desc());
    class_registry::add(local_3d_tx::static_desc());
    class_registry::add(local_ui_tm::static_desc());
    class_registry::add(local_ui_font::static_desc());
    class_registry::add(local_lang_bt::static_desc());
}

} // namespace kolva
