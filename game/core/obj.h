#pragma once
// The base of everything that stands on the field and takes part in the rules: heroes, monsters, obstacles and
// pickups. It carries the object's kind, its scale level, its threat and its death flag.
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace kolva {

class hero;
class unit;
class obstacle;
class item;

class obj : public engine::component {
    KOLVA_COMPONENT(obj)

public:
    // The kind of a world object; the AI tells its targets apart by it. `auto` (written auto_ here, a
    // keyword otherwise) and `mon` are never reported by an object.
    enum class en_type : int { auto_ = 0, none = 1, hero = 2, mon = 3, unit = 4, obstacle = 5, item = 6 };
    KOLVA_ENUM_NAMES(en_type, {"auto", en_type::auto_}, {"none", en_type::none}, {"hero", en_type::hero},
                     {"mon", en_type::mon}, {"unit", en_type::unit}, {"obstacle", en_type::obstacle},
                     {"item", en_type::item})

    std::string name = "name"; // localisation code of the display name; for heroes the name itself

private:
    std::string _name_translated; // cache of the localised name
    int _scaleLv = 1;             // the object's scale level

public:
    float threatBase = 1; // base of the threat figure
    bool isDead = false;  // set when the object dies; dead objects take no further part

protected:
    engine::vec2 lastAttackForceOrigin; // where the last damaging hit came from; the death fling flies away

public:
    // ---- virtual, in slot order ----
    virtual en_type type() const { return en_type::none; }
    virtual float threat() const { return 0; }
    // Sets the scale level to n; nothing else.
    virtual void setLv(int n) { _scaleLv = n; }

    // ---- the rest ----
    int scaleLv() const { return _scaleLv; }
    // World position of the object.
    engine::vec3 position() const;
    // The localised name (localStr.getStr(name)), looked up once and cached.
    const std::string& name_translated();
    // The component of that class on the same scene object, or nullptr.
    kolva::hero* type_hero() const;
    kolva::unit* type_unit() const;
    kolva::obstacle* type_obstacle() const;
    kolva::item* type_item() const;
    // The obj component of a scene object, or nullptr; the answer is kept on the object (see
    // game_object::get_component_kept), as every brain asks it of everything it sees.
    static obj* of(const engine::game_object* o);
};

} // namespace kolva
