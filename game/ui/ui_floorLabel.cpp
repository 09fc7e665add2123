/*
 * Polls the current map each frame and rewrites the label only when needed. on_update() gathers
 * the values the label depends on into a key and compares it with the last one; if they differ,
 * labelOf() builds the text, which is compared as well before the element is touched.
 */
#include "game/ui/ui_floorLabel.h"

#include "engine/text/format.h"
#include "engine/widgets/text_element.h"
#include "game/data/DataBase.h"
#include "game/flow/dungeon.h"
#include "game/local/localStr.h"

namespace kolva {

const engine::class_desc& ui_floorLabel::static_desc() {
    static const engine::class_desc d = engine::describe<ui_floorLabel>("ui_floorLabel")
                                            .base<engine::component>()
                                            .reference("tx", &ui_floorLabel::tx)
                                            .done();
    return d;
}

void ui_floorLabel::on_create() {
    if (!tx) tx = get_component<engine::text_element>();
}

std::string ui_floorLabel::labelOf(const dungeon& d) {
    switch (d.type) {
    case dungeon::en_type::farm:
        return engine::compose("{0} {1} · {2}/{3}",
                               {localStr::getStr("dungeon"), d.dungeonNum, d.floor, floorCount});
    case dungeon::en_type::pk:
        return localStr::getStr("arena") + " · " + DataBase::arenaStepLabel();
    case dungeon::en_type::lobby:
        break;
    }
    return localStr::getStr("town");
}

void ui_floorLabel::on_update() {
    engine::text_element* t = tx.get();
    if (!t) return;
    const dungeon* d = dungeon::instance;
    label_key key;
    if (d) {
        key.type = static_cast<int>(d->type);
        key.dungeonNum = d->dungeonNum;
        key.floor = d->floor;
        key.texts = localStr::revision;
        // The step counts only on a pk map; elsewhere it stays 0, so its changes cause no rebuild.
        key.arenaStep = d->type == dungeon::en_type::pk ? DataBase::arenaStep() : 0;
    }
    // The label is built only when something it shows changed.
    if (hasKey_ && key == key_) return;
    key_ = key;
    // Lets the first frame through even when its key equals the default one, as it does without a
    // map.
    hasKey_ = true;
    std::string label = d ? labelOf(*d) : std::string();
    // A new key can still give the same words.
    if (label == shown_) return;
    shown_ = std::move(label);
    t->text = shown_;
}

} // namespace kolva
