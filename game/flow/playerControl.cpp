#include "game/flow/playerControl.h"

#include "engine/scene/describe_json.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/focus_ring.h"
#include "engine/widgets/widget_input.h"
#include "game/core/hero.h"
#include "game/flow/bt_food.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/flow/keyBindings.h"

namespace kolva {

engine::current<playerControl> playerControl::instance;

namespace {

// Mask1 in content: [x, y, width, height] in the reference frame, or null for no mask.
engine::field_desc maskField() {
    engine::field_desc f;
    f.name = "Mask1";
    f.type_name = "[x, y, width, height] or null";
    f.default_value = engine::json_default(nullptr);
    f.set = [](void* self, const engine::json& j) {
        auto& mask = static_cast<playerControl*>(self)->Mask1;
        if (j.is_null()) {
            mask.reset();
            return;
        }
        if (!j.is_array() || j.size() != 4) throw engine::value_error("expected [x, y, width, height] or null");
        float v[4];
        for (std::size_t i = 0; i < 4; ++i) {
            if (!j[i].is_number()) throw engine::value_error("expected [x, y, width, height] or null");
            v[i] = j[i].get<float>();
        }
        if (v[2] < 0 || v[3] < 0) throw engine::value_error("the mask's width and height must not be negative");
        mask = engine::rect{v[0], v[1], v[2], v[3]};
    };
    f.set_text = [set = f.set](void* self, std::string_view t) {
        set(self, engine::json::parse(t, nullptr, false));
    };
    f.get = [](const void* self, engine::json& out) {
        const auto& mask = static_cast<const playerControl*>(self)->Mask1;
        if (!mask)
            out = nullptr;
        else
            out = engine::json::array({mask->x, mask->y, mask->w, mask->h});
    };
    return f;
}

} // namespace

const engine::class_desc& playerControl::static_desc() {
    static const engine::class_desc d = engine::describe<playerControl>("playerControl")
                                            .base<engine::component>()
                                            .field(maskField())
                                            .field("stickRadius", &playerControl::stickRadius)
                                            .field("useAuto", &playerControl::useAuto)
                                            .field("autoChecked", &playerControl::autoChecked)
                                            .op("startSpin", &playerControl::startSpin)
                                            .op("startSprint", &playerControl::startSprint)
                                            .op("stopSpin", &playerControl::stopSpin)
                                            .op("stopAll", &playerControl::stopAll)
                                            .op("auto_check", &playerControl::auto_check)
                                            .done();
    return d;
}

kolva::hero* playerControl::hero() {
    engine::game_object* o = game::playerHero.get();
    return o ? o->get_component<kolva::hero>() : nullptr;
}

bool playerControl::isAuto() { return instance && instance->useAuto && !instance->nowCtrlStick; }

void playerControl::startSpin() {
    if (kolva::hero* h = hero()) h->startSpin();
}

void playerControl::startSprint() {
    if (kolva::hero* h = hero()) h->startSprint();
}

void playerControl::stopAll() { joystickAmount = {}; }

void playerControl::auto_check() { useAuto = autoChecked; }

engine::component* playerControl::autoBrain(const kolva::hero& h) {
    for (const auto& c : h.object().components())
        for (const engine::class_desc* d = &c->desc(); d; d = d->base)
            if (d->name == autoBrainType) return c.get();
    return nullptr;
}

playerControl::~playerControl() {
    if (instance == this) instance = nullptr;
}

void playerControl::on_create() {
    instance = this;
    // The player's keys and pad buttons, over the content's defaults.
    keyBindings::load(world().input().actions, world().content());
    JoystickScript.set_radius(stickRadius);
    JoystickScript.set_callback([this](engine::vec2 amount) { joystickAmount = amount; });
    JoystickScript.attach(world().input());
}

void playerControl::on_enable() {
    if (Mask1) JoystickScript.set_mask(*Mask1);
}

void playerControl::on_disable() { JoystickScript.clear_mask(); }

void playerControl::on_destroy() {
    JoystickScript.detach();
    if (instance == this) instance = nullptr;
}

void playerControl::on_update() {
    const engine::input_state& in = world().input();
    // No key held or pressed and no pad: nothing below could steer, skill or open anything (what every frame
    // of automatic or touch play reads), so only the keyboard's release and the brain are looked at.
    if (in.keys_idle() && !in.pad_connected()) {
        if (keyboardInputFrame) {
            joystickAmount = {};
            keyboardInputFrame = false;
        }
        updateAutoBrain();
        return;
    }
    // Letters typed into a text field (the name entry) do not steer the hero, nor do the keys and the pad while
    // they move through a screen on top.
    const bool typing = engine::focused_text_input(world()) != nullptr || engine::menu_holds_input(world());
    const engine::action_map& act = in.actions;
    // The move keys, or the pad's left stick past the touch stick's dead zone, steer as the stick does.
    const bool keysHeld = act.held(in, "moveUp") || act.held(in, "moveDown") || act.held(in, "moveLeft") ||
                          act.held(in, "moveRight");
    const engine::vec2 move = act.move(in, stickDeadZone);
    if (!typing && (keysHeld || move.length_squared() > 0)) {
        joystickAmount = move;
        keyboardInputFrame = true;
    } else if (keyboardInputFrame) {
        // Releasing the keys stops the hero once; a touch stick moved afterwards is left alone.
        joystickAmount = {};
        keyboardInputFrame = false;
    }
    if (!typing) {
        if (act.went_down(in, "spin")) startSpin();
        if (act.went_down(in, "sprint")) startSprint();
        for (std::size_t slot = 0; slot < 4; ++slot)
            if (act.went_down(in, "food" + std::to_string(slot + 1))) bt_food::eat(slot);
        // Automatic play exists where its toggle is shown (farm dungeons); the key flips it as a tap does.
        if (act.went_down(in, "auto") && dungeon::instance && dungeon::instance->type == dungeon::en_type::farm) {
            autoChecked = !autoChecked;
            auto_check();
        }
        if (act.went_down(in, "options") && game::instance && !engine::focused_text_input(world()))
            game::instance->showScreen("option", true);
    }
    updateAutoBrain();
}

void playerControl::updateAutoBrain() {
    if (kolva::hero* h = hero())
        if (engine::component* brain = autoBrain(*h)) {
            const bool on = isAuto();
            if (brain->enabled() != on) brain->set_enabled(on);
        }
}

void playerControl::on_fixed_update() {
    // Squared lengths, so that a stick of exactly the dead zone counts as steering.
    if (joystickAmount.length_squared() < stickDeadZone * stickDeadZone) {
        nowCtrlStick = false;
        return;
    }
    if (kolva::hero* h = hero()) h->ctr_move(joystickAmount);
    nowCtrlStick = true;
}

} // namespace kolva
