/*
 * Serves colours, object creation, pickup drops, a floor test, floating texts and sounds through
 * static functions that lean on one live component. on_create publishes that component as instance
 * and derives the colour tags; on_destroy or the destructor withdraws it. Without it the colour
 * look-ups use the default palettes and calGrounded answers false, while creation goes through
 * live and throws. A random drop runs from a weighted grade draw through a database look-up to
 * dropPickup, which places the item and starts its fall. Heights are passed as positive numbers
 * and become negative z.
 */
#include "game/core/util.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/random_shapes.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/collider.h"
#include "engine/scene/content.h"
#include "engine/scene/describe_json.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layer_mask_field.h"
#include "engine/scene/physics_queries.h"
#include "engine/scene/scene.h"
#include "engine/text/rich_text.h"
#include "engine/tween/tween.h"
#include "game/core/hero.h"
#include "game/core/item_equip.h"
#include "game/core/unit.h"
#include "game/data/DataBase.h"
#include "game/data/accessibility.h"
#include "game/data/storage.h"
#include "game/flow/dungeon.h"
#include "game/flow/entrance.h"
#include "game/flow/game.h"
#include "game/ui/indicatorHider.h"
#include "game/ui/tx_dmg.h"
#include "game/ui/tx_indicator.h"
#include "game/util/verse.h"

namespace kolva {

engine::current<util> util::instance;

namespace {

// A pickup "equip" of the current dungeon carrying d, with the drop animation; nothing without a dungeon.
template <class D> void dropPickup(const std::shared_ptr<D>& d, engine::vec3 pos, float height) {
    // A null d is an ordinary outcome, since the database look-ups of the callers may find nothing
    // for the drawn grade, so it ends here without a log line.
    if (!d) return;
    if (!dungeon::instance) {
        engine::log_warning("a drop without a current dungeon is lost");
        return;
    }
    // The height goes into z negated, and attachAni_itemDrop reads it back from there, so the item
    // must be placed before the animation starts.
    engine::game_object& o = dungeon::instance->makeItem("equip", {pos.x, pos.y, -height});
    if (item_equip* item = o.get_component<item_equip>())
        item->setup(d, 1);
    else
        engine::log_warning("item/equip has no item_equip component");
    // Runs even when item_equip is missing: the object already exists and still has to fall to its
    // resting height.
    util::attachAni_itemDrop(o);
}

} // namespace

const engine::class_desc& util::static_desc() {
    // Built once, on the first call. The mask fields take their defaults from temporary util
    // objects, so the initialisers in the class stay the single source of those values.
    static const engine::class_desc d =
        engine::describe<util>("util")
            .base<engine::component>()
            .field("ar_gradeColor", &util::ar_gradeColor)
            .field("ar_dmgTypeColor", &util::ar_dmgTypeColor)
            .field("ar_dmgTypeColor_colorBlind", &util::ar_dmgTypeColor_colorBlind)
            .field(engine::layer_mask_field("layer_floor", &util::layer_floor, util{}.layer_floor))
            .field(engine::layer_mask_field("layer_unit", &util::layer_unit, util{}.layer_unit))
            .field(engine::layer_mask_field("layer_item", &util::layer_item, util{}.layer_item))
            .field(engine::layer_mask_field("layer_obstacle", &util::layer_obstacle, util{}.layer_obstacle))
            .field(engine::layer_mask_field("layer_wall", &util::layer_wall, util{}.layer_wall))
            .op("dungeon_reset", &util::dungeon_reset)
            .op("test_eternal", &util::test_eternal)
            .op("test_lvUp", &util::test_lvUp)
            .op("test_cash", &util::test_cash)
            .op("test_getEquip", &util::test_getEquip)
            .op("test_resetSaveData", &util::test_resetSaveData)
            .done();
    return d;
}

util::~util() {
    // The comparison matters because temporaries such as those in static_desc are destroyed too;
    // an unconditional reset would unpublish the live toolbox.
    if (instance == this) instance = nullptr;
}

void util::on_create() {
    instance = this;
    // The tags are taken from the colours as they stand now, after which dmgTypeColorCode and
    // gradeColorCode read only the tags. A later change to a colour list does not reach them by
    // itself.
    for (const engine::color& c : ar_dmgTypeColor) ar_dmgTypeColor_code.push_back(colorCode(c));
    for (const engine::color& c : ar_dmgTypeColor_colorBlind)
        ar_dmgTypeColor_colorBlind_code.push_back(colorCode(c));
    for (const engine::color& c : ar_gradeColor) ar_gradeColor_code.push_back(colorCode(c));
}

void util::on_destroy() {
    // Withdrawn here already, so that the static functions stop using the component from this step
    // on, even if the object itself is freed later.
    if (instance == this) instance = nullptr;
}

std::vector<engine::color> util::defaultDmgTypeColors() {
    return {
        {0.85f, 0.85f, 0.85f, 1}, // phy
        {1.0f, 0.35f, 0.1f, 1},   // fire
        {0.2f, 0.5f, 1.0f, 1},    // water
        {0.55f, 1.0f, 0.45f, 1},  // air
    };
}

std::vector<engine::color> util::colorBlindDmgTypeColors() {
    return {
        {0.85f, 0.85f, 0.85f, 1},                         // phy: light grey
        {0xD5 / 255.0f, 0x5E / 255.0f, 0, 1},             // fire: vermilion
        {0x56 / 255.0f, 0xB4 / 255.0f, 0xE9 / 255.0f, 1}, // water: sky blue
        {0xF0 / 255.0f, 0xE4 / 255.0f, 0x42 / 255.0f, 1}, // air: yellow
    };
}

engine::color util::dmgTypeColor(dmg::en_type type) {
    const auto index = static_cast<std::size_t>(type);
    const bool cb = accessibility::colorBlind();
    // at() rather than [] because the live lists are configurable fields and may hold fewer than
    // four colours; a short one throws instead of reading past its end.
    if (instance) return (cb ? instance->ar_dmgTypeColor_colorBlind : instance->ar_dmgTypeColor).at(index);
    return (cb ? colorBlindDmgTypeColors() : defaultDmgTypeColors()).at(index);
}

std::string_view util::dmgTypeMark(dmg::en_type type) {
    switch (type) {
    case dmg::en_type::phy:
        return "\u25CF"; // black circle
    case dmg::en_type::fire:
        return "\u25B2"; // black up-pointing triangle
    case dmg::en_type::water:
        return "\u25C6"; // black diamond
    case dmg::en_type::air:
        return "\u25A0"; // black square
    }
    // Reached only by a value outside the four enumerators, which then gets no mark.
    return "";
}

std::vector<engine::color> util::defaultGradeColors() {
    return {
        {0.9f, 0.9f, 0.9f, 1},   // 1
        {0.4f, 0.85f, 0.3f, 1},  // 2
        {0.3f, 0.65f, 1.0f, 1},  // 3
        {0.75f, 0.45f, 1.0f, 1}, // 4
    };
}

std::string util::colorCode(engine::color c) { return engine::color_tag(c); }

std::string util::dmgTypeColorCode(dmg::en_type type) {
    const auto index = static_cast<std::size_t>(type);
    const bool cb = accessibility::colorBlind();
    if (instance)
        return (cb ? instance->ar_dmgTypeColor_colorBlind_code : instance->ar_dmgTypeColor_code).at(index);
    return colorCode((cb ? colorBlindDmgTypeColors() : defaultDmgTypeColors()).at(index));
}

std::string util::gradeColorCode(int grade) {
    // Checked before the subtraction, since grade 0 would wrap to a huge unsigned index; the
    // message also names the grade. Grade 3 reads index 2, and with the four default colours grade
    // 5 fails in at().
    if (grade < 1) throw std::out_of_range("no colour for grade " + std::to_string(grade));
    const auto index = static_cast<std::size_t>(grade - 1);
    if (instance) return instance->ar_gradeColor_code.at(index);
    return colorCode(defaultGradeColors().at(index));
}

util& util::live() {
    // Every creation function passes through here, so a missing toolbox shows up as an exception,
    // not as a null dereference.
    if (!instance) throw std::logic_error("the field toolbox is not in the scene");
    return *instance;
}

// ---- creation ----

engine::game_object& util::makeHero(engine::vec2 pos, int lv) {
    return makeUnitFromTemplate("unit/hero", pos, lv);
}

engine::game_object& util::makeUnitFromTemplate(std::string_view templatePath, engine::vec2 pos, int /*lv*/) {
    return live().world().instantiate(templatePath, {pos.x, pos.y, 0});
}

engine::game_object& util::makeUnit(std::string_view code, engine::vec2 pos, int lv) {
    return makeUnitFromTemplate("unit/" + std::string(code), pos, lv);
}

engine::game_object& util::makeFx(std::string_view name, engine::vec3 pos) {
    return live().world().instantiate("ef/" + std::string(name), {pos.x, pos.y, -pos.z});
}

engine::game_object& util::attachFx(engine::game_object& tr, std::string_view name, engine::vec3 localPos) {
    engine::game_object& fx = live().world().instantiate("ef/" + std::string(name), {}, {}, &tr);
    fx.local_position = {localPos.x, localPos.y, -localPos.z};
    // Measured on the x scale alone. With tr at scale 3 the divisor is 1 + 2 × 0.75 = 2.5, so an
    // effect of scale 1 gets local scale 0.4 and appears at 3 × 0.4 = 1.2. At scale 1 the divisor
    // is 1 and nothing changes.
    const float shrink = 1 + (tr.local_scale.x - 1) * 0.75f;
    fx.local_scale = {fx.local_scale.x / shrink, fx.local_scale.y / shrink, fx.local_scale.z / shrink};
    return fx;
}

// ---- the drop animation ----

void util::attachAni_itemDrop(engine::game_object& tr) {
    if (auto* c = tr.get_component<engine::collider>()) c->set_enabled(false);
    // Read before the jump below, which moves z as well. An item at z = −2 has h = 2: it jumps by
    // at most 1 unit and then lands within 4 units of where the jump put it.
    const float h = -tr.position().z;
    tr.set_position(tr.position() + engine::inside_unit_sphere(engine::shared_random()) * (h * 0.5f));
    engine::vec2 target = tr.position().xy() + engine::inside_unit_circle(engine::shared_random()) * (h * 2);
    // A pickup flung over a wall could never be picked up: it lands half a unit this side of the wall.
    const engine::vec2 from = tr.position().xy();
    // Hit fractions run from 0 at from to 1 at target, so this length converts the half unit of
    // clearance into a fraction. The test for a positive reach below also keeps that division
    // defined.
    const float reach = (target - from).length();
    // The wall mask belongs to the live toolbox, so without one the target is left as drawn.
    if (instance && reach > 0) {
        float nearest = 1;
        for (const engine::collider_hit& hit : engine::ray_cast(tr.owner(), from, target, instance->layer_wall))
            nearest = std::min(nearest, hit.fraction);
        // With reach 4 and a wall at fraction 0.5, the item stops at 0.5 − 0.125 = 0.375, that is
        // 1.5 units out with the wall at 2. A wall nearer than half a unit would give a negative
        // fraction; the clamp makes the item drop where it is.
        if (nearest < 1) target = from + (target - from) * std::max(0.0f, nearest - 0.5f / reach);
    }

    using engine::tween::axis;
    engine::tween::move_axis(tr, axis::x, target.x, 0.6, {.ease = engine::ease::out_sine});
    engine::tween::move_axis(tr, axis::y, target.y, 0.6, {.ease = engine::ease::out_sine});
    // The callback outlives this function, and the pickup may be gone before the tween ends. It
    // therefore holds an object_ref and tests it at each step instead of keeping the reference tr.
    const engine::object_ref self(&tr);
    engine::tween::move_axis(tr, axis::z, -0.5f, 0.6, {.ease = engine::ease::out_bounce, .on_update = [self] {
                                                           if (!self) return;
                                                           if (auto* c = self->get_component<engine::collider>())
                                                               c->set_enabled(true);
                                                       }});
}

// ---- field queries ----

bool util::calGrounded(engine::vec3 pos) {
    if (!instance) return false;
    util& u = *instance;
    const engine::physics_world& physics = u.world().physics();
    // The remembered fixture is tested first, with the layer mask again, because one cheap test
    // usually spares the search. Zero means nothing is remembered yet.
    if (u.knownGround != 0 && physics.fixture_contains(u.knownGround, pos.xy(), u.layer_floor)) return true;
    const engine::fixture_id found = physics.fixture_at(pos.xy(), u.layer_floor);
    // A miss keeps the old fixture, so a point off the floor does not throw away ground that the
    // next caller may be standing on.
    if (found != 0) u.knownGround = found;
    return found != 0;
}

engine::vec2 util::getGenPos(float r) {
    auto& random = engine::shared_random();
    // Each axis is drawn independently, so the points fill a square around the origin and a corner
    // lies about 1.41 × r away.
    const float x = random.range(-r, r);
    const float y = random.range(-r, r);
    return {x, y};
}

engine::vec2 util::findEntrance(const engine::game_object& map, int num) {
    const std::vector<entrance*> all = map.get_components_in_children<entrance>();
    if (all.empty()) {
        // The radius is taken from a dungeon component on the map object itself; a map without one
        // gets 1.
        const dungeon* d = map.get_component<dungeon>();
        return getGenPos(d ? d->regenRadius : 1.0f);
    }
    const entrance* chosen = nullptr;
    for (const entrance* e : all)
        if (e->num == num) chosen = e;
    if (!chosen) {
        // The early return above guarantees that the list has at least one element to pick from.
        chosen = verse::GetRandom(all);
        engine::log_debug("num에 해당하는 entrance를 찾을 수 없습니다. 랜덤한 entrance를 선정합니다");
    }
    return chosen->object().position().xy();
}

// ---- drops ----

void util::dropEquipAt(engine::vec3 pos, float height, const std::vector<float>& ar_weight) {
    // The index counts from 0 and grades from 1, hence g + 1 below; a negative index means no
    // grade was drawn.
    const int g = verse::randomWeightIndex(ar_weight);
    if (g < 0) return;
    // Feet and accessories never drop.
    static constexpr equip::en_part dropParts[] = {equip::en_part::weapon, equip::en_part::head,
                                                   equip::en_part::body, equip::en_part::hand};
    const equip::en_part part = verse::getRandom(dropParts);
    dropPickup(DataBase::findEquip(g + 1, part), pos, height);
}

std::vector<float> util::foodGradeWeights(float combatPowerFactor) {
    // The peak is given as an index, so the factor is stretched over 0 to gradeCount − 1. With
    // four grades, 0 centres on grade 1, 0.5 on index 1.5 between grades 2 and 3, and 1 on grade
    // 4.
    return verse::funcGraph(DataBase::gradeCount, verse::en_graphStyle::centerClosed, itemDropSpreadFactor,
                            combatPowerFactor * static_cast<float>(DataBase::gradeCount - 1), 100);
}

void util::dropFoodAt(engine::vec3 pos, float height, float combatPowerFactor) {
    const int g = verse::randomWeightIndex(foodGradeWeights(combatPowerFactor));
    if (g < 0) return;
    // One food drop in four is a diamond-priced food.
    const auto priceType = engine::shared_random().range_int(0, 1000) < 250 ? DataBase::en_priceType::dia
                                                                            : DataBase::en_priceType::gold;
    dropFood(DataBase::findFood(g + 1, priceType), pos, height);
}

void util::dropEquip(const unit& u, const std::vector<float>& ar_weight) {
    // The unit's scale serves as the drop height, so bigger units fling their pickups further.
    dropEquipAt(u.object().position(), u.scale, ar_weight);
}

void util::dropFood(const unit& u) { dropFoodAt(u.object().position(), u.scale, u.combatPowerFactor()); }

void util::dropFood(const std::shared_ptr<food>& f, engine::vec3 pos, float height) { dropPickup(f, pos, height); }

// ---- floating texts ----

engine::game_object& util::tx_dmg(engine::vec2 pos, float amount, dmg::en_type type) {
    auto& random = engine::shared_random();
    const float dx = random.range(-0.5f, 0.5f);
    const float dz = random.range(-0.5f, 0.5f);
    engine::scene& s = live().world();
    engine::game_object& o = s.instantiate("ui/tx_dmg", {pos.x + dx, pos.y - 0.5f, -2 + dz});
    // The kolva:: prefix is needed because inside this class the plain name tx_dmg means this
    // function, which hides the component type.
    if (auto* t = o.get_component<kolva::tx_dmg>()) t->setup(amount, type);
    // World texts live under the indicator layer, which covering screens hide.
    if (engine::game_object* layer = indicatorHider::findLayer(s)) o.set_parent(layer, true);
    return o;
}

engine::game_object& util::tx(engine::vec2 pos, const std::string& str, engine::color color, float scale) {
    engine::scene& s = live().world();
    engine::game_object& o = s.instantiate("ui/tx_indicator", {pos.x, pos.y - 1, -2});
    if (auto* t = o.get_component<tx_indicator>()) t->setup(str, color, scale);
    if (engine::game_object* layer = indicatorHider::findLayer(s)) o.set_parent(layer, true);
    return o;
}

engine::game_object& util::tx(engine::vec2 pos, const std::string& str) { return tx(pos, str, {1, 1, 1, 1}, 1); }

void util::playSound(const std::string& name) {
    // Calling an empty std::function throws, so the test is what makes an unconnected output
    // silent.
    if (soundOutput) soundOutput(name);
}

void util::playSound(const std::string& name, engine::vec2 at) {
    // Must be a named local: it has to live until the call below returns, and its destructor then
    // restores the earlier position, so nested origins unwind correctly.
    const sound_origin origin(at);
    playSound(name);
}

// ---- debug operations ----

void util::dungeon_reset() {
    if (dungeon::instance) dungeon::instance->reset();
}

namespace {
// Null both when there is no player hero and when that object has no hero component; the debug
// operations below then do nothing.
hero* playerHero() { return game::playerHero ? game::playerHero->get_component<hero>() : nullptr; }
} // namespace

void util::test_eternal() {
    if (hero* h = playerHero()) h->eternal = !h->eternal;
}

void util::test_lvUp() {
    if (hero* h = playerHero()) h->scaleLvUp();
}

void util::test_cash() {
    DataBase::gold(DataBase::gold() + 10000);
    DataBase::dia(DataBase::dia() + 10000);
}

void util::test_getEquip() {
    // ar_equip is a list of lists, one level deeper than ar_food, hence the extra loop.
    for (const auto& part : DataBase::ar_equip)
        for (const auto& e : part) {
            e->count += 100;
            e->save();
        }
    for (const auto& f : DataBase::ar_food) {
        f->count += 100;
        f->save();
    }
}

void util::test_resetSaveData() {
    storage::data().delete_all();
    storage::prefs().delete_all();
    // Comes last, so whatever the reloaded scene reads finds both stores already emptied.
    world().load_scene("game");
}

} // namespace kolva
