/*
 * Offers setLang as a named operation and passes the number on to localStr, keeping no state
 * itself.
 */
#include "game/ui/ui_lang.h"

#include "game/local/localStr.h"

namespace kolva {

const engine::class_desc& ui_lang::static_desc() {
    static const engine::class_desc d =
        engine::describe<ui_lang>("ui_lang").base<engine::component>().op("setLang", &ui_lang::setLang).done();
    return d;
}

void ui_lang::setLang(int n) { localStr::setLang(n); }

} // namespace kolva
