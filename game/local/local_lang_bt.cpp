/*
 * Copies the current language's name into the text element on enabling and on every frame, so a
 * change of languageNum needs no notice.
 */
#include "game/local/local_lang_bt.h"

#include "engine/scene/game_object.h"
#include "engine/widgets/text_element.h"
#include "game/local/localStr.h"

namespace kolva {

const engine::class_desc& local_lang_bt::static_desc() {
    static const engine::class_desc d =
        engine::describe<local_lang_bt>("local_lang_bt").base<engine::component>().done();
    return d;
}

void local_lang_bt::on_enable() { show(); }

void local_lang_bt::on_update() { show(); }

void local_lang_bt::show() {
    auto* text = get_component<engine::text_element>();
    const int n = localStr::languageNum;
    // Without a text element or with a number outside the names, nothing is written.
    if (!text || n < 0 || n >= localStr::languageCount) return;
    text->text = std::string(localStr::ar_langName[static_cast<std::size_t>(n)]);
}

} // namespace kolva
