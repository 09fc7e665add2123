/*
 * Fills the widgets of one slot from an item record, with setup doing the work and the small
 * helpers skipping references that are not set. A slot can be given one item after another, so for
 * an item setup decides the visibility of all three texts and both marks anew, whatever the last
 * one left behind. Equipment has two looks, progress towards the next level or a plain amount, and
 * the sign of _amount picks between them.
 */
#include "game/ui/ui_item.h"

#include "engine/text/format.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text_element.h"
#include "game/data/equip.h"
#include "game/data/saveableDef.h"

namespace kolva {

namespace {
constexpr engine::color faded{1, 1, 1, 0.4f};
constexpr engine::color white{1, 1, 1, 1};
constexpr engine::color yellow{1, 1, 0, 1};
constexpr engine::color halfWhite{1, 1, 1, 0.5f};

void setText(const engine::ref<engine::text_element>& t, const std::string& text) {
    // An equal text is not assigned again, so a repeated setup with the same values leaves the
    // element untouched.
    if (engine::text_element* e = t.get(); e && e->text != text) e->text = text;
}
void showText(const engine::ref<engine::text_element>& t, bool shown) {
    // The object's own flag is compared, not its visibility on screen, so a hidden parent does not
    // make the flag look wrong.
    if (engine::text_element* e = t.get(); e && e->object().active_self() != shown) e->object().set_active(shown);
}
void showObject(const engine::object_ref& o, bool shown) {
    if (engine::game_object* g = o.get(); g && g->active_self() != shown) g->set_active(shown);
}
} // namespace

const engine::class_desc& ui_item::static_desc() {
    static const engine::class_desc d = engine::describe<ui_item>("ui_item")
                                            .base<engine::component>()
                                            .reference("tx_lv", &ui_item::tx_lv)
                                            .reference("tx_xp", &ui_item::tx_xp)
                                            .reference("tx_count", &ui_item::tx_count)
                                            .reference("skin", &ui_item::skin)
                                            .reference("equiped", &ui_item::equiped)
                                            .reference("canUp", &ui_item::canUp)
                                            .reference("img_icon", &ui_item::img_icon)
                                            .reference("img_bg", &ui_item::img_bg)
                                            .done();
    return d;
}

std::string ui_item::gradeFrame(int grade) { return "sprite/gradeFrame/" + std::to_string(grade); }

void ui_item::show(bool bl) { showObject(skin, bl); }

void ui_item::setup(std::shared_ptr<saveableDef> _def, bool isEnable, bool isEquiped, bool isInven, int _amount,
                    int _needCount) {
    // The argument is empty after the move; from here on only the member may be used.
    def = std::move(_def);
    amount = _amount;
    show(def != nullptr);
    // Without an item the texts and pictures keep their old content, which the hidden skin covers,
    // while def and amount are already the new ones.
    if (!def) return;

    std::string icon;
    bool upgradeMark = false;
    if (def->type() == def::en_type::equip) {
        const equip& e = def->type_equip();
        icon = e.icon();
        // Zero counts as a given amount and draws "x0"; only a negative one asks for level and
        // copies.
        if (_amount < 0) {
            // Empty at level 0, and then not shown at all (its strip would stand there blank).
            showText(tx_lv, e.reinforceLv > 0);
            showText(tx_xp, true);
            showText(tx_count, false);
            setText(tx_lv, e.reinforceLv > 0 ? "Lv." + std::to_string(e.reinforceLv) : std::string());
            const int need = _needCount < 0 ? e.needCount() : _needCount;
            setText(tx_xp, engine::compose("{0} / {1}", {e.count, need}));
            // With a need of 5, 0 copies are faded, 3 are white and 5 or more are yellow. The test
            // for no copies comes first, so it wins over the comparison with the need.
            if (engine::text_element* t = tx_xp.get())
                t->color = e.count <= 0 ? faded : e.count < need ? white : yellow;
            upgradeMark = isInven && e.count >= need;
        } else {
            // The level and copies may still be showing from an earlier setup, so they are
            // switched off explicitly.
            showText(tx_lv, false);
            showText(tx_xp, false);
            showText(tx_count, true);
            setText(tx_count, "x" + std::to_string(_amount));
        }
    } else {
        // Food and plain records: the amount only.
        icon = def->icon();
        showText(tx_lv, false);
        showText(tx_xp, false);
        showText(tx_count, true);
        setText(tx_count, "x" + std::to_string(_amount < 0 ? def->count : _amount));
    }
    showObject(equiped, isEquiped);
    // upgradeMark starts false and is raised only for equipment drawn with its progress, so other
    // items clear a mark left on the slot.
    showObject(canUp, upgradeMark);
    const engine::color tint = isEnable ? white : halfWhite;
    if (engine::image* i = img_icon.get()) {
        if (i->sprite != icon) i->sprite = icon;
        i->color = tint;
    }
    if (engine::image* i = img_bg.get()) {
        // Grade 3 gives "sprite/gradeFrame/3"; the frame shares the icon's tint, so both fade
        // together.
        const std::string frame = gradeFrame(def->grade);
        if (i->sprite != frame) i->sprite = frame;
        i->color = tint;
    }
}

} // namespace kolva
