/*
 * Sells chests and plays their opening one at a time. The draws are made and granted, with the
 * diamonds paid, before anything is shown, so the animation only presents items the player already
 * owns and may be cut short at any point. For each chest the state goes from close (waiting for a
 * tap) through ani to open, and then to the next chest or to none. stopReveal() runs before a
 * chest is replaced or the panel closed, so no old routine or tween works on new contents.
 */
#include "game/ui/pop_gacha.h"

#include "engine/core/log.h"
#include "engine/time/routine.h"
#include "engine/tween/tween.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_layout.h"
#include "engine/widgets/text_element.h"
#include "game/audio/sound_manager.h"
#include "game/core/util.h"
#include "game/local/localStr.h"
#include "game/ui/pop_message.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_log.h"

namespace kolva {

engine::current<pop_gacha> pop_gacha::instance;

const engine::class_desc& pop_gacha::static_desc() {
    static const auto d = engine::describe<pop_gacha>("pop_gacha")
                              .base<engine::component>()
                              .reference("pop", &pop_gacha::pop)
                              .reference("img_chest", &pop_gacha::img_chest)
                              .reference("box_item", &pop_gacha::box_item)
                              .reference("box_ef", &pop_gacha::box_ef)
                              .reference("tx_hint", &pop_gacha::tx_hint)
                              .field("rowWidth", &pop_gacha::rowWidth)
                              .op("OnScreenClick", &pop_gacha::OnScreenClick)
                              .op("ani", &pop_gacha::ani)
                              .op("skip", &pop_gacha::skip)
                              .op("close", &pop_gacha::close)
                              .done();
    return d;
}

namespace {

engine::canvas_group& groupOf(engine::game_object& o) {
    // Adds the group when the slot has none, so callers can set alpha without a test.
    if (auto* g = o.get_component<engine::canvas_group>()) return *g;
    return o.add_component<engine::canvas_group>();
}

} // namespace

pop_gacha::~pop_gacha() {
    if (instance == this) instance = nullptr;
}

void pop_gacha::on_create() {
    instance = this;
    ar_ui_item.clear();
    // Slots are taken in child order, and children without a ui_item are passed over. Draw j of a
    // chest later lands in slot j, so the order in the layout is the order on screen.
    if (engine::game_object* box = box_item.get())
        for (engine::game_object* child : box->children())
            if (auto* item = child->get_component<ui_item>()) ar_ui_item.emplace_back(item);
    ar_item_ef.clear();
    if (engine::game_object* box = box_ef.get())
        for (engine::game_object* child : box->children()) ar_item_ef.emplace_back(child);
    if (engine::game_object* p = pop.get()) p->set_active(false);
    setState(en_state::none);
}

void pop_gacha::on_destroy() {
    if (instance == this) instance = nullptr;
}

bool pop_gacha::openWithEquip(const std::string& chestSprite, equip::en_part part, int chestCount, int defCount,
                              int priceDia, const std::string& chestName) {
    // Tested before the draw, so a purchase that cannot be paid draws nothing. The payment itself
    // happens in open(), through gacha::grant().
    if (DataBase::dia() < priceDia) {
        if (pop_message::instance) pop_message::instance->open(localStr::getStr("msg_noDia"));
        return false;
    }
    // An empty chestName falls back to "chest_" and the name of the part. It is set before open(),
    // which hands chestCode to the grant.
    chestCode = chestName.empty() ? "chest_" + engine::enum_name(part) : chestName;
    return open(chestSprite, gacha::drawEquip(part, chestCount, defCount), priceDia);
}

bool pop_gacha::openWithFood(const std::string& chestSprite, DataBase::en_priceType priceType, int chestCount,
                             int defCount, int priceDia, const std::string& chestName) {
    if (DataBase::dia() < priceDia) {
        if (pop_message::instance) pop_message::instance->open(localStr::getStr("msg_noDia"));
        return false;
    }
    chestCode = chestName.empty() ? "chest_food" : chestName;
    return open(chestSprite, gacha::drawFood(priceType, chestCount, defCount), priceDia);
}

bool pop_gacha::open(const std::string& chestSprite, const std::vector<gacha_chest>& chests, int priceDia) {
    // A purchase that fails leaves whatever is on screen as it was.
    if (!gacha::grant(chests, priceDia, chestCode)) {
        // grant() reports only failure, so the balance is read again to choose the message: too
        // few diamonds, or else a failed save.
        if (pop_message::instance)
            pop_message::instance->open(
                localStr::getStr(DataBase::dia() < priceDia ? "msg_noDia" : "msg_saveFail"));
        return false;
    }
    // A new purchase replaces whatever is on screen.
    stopReveal();
    if (engine::image* img = img_chest.get()) img->sprite = chestSprite;
    ar_def.clear();
    ar_count.clear();
    // ar_def and ar_count run in parallel, indexed by chest and then by draw, so each draw has to
    // be added to both.
    for (const gacha_chest& chest : chests) {
        auto& defs = ar_def.emplace_back();
        auto& counts = ar_count.emplace_back();
        for (const gacha_pull& p : chest) {
            defs.push_back(p.def);
            counts.push_back(p.count);
        }
    }
    ar_logged.assign(ar_def.size(), false);
    currentChestNum = 0;
    // With no chests there is nothing to reveal, yet the grant went through, so the answer is
    // still true.
    if (ar_def.empty()) {
        close();
        return true;
    }
    open(0);
    return true;
}

void pop_gacha::open(int chestNum) {
    if (chestNum < 0 || chestNum >= static_cast<int>(ar_def.size())) return;
    stopReveal();
    itemFxSetActive(false);
    if (engine::game_object* p = pop.get()) p->set_active(true);
    const auto& defs = ar_def[static_cast<std::size_t>(chestNum)];
    const auto& counts = ar_count[static_cast<std::size_t>(chestNum)];
    if (defs.size() > ar_ui_item.size())
        engine::log_warning("gacha: a chest of " + std::to_string(defs.size()) + " items has only " +
                            std::to_string(ar_ui_item.size()) + " slots; the rest are granted but not shown");
    // The chest's slots stand in one centred row, narrower when there are many.
    const std::size_t shown = std::min(defs.size(), ar_ui_item.size());
    for (std::size_t j = 0; j < shown; ++j) {
        ui_item* item = ar_ui_item[j].get();
        auto* layout = item ? item->object().get_component<engine::rect_layout>() : nullptr;
        if (!layout) continue;
        // The slot's laid-out size is read once, before set_size() below changes it; read again
        // for a later chest it would be the shrunken size, and slots would never grow back.
        if (slotSize_ <= 0) slotSize_ = layout->size().x;
        // With a row of 1000, 10 slots and a slot size of 150, each slot gets 1000 / 10 - 16 = 84.
        // The step is then 100, so the centres run from -450 to 450 around the middle.
        const float size = std::min(slotSize_, rowWidth / static_cast<float>(shown) - 16);
        layout->set_size({size, size});
        layout->anchored_position = {(static_cast<float>(j) - static_cast<float>(shown - 1) * 0.5f) * (size + 16),
                                     0};
    }
    for (std::size_t j = 0; j < ar_ui_item.size(); ++j) {
        ui_item* item = ar_ui_item[j].get();
        if (!item) continue;
        ui_item& slot = *item;
        if (j < defs.size())
            slot.setup(defs[j], true, false, false, counts[j], -1);
        else
            slot.setup(nullptr, true, false, false, 0, -1); // beyond the chest's draws: empty
        // stopReveal() left the slots opaque, so they are hidden and made transparent again here;
        // co_ani() shows those that hold a draw.
        slot.object().set_active(false);
        groupOf(slot.object()).alpha = 0;
    }
    setState(en_state::close);
}

void pop_gacha::OnScreenClick() {
    // Taps during the reveal are ignored; skip() is the way to cut it short.
    switch (state) {
    case en_state::close:
        ani();
        break;
    case en_state::open:
        if (currentChestNum >= static_cast<int>(ar_def.size()) - 1) {
            close();
        } else {
            ++currentChestNum;
            open(currentChestNum);
        }
        break;
    case en_state::none:
    case en_state::ani:
        break;
    }
}

void pop_gacha::ani() {
    // Only a closed chest can be revealed, so calling this again while the reveal runs does not
    // restart it.
    if (state != en_state::close) return;
    stopReveal();
    setState(en_state::ani);
    aniRoutine_ = start_routine(co_ani());
}

engine::routine pop_gacha::co_ani() {
    const auto& defs = ar_def[static_cast<std::size_t>(currentChestNum)];
    for (std::size_t j = 0; j < ar_ui_item.size() && j < defs.size(); ++j) {
        // Slots beyond the chest's draws stay hidden.
        ui_item* item = ar_ui_item[j].get();
        if (!item) continue;
        engine::game_object& o = item->object();
        o.set_active(true);
        engine::canvas_group* group = &groupOf(o);
        group->alpha = 0;
        o.local_scale = {0.2f, 0.2f, 1};
        // Both tweens run in real time and are given the slot as owner, which lets stopReveal()
        // end them with a single kill per slot.
        engine::tween::value(
            world(), 0.0f, 1.0f, 0.5, [group](float a) { group->alpha = a; },
            {.ease = engine::ease::out_circ, .real_time = true}, &o);
        engine::tween::value(
            world(), 0.2f, 1.0f, 0.5,
            [obj = engine::object_ref(&o)](float s) {
                if (engine::game_object* g = obj.get()) g->local_scale = {s, s, 1};
            },
            {.ease = engine::ease::out_elastic, .real_time = true}, &o);
    }
    // The waits of 0.1 and 0.4 seconds add up to the 0.5 seconds of the tweens, so the next tap is
    // accepted about when the slots have settled.
    co_await engine::wait_real_seconds(0.1);
    itemFxSetActive(true);
    if (sound_manager* sm = sound_manager::ar_instance[0]) sm->play("lvUp");
    logChest(currentChestNum);
    co_await engine::wait_real_seconds(0.4);
    setState(en_state::open);
    // Forgets the finished routine, so stopReveal() does not try to stop it later.
    aniRoutine_ = 0;
}

void pop_gacha::logChest(int n) {
    if (n < 0 || n >= static_cast<int>(ar_def.size()) || ar_logged[static_cast<std::size_t>(n)]) return;
    // The flag is set before writing, so a chest logged during its reveal is not logged again by
    // skip().
    ar_logged[static_cast<std::size_t>(n)] = true;
    const auto& defs = ar_def[static_cast<std::size_t>(n)];
    const auto& counts = ar_count[static_cast<std::size_t>(n)];
    const std::vector<engine::color> colors =
        util::instance ? util::instance->ar_gradeColor : util::defaultGradeColors();
    for (std::size_t j = 0; j < defs.size(); ++j) {
        // A grade outside the colours takes the nearest one: 0 uses the first, and 9 with 6
        // colours uses the sixth.
        const int grade = std::clamp(defs[j]->grade, 1, static_cast<int>(colors.size()));
        ui_log::write(defs[j]->labelWithGrade() + " x" + std::to_string(counts[j]),
                      colors[static_cast<std::size_t>(grade - 1)]);
    }
}

void pop_gacha::skip() {
    if (state == en_state::none) return;
    // An open chest is already logged, so logging starts after it. With 5 chests and number 2 on
    // screen, chests 3 and 4 are logged if it is open, otherwise 2, 3 and 4. The items were
    // granted at purchase, so only the log lines need catching up.
    const int from = state == en_state::open ? currentChestNum + 1 : currentChestNum;
    stopReveal();
    for (int n = from; n < static_cast<int>(ar_def.size()); ++n) logChest(n);
    close();
}

void pop_gacha::close() {
    stopReveal();
    if (engine::game_object* p = pop.get()) p->set_active(false);
    setState(en_state::none);
}

void pop_gacha::setState(en_state s) {
    state = s;
    if (engine::text_element* t = tx_hint.get())
        t->text = s == en_state::close  ? localStr::getStr("tapToOpen")
                  : s == en_state::open ? localStr::getStr("tapToContinue")
                                        : std::string{};
}

void pop_gacha::itemFxSetActive(bool bl) {
    for (const engine::object_ref& ef : ar_item_ef)
        if (engine::game_object* o = ef.get()) o->set_active(bl);
}

void pop_gacha::stopReveal() {
    if (aniRoutine_) {
        stop_routine(aniRoutine_);
        aniRoutine_ = 0;
    }
    for (const engine::ref<ui_item>& r : ar_ui_item) {
        ui_item* slot = r.get();
        if (!slot) continue;
        engine::game_object& o = slot->object();
        // The tweens go first, since one still running would overwrite the scale and alpha set
        // below. Slots end at full size and opaque, as if the reveal had finished.
        engine::tween::kill(o);
        o.local_scale = {1, 1, 1};
        groupOf(o).alpha = 1;
    }
}

} // namespace kolva
