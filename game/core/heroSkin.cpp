/*
 * Dresses a hero: it moves the weapon between hand and spin slot, lights one orb per damage type
 * dealt, and for the player's hero matches the weapon look to the worn weapon. on_create resolves
 * the hero, the hand node, the speaker and the glow nodes that the later calls rely on; on_start
 * then picks the body. on_update lets the unit skin work first, poses the weapon and ends in
 * check, which reads the final stats and the worn equipment afresh, so a change of equipment shows
 * without a notification. The body number kept by setup also selects the death sound.
 */
#include "game/core/heroSkin.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "game/core/hero.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/accessibility.h"
#include "game/flow/game.h"
#include "game/util/verse.h"

namespace kolva {

namespace {

// Entries may resolve to null, since on_create stores one even for a path it could not find; those
// are skipped.
void setActiveAll(const std::vector<engine::object_ref>& list, bool on) {
    for (const auto& r : list)
        if (engine::game_object* o = r.get()) o->set_active(on);
}

} // namespace

const engine::class_desc& heroSkin::static_desc() {
    static const engine::class_desc d = engine::describe<heroSkin>("heroSkin")
                                            .base<unitSkin>()
                                            .reference("tr_weaponSkin", &heroSkin::tr_weaponSkin)
                                            .reference("tr_weaponSkin_weapon", &heroSkin::tr_weaponSkin_weapon)
                                            .field("ar_weaponEf", &heroSkin::ar_weaponEf)
                                            .reference("tr_weaponSkin_orb", &heroSkin::tr_weaponSkin_orb)
                                            .reference("slot_spinWeapon", &heroSkin::slot_spinWeapon)
                                            .field("weapon_handAngle", &heroSkin::weapon_handAngle)
                                            .op("setup", &heroSkin::setup)
                                            .op("setWeapon", &heroSkin::setWeapon)
                                            .op("check", &heroSkin::check)
                                            .done();
    return d;
}

kolva::hero* heroSkin::owner_hero() const { return hero.get(); }

bool heroSkin::isPlayerHero() const {
    const kolva::hero* h = hero.get();
    return h && h->isPlayer();
}

void heroSkin::on_create() {
    unitSkin::on_create();
    // Must come before the glow lookup below, which starts from the hero's root, and before
    // on_start, where isPlayerHero reads it.
    hero = object().get_component_in_parent<kolva::hero>();
    slot_handWeapon_ = verse::FindInAllChild(object(), "Hand_R");
    speaker = get_component<skinSpeaker>();
    // The glow effects are named from the hero's root, like the other configured nodes.
    const engine::game_object& root = hero ? hero->object() : object();
    weaponEf_.clear();
    for (const std::string& path : ar_weaponEf) {
        engine::game_object* o = root.find(path);
        if (!o) engine::log_warning("heroSkin: no glow effect \"" + path + "\" in " + root.path());
        weaponEf_.push_back(o);
    }
}

void heroSkin::on_start() {
    setup(isPlayerHero() ? DataBase::selectedChar() : engine::shared_random().range_int(0, 2));
}

void heroSkin::on_update() {
    engine::animator* a = updateUnitSkin();
    kolva::hero* h = hero.get();
    if (!h) return;
    const bool spinning = h->isSpin();
    // The base step may hand back no animator; ani() is then tried, and the spin flag is left
    // alone if that gives none either.
    if (!a) a = ani();
    if (a) a->set_bool(spinParam_, spinning);
    if (engine::game_object* weapon = tr_weaponSkin.get()) {
        engine::game_object* slot = spinning ? slot_spinWeapon.get() : slot_handWeapon_.get();
        if (slot) {
            // The parent changes only when the slot does, while the pose is rewritten every frame,
            // because the two slots need different local values: zero offset and angles for the
            // spin, the grip offset and weapon_handAngle for the hand.
            if (weapon->parent() != slot) weapon->set_parent(slot, false);
            weapon->local_euler = spinning ? engine::vec3{} : weapon_handAngle;
            weapon->local_position = spinning ? engine::vec3{} : engine::vec3{0.174f, 0.012f, 0.21f};
            weapon->local_scale = {1, 1, 1};
        }
    }
    // A live animator is on box_skin.
    if (spinning)
        if (engine::game_object* box = a ? &a->object() : box_skin()) box->local_position = {0, -0.3f, 0};
    check(*h);
}

void heroSkin::soundDeath(bool /*isLoudly*/) {
    skinSpeaker* s = speaker.get();
    if (!s) return;
    s->maxDistance = 100;
    // A body without its own death sound stays silent rather than reading past the list.
    if (skinN_ < 0 || skinN_ >= static_cast<int>(ar_soundDeath.size())) return;
    // The draw's upper end is excluded: body 1 with a draw of 2 plays "sound/female0_death2".
    s->playOneShot(verse::Param("sound/{0}{1}", ar_soundDeath[static_cast<std::size_t>(skinN_)],
                                engine::shared_random().range_int(0, 3)));
}

void heroSkin::setup(int skinNum) {
    if (isPlayerHero()) DataBase::selectedChar(skinNum);
    skinN_ = skinNum;
    engine::game_object* box = box_skin();
    if (!box) return;
    const int count = static_cast<int>(box->child_count());
    // Body skinNum sits at child skinNum + 1, so at least skinNum + 2 children are needed. With 3
    // children, bodies 0 and 1 exist; asking for 2 gives 3 < 4, logs the error, and the loop then
    // matches no child and hides every body.
    if (count < skinNum + 2) engine::log_error("목표 스킨번호가 최대값을 초과");
    // Child 0 is the shared rig, not a body.
    for (int i = 0; i + 1 < count; ++i) box->child(static_cast<std::size_t>(i + 1))->set_active(i == skinNum);
}

void heroSkin::check() {
    if (kolva::hero* h = hero.get()) check(*h);
}

void heroSkin::check(kolva::hero& hr) {
    kolva::hero* h = &hr;
    if (engine::game_object* orbs = tr_weaponSkin_orb.get()) {
        if (accessibility::revision() != orbsRevision_) {
            // The option lives in the preferences store: read it once per change, not every frame.
            orbsRevision_ = accessibility::revision();
            // The revision may move for another option, so the shapes are rebuilt only when the
            // colour-blind setting differs from what the orbs show now.
            if (const bool marked = accessibility::colorBlind(); marked != orbsMarked_) markOrbs(*orbs, marked);
        }
        // One orb per damage type, in the type's order; an orb past the last type is never lit.
        constexpr std::size_t typeCount = 4;
        for (std::size_t i = 0; i < orbs->child_count(); ++i)
            orbs->child(i)->set_active(i < typeCount && h->finalStats.deals(static_cast<dmg::en_type>(i)));
    }
    if (h->isPlayer()) {
        const auto& worn = DataBase::ar_useEquip;
        // Slot 0 of the worn equipment is the weapon. An empty list or slot gives -1, which shows
        // no look and no glow; a grade 3 weapon gives look 2.
        const equip* weapon = worn.empty() ? nullptr : worn[0].get();
        setWeapon(weapon ? weapon->grade - 1 : -1);
    }
}

void heroSkin::markOrbs(engine::game_object& orbs, bool marked) {
    orbsMarked_ = marked;
    // The drawn shapes are copied once, before the first change. An orb without a look still gets
    // an empty entry, so that orbShapes_[i] keeps belonging to child i.
    if (orbShapes_.empty())
        for (std::size_t i = 0; i < orbs.child_count(); ++i) {
            const auto* l = orbs.child(i)->get_component<engine::look>();
            orbShapes_.push_back(l ? l->shapes : std::vector<engine::look_shape>{});
        }
    const engine::color ink{0.1f, 0.1f, 0.1f, 0.9f};
    for (std::size_t i = 0; i < orbs.child_count() && i < orbShapes_.size(); ++i) {
        auto* l = orbs.child(i)->get_component<engine::look>();
        if (!l) continue;
        // Each pass starts from the kept copy, so marks don't pile up, and with marking off this
        // line alone restores the drawn look.
        l->shapes = orbShapes_[i];
        if (!marked || l->shapes.empty()) continue;
        const auto type = static_cast<dmg::en_type>(i);
        engine::look_shape& body = l->shapes.front();
        body.fill = util::dmgTypeColor(type);
        // Marks are sized from half the body's radius: a body of radius 0.2 gives r = 0.1, hence a
        // circle of radius 0.08 or a square of side 0.14.
        const float r = body.radius * 0.5f;
        engine::look_shape mark;
        mark.at = body.at;
        mark.fill = ink;
        switch (type) {
        case dmg::en_type::phy:
            mark.shape = engine::look_kind::circle;
            mark.radius = r * 0.8f;
            break;
        case dmg::en_type::fire:
            mark.shape = engine::look_kind::polygon;
            mark.points = {body.at + engine::vec2{0, r}, body.at + engine::vec2{-r * 0.9f, -r * 0.6f},
                           body.at + engine::vec2{r * 0.9f, -r * 0.6f}};
            break;
        case dmg::en_type::water:
            mark.shape = engine::look_kind::polygon;
            mark.points = {body.at + engine::vec2{0, r}, body.at + engine::vec2{r * 0.8f, 0},
                           body.at + engine::vec2{0, -r}, body.at + engine::vec2{-r * 0.8f, 0}};
            break;
        default:
            mark.shape = engine::look_kind::rect;
            mark.size = {r * 1.4f, r * 1.4f};
            break;
        }
        // The mark takes the highlight's place, which would blur the shape.
        l->shapes.resize(1);
        // Appending may move the shapes in memory, so the reference body must not be used after
        // this line.
        l->shapes.push_back(mark);
    }
}

void heroSkin::setWeapon(int n) {
    // Comparing as signed numbers lets n = -1 match no child, which hides every look.
    if (engine::game_object* looks = tr_weaponSkin_weapon.get())
        for (std::size_t i = 0; i < looks->child_count(); ++i)
            looks->child(i)->set_active(static_cast<int>(i) == n);
    setActiveAll(weaponEf_, n >= 0);
}

} // namespace kolva
