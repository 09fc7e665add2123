/*
 * Carries an equipment or food definition on the floor and credits its copies when a unit touches
 * it. A setup overload fills in the definition, the count and the visuals; after that either use
 * saves the copies and destroys the object, or the routine started in on_create destroys it when
 * its time is up. defType decides which of the two carried pointers counts, and isDead blocks a
 * second pick-up.
 */
#include "game/core/item_equip.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/look.h"
#include "engine/text/format.h"
#include "game/core/unit.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/equip.h"
#include "game/data/food.h"

namespace kolva {

const engine::class_desc& item_equip::static_desc() {
    static const engine::class_desc d = engine::describe<item_equip>("item_equip")
                                            .base<item>()
                                            .field("destroyTime", &item_equip::destroyTime)
                                            .field("defType", &item_equip::defType)
                                            .reference("sr_icon", &item_equip::sr_icon)
                                            .reference("sr_grade", &item_equip::sr_grade)
                                            .field("ar_gradeColor", &item_equip::ar_gradeColor)
                                            .reference("box", &item_equip::box)
                                            .done();
    return d;
}

item_equip& item_equip::setup(const std::string& defName, int count) {
    std::shared_ptr<kolva::equip> e = DataBase::findEquip(defName);
    if (!e) throw std::invalid_argument("no equipment named \"" + defName + "\"");
    return setup(std::move(e), count);
}

item_equip& item_equip::setup(std::shared_ptr<kolva::equip> e, int count) {
    if (!e) throw std::invalid_argument("a dropped equipment needs a definition");
    // Runs before the fields change: a grade without a tint throws here, and the pickup keeps what
    // it carried before.
    showDef(e->icon(), e->grade);
    defType = def::en_type::equip;
    n = count;
    _equip = std::move(e);
    return *this;
}

item_equip& item_equip::setup(std::shared_ptr<kolva::food> f, int count) {
    if (!f) throw std::invalid_argument("a dropped food needs a definition");
    showDef(f->icon(), f->grade);
    defType = def::en_type::food;
    n = count;
    _food = std::move(f);
    // Only this overload touches the box's scale; the equipment one leaves it as it is.
    if (box) box->local_scale = {0.65f, 0.65f, 0.65f};
    return *this;
}

namespace {

// The look's first sprite shape, or a new one of the given size when it has none.
engine::look_shape& spriteOf(engine::look& l, engine::vec2 size) {
    // The returned reference points into l.shapes, so it holds only until shapes are added or
    // removed.
    for (engine::look_shape& s : l.shapes)
        if (s.shape == engine::look_kind::sprite) return s;
    engine::look_shape& s = l.shapes.emplace_back();
    s.shape = engine::look_kind::sprite;
    s.size = size;
    return s;
}

} // namespace

void item_equip::showDef(const std::string& icon, int grade) {
    // Checked before the subtraction, since grade 0 would turn into a huge index. Grade 3 takes
    // ar_gradeColor[2] but the frame sprite ending in "/3".
    if (grade < 1) throw std::out_of_range("no grade colour for grade " + std::to_string(grade));
    shownGradeColor = ar_gradeColor.at(static_cast<std::size_t>(grade - 1));
    shownIcon = icon;
    if (engine::game_object* o = sr_icon.get())
        if (auto* l = o->get_component<engine::look>()) spriteOf(*l, {0.6f, 0.6f}).sprite = icon;
    if (engine::game_object* o = sr_grade.get())
        if (auto* l = o->get_component<engine::look>()) {
            spriteOf(*l, {0.8f, 0.8f}).sprite = "sprite/gradeFrame/" + std::to_string(grade);
            l->tint = shownGradeColor;
        }
}

void item_equip::use(unit& u) {
    if (isDead) return;
    saveableDef* d = nullptr;
    if (defType == def::en_type::equip && _equip) {
        d = _equip.get();
    } else if (defType == def::en_type::food && _food) {
        d = _food.get();
    }
    if (!d) return;
    // Saved first: an item the file did not take stays on the floor (save puts the count back).
    d->count += n;
    d->save();
    if (defType == def::en_type::equip) ++eatNum;
    isDead = true;
    if (u.isPlayer()) util::playSound("loot");
    util::tx(object().position().xy(), d->labelColor());
    object().destroy();
}

// The delay is handed over by value here, so changing destroyTime later doesn't affect a drop
// already made.
void item_equip::on_create() { start_routine(co_destroy(destroyTime)); }

engine::routine item_equip::co_destroy(float seconds) {
    co_await engine::wait_seconds(seconds);
    // Read after the wait, so a drop that was set up after its creation is still counted by its
    // final type; food is removed without being counted.
    if (defType == def::en_type::equip) {
        ++timeOutNum;
        engine::log_info(engine::compose("eat:{0}, destroy:{1}", {eatNum, timeOutNum}));
    }
    object().destroy();
}

} // namespace kolva
