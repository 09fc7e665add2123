#pragma once
// The field toolbox: one scene component holding the configured colours and collision layers of the game,
// reachable as util::instance, and the static operations every combat rule uses — creating heroes, monsters
// and effects, the bouncing drop of pickups, the equipment and food drop rules, floating texts, spawn points
// and map entrances. The operations that create objects build them in the live toolbox's scene.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/current.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "game/core/dmg.h"

namespace kolva {

class food;
class unit;

class util : public engine::component {
    KOLVA_COMPONENT(util)

public:
    static engine::current<util> instance; // the live toolbox, set when it is created, cleared when it goes

    // Colour of each grade, element grade − 1.
    std::vector<engine::color> ar_gradeColor = defaultGradeColors();
    // Rich-text opening tag of each grade colour, built when created.
    std::vector<std::string> ar_gradeColor_code;
    // Colour of each damage type, indexed by dmg::en_type: phy, fire, water, air.
    std::vector<engine::color> ar_dmgTypeColor = defaultDmgTypeColors();
    // Rich-text opening tag of each damage-type colour ("<color=#RRGGBBAA>"), built when created.
    std::vector<std::string> ar_dmgTypeColor_code;
    // The same colours for players who turned the colour-blind palette on: hues told apart with any of the
    // common colour-vision deficiencies; and their tags.
    std::vector<engine::color> ar_dmgTypeColor_colorBlind = colorBlindDmgTypeColors();
    std::vector<std::string> ar_dmgTypeColor_colorBlind_code;
    // Collision layers (one bit per layer; content gives a number, a layer name or a list of names). They
    // start as the layers of settings/layers: floor 8, unit 9 and hero 10, item 11, obstacle 12, wall 14.
    std::uint16_t layer_floor = 1u << 8;               // floor colliders: the grounded test
    std::uint16_t layer_unit = (1u << 9) | (1u << 10); // unit colliders, searched by the AI
    std::uint16_t layer_item = 1u << 11;               // pickup colliders
    std::uint16_t layer_obstacle = 1u << 12;           // obstacle colliders
    std::uint16_t layer_wall = 1u << 14;               // walls: a dropped pickup never lands beyond one

    ~util() override;
    // instance = this; appends one tag per damage-type colour, then one per grade colour, in list order.
    void on_create() override;
    void on_destroy() override;

    // Light grey, orange-red, blue and light green.
    static std::vector<engine::color> defaultDmgTypeColors();
    // Light grey, vermilion, sky blue and yellow, from the Okabe-Ito set.
    static std::vector<engine::color> colorBlindDmgTypeColors();
    // The colour of a damage type in the palette the player chose (the live toolbox's lists, or the defaults
    // while no toolbox exists); std::out_of_range when its list is too short.
    static engine::color dmgTypeColor(dmg::en_type type);
    // The shape that marks a damage type's numbers with the colour-blind palette, so colour is never the only
    // cue: a circle (physical), a triangle (fire), a diamond (water), a square (air).
    static std::string_view dmgTypeMark(dmg::en_type type);
    // Grades 1 to 4: white, green, sky blue, violet.
    static std::vector<engine::color> defaultGradeColors();
    // "<color=#" + the colour as RRGGBBAA + ">".
    static std::string colorCode(engine::color c);
    // The tag of a damage type in the palette the player chose, from the live toolbox (std::out_of_range when
    // its list is too short), or the tag of the palette's default colour while no toolbox exists.
    static std::string dmgTypeColorCode(dmg::en_type type);
    // The tag of a grade (1-based) from the live toolbox, or of the default colour while no toolbox exists;
    // std::out_of_range for a grade without a colour.
    static std::string gradeColorCode(int grade);

    // ---- creation (std::logic_error while no toolbox exists) ----
    // A copy of "unit/hero" at (pos.x, pos.y, 0); lv is not used (the caller sets the hero up).
    static engine::game_object& makeHero(engine::vec2 pos, int lv);
    // A copy of the template at its content path ("unit/slime") at (pos.x, pos.y, 0); lv is not used.
    static engine::game_object& makeUnitFromTemplate(std::string_view templatePath, engine::vec2 pos, int lv);
    // makeUnitFromTemplate with "unit/" + code.
    static engine::game_object& makeUnit(std::string_view code, engine::vec2 pos, int lv);
    // A copy of "ef/" + name at (pos.x, pos.y, −pos.z).
    static engine::game_object& makeFx(std::string_view name, engine::vec3 pos);
    // A copy of "ef/" + name as a child of tr at local (x, y, −z); its local scale is the template's
    // ÷ (1 + (tr's local x scale − 1) × 0.75), so effects on big units grow much less than the unit.
    static engine::game_object& attachFx(engine::game_object& tr, std::string_view name,
                                         engine::vec3 localPos = {});

    // ---- the drop animation ----
    // Collider off; a jump of a random point in the unit sphere × h × 0.5 (h = −z, the height it was made at);
    // then x and y tween to there + a random point in the unit circle × h × 2 in 0.6 s (ease-out-sine) and
    // z to −0.5 in 0.6 s (ease-out-bounce), the collider back on at every step of the fall.
    static void attachAni_itemDrop(engine::game_object& tr);

    // ---- field queries ----
    // Whether the point lies on a floor collider (layer_floor of the live toolbox; false without one).
    static bool calGrounded(engine::vec3 pos);
    // A uniform point of the square from −r to r on both axes.
    static engine::vec2 getGenPos(float r);
    // The x-y position of the last entrance below map numbered num; a random entrance (logged) when none
    // has that number; getGenPos with the map's regenRadius when it has no entrance.
    static engine::vec2 findEntrance(const engine::game_object& map, int num);

    // ---- drops: pickups "equip" made by the current dungeon at the unit's x-y and z = −its scale ----
    // A grade drawn by the weights (index + 1) and a part among weapon, head, body and hand; nothing when the
    // database has no such equipment.
    static void dropEquip(const unit& u, const std::vector<float>& ar_weight);
    // A grade drawn by the peaked curve around the unit's combat power factor, diamond food one time in
    // four; nothing when the database has no such food.
    static void dropFood(const unit& u);
    // The food f (nothing when null) as a pickup at (pos.x, pos.y, −height), with the drop animation.
    static void dropFood(const std::shared_ptr<food>& f, engine::vec3 pos, float height);
    // The same rules from a position and a height, for any dropper.
    static void dropEquipAt(engine::vec3 pos, float height, const std::vector<float>& ar_weight);
    static void dropFoodAt(engine::vec3 pos, float height, float combatPowerFactor);
    // The food grade weights (grades 1 to 4) for a combat power factor from 0 to 1.
    static std::vector<float> foodGradeWeights(float combatPowerFactor);

    // ---- floating texts ----
    // A copy of "ui/tx_dmg" near pos (x ± 0.5, y − 0.5, −2 ± 0.5), set up with the amount and type
    // (tx_dmg::setup). World texts go under the scene's indicator layer "Canvas_Indicator" when it has one.
    static engine::game_object& tx_dmg(engine::vec2 pos, float amount, dmg::en_type type);
    // A copy of "ui/tx_indicator" at (pos.x, pos.y − 1, −2), set up with the text, colour and scale
    // (tx_indicator::setup); under the indicator layer like the numbers.
    static engine::game_object& tx(engine::vec2 pos, const std::string& str, engine::color color, float scale);
    static engine::game_object& tx(engine::vec2 pos, const std::string& str);

    // ---- one-shot sounds by name ("coin2", "loot"); silent while nothing is connected ----
    using sound_sink = std::function<void(const std::string&)>;
    static inline sound_sink soundOutput;
    static void playSound(const std::string& name);
    // The same from a field position: the output pans it by where it is on screen (soundAt holds it meanwhile).
    static void playSound(const std::string& name, engine::vec2 at);
    // Where the sound being played comes from; empty for sounds of no place (the interface, a level-up).
    static inline std::optional<engine::vec2> soundAt;
    // While one lives, sounds played without a position come from `at` (a blow's sounds from where it landed).
    class sound_origin {
    public:
        explicit sound_origin(engine::vec2 at) : previous_(soundAt) { soundAt = at; }
        ~sound_origin() { soundAt = previous_; }
        sound_origin(const sound_origin&) = delete;
        sound_origin& operator=(const sound_origin&) = delete;

    private:
        std::optional<engine::vec2> previous_;
    };

    // ---- debug operations (a test panel calls them by name) ----
    void dungeon_reset();      // reset of the current dungeon
    void test_eternal();       // toggles eternal on the player's hero
    void test_lvUp();          // one scale level up for the player's hero
    void test_cash();          // 10000 gold and 10000 diamonds more
    void test_getEquip();      // 100 more of every equipment and food, each saved
    void test_resetSaveData(); // forgets every saved value and preference, then reloads the scene "game"

private:
    static constexpr float itemDropSpreadFactor = 0.1f; // the spread of the food grade curve
    // The floor fixture the last grounded test found (0: none yet). A point on it is grounded without a world
    // search; it goes stale by itself when that fixture goes, leaves the floor layer, its body is disabled or the
    // point is off it, and the search then runs and finds the next.
    std::uint32_t knownGround = 0;
    static util& live();
};

} // namespace kolva
