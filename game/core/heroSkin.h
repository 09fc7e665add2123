#pragma once
// A hero's look: the unit skin plus the weapon that moves between the hand and the spin slot, the weapon
// look of the equipped grade with its glow, one orb per damage type the hero deals, and the character body.
//
//   visual (heroSkin, skinSpeaker)
//     skin                       the anchor
//       model (animator)         box_skin; child 0 is the shared rig (with "Hand_R"), children 1.. the bodies
//       spin slot                where the weapon sits while spinning
//     weapon                     tr_weaponSkin
//       looks                    tr_weaponSkin_weapon: one child per grade, index grade − 1
//       orbs                     tr_weaponSkin_orb: one child per damage type, index dmg::en_type
//
// The configured nodes, the glow effects of ar_weaponEf among them, are paths inside the hero's template,
// from its root ("visual/weapon/looks/glow0").
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/look.h"
#include "engine/scene/object_ref.h"
#include "game/core/unitSkin.h"

namespace kolva {

class hero;

class heroSkin : public unitSkin {
    KOLVA_COMPONENT(heroSkin)

public:
    // ---- fields ----
    engine::object_ref tr_weaponSkin;                // the weapon as a whole
    engine::object_ref tr_weaponSkin_weapon;         // one child per weapon look
    std::vector<std::string> ar_weaponEf;            // glow effects, shown whenever a weapon look is shown
    engine::object_ref tr_weaponSkin_orb;            // one child per damage type
    engine::object_ref slot_spinWeapon;              // where the weapon sits while spinning
    engine::vec3 weapon_handAngle{-86.1f, 0, 19.6f}; // local Euler angles of the weapon in the hand
    // Death-sound base name per body; a digit 0 to 2 is appended.
    static inline std::vector<std::string> ar_soundDeath{"male0_death", "female0_death"};

    // ---- properties ----
    int skinN() const { return skinN_; }
    kolva::hero* owner_hero() const;
    engine::game_object* slot_handWeapon() const { return slot_handWeapon_.get(); }

    // ---- life cycle ----
    // The unit skin's creation, then the hero, "Hand_R" below this object and the speaker.
    void on_create() override;
    // setup with the saved character for the player's hero, a random body 0 or 1 for any other.
    void on_start() override;
    // The unit skin's frame, then "spin", the weapon's slot and check().
    void on_update() override;
    // Hearing distance 100, then "sound/" + ar_soundDeath[skinN] + a digit 0 to 2 once. A body number
    // without a death sound plays nothing.
    void soundDeath(bool isLoudly) override;

    // ---- operations ----
    // Saves the choice for the player's hero, shows body skinNum (child skinNum + 1 of box_skin) and hides
    // the others; logs an error when there is no such body.
    void setup(int skinNum);
    // Orbs per damage type dealt; for the player's hero the weapon look of the equipped weapon's grade.
    void check();
    // Shows weapon look n alone (none for n < 0) and the glow effects exactly when n ≥ 0.
    void setWeapon(int n);

private:
    engine::ref<kolva::hero> hero;       // among the parents
    engine::object_ref slot_handWeapon_; // the descendant named "Hand_R"
    engine::ref<skinSpeaker> speaker;    // on the same object
    engine::anim_parameter_ref spinParam_{"spin"};
    int skinN_ = 0;
    std::vector<engine::object_ref> weaponEf_; // ar_weaponEf found when created
    // The orbs' looks as content drew them, kept while the colour-blind marks replace them.
    std::vector<std::vector<engine::look_shape>> orbShapes_;
    bool orbsMarked_ = false;
    unsigned orbsRevision_ = ~0u; // the options' revision the marks were last set for; none yet

    // In the colour-blind palette each orb takes its type's colour and a dark mark of its type's shape (circle,
    // triangle, diamond, square: the damage numbers' marks), so colour is never the only cue; off, the looks
    // go back to what content drew.
    void markOrbs(engine::game_object& orbs, bool marked);

    bool isPlayerHero() const;
    void check(kolva::hero& h);
};

} // namespace kolva
