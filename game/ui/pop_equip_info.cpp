/*
 * Shows one item record in a panel and carries out what its buttons ask. open() stores the record
 * and the view, check() turns them into texts, colours and shown groups, and on_update() repeats
 * check() while the panel is visible, so the button handlers change the records and never touch
 * the widgets themselves. Each paying handler tests its conditions first, remembers the counts,
 * changes balance and records inside one store transaction, and puts the remembered values back by
 * hand when the commit fails.
 */
#include "game/ui/pop_equip_info.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/log.h"
#include "engine/scene/describe_json.h"
#include "engine/text/format.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text_element.h"
#include "game/core/hero.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/equip.h"
#include "game/data/food.h"
#include "game/data/storage.h"
#include "game/local/localStr.h"
#include "game/ui/pop_message.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_log.h"

namespace kolva {

engine::current<pop_equip_info> pop_equip_info::instance;

namespace {

constexpr engine::color faded{1, 1, 1, 0.4f};
constexpr engine::color white{1, 1, 1, 1};
constexpr engine::color yellow{1, 1, 0, 1};

// A path field that fills element i of one of the pop-up's two-element lists.
engine::field_desc listField(const char* name, engine::object_ref (pop_equip_info::*list)[2], int i) {
    engine::field_desc f;
    f.name = name;
    f.type_name = "path of an object in this template";
    f.default_value = engine::json_default(nullptr);
    // This setter only checks the kind of value and stores nothing. The element itself is written
    // by set_reference below, which carries the member pointer and the index.
    f.set = [](void*, const engine::json& j) {
        if (!j.is_string() && !j.is_null())
            throw engine::value_error("expected a path of an object in this template");
    };
    f.set_reference = [list, i](void* self, engine::game_object* target) {
        (static_cast<pop_equip_info*>(self)->*list)[i] = target;
    };
    return f;
}

void setText(const engine::ref<engine::text_element>& t, const std::string& text) {
    // check() runs on every update while the panel is shown, so the text is assigned only when it
    // differs.
    if (engine::text_element* e = t.get(); e && e->text != text) e->text = text;
}
void setColor(const engine::ref<engine::text_element>& t, engine::color c) {
    if (engine::text_element* e = t.get()) e->color = c;
}
void showObject(const engine::object_ref& o, bool shown) {
    // Compares the object's own flag, not its visibility in the hierarchy: under a hidden parent
    // the wanted state is still set and holds once the parent is shown.
    if (engine::game_object* g = o.get(); g && g->active_self() != shown) g->set_active(shown);
}
void setSprite(const engine::ref<engine::image>& i, const std::string& sprite) {
    if (engine::image* e = i.get(); e && e->sprite != sprite) e->sprite = sprite;
}
// The localised text of code, or empty when the table has none.
std::string textOr(const std::string& code) {
    std::string s = localStr::getStr(code);
    return s == "#none" ? std::string() : s;
}
// The colour of copies owned against copies needed: faded without any, white below, yellow at or above.
engine::color countColor(int count, int need) { return count <= 0 ? faded : count < need ? white : yellow; }

// a + b for counts, held to the range of a count.
int addClamped(int a, std::int64_t b) {
    // The sum is made in 64 bits so it cannot overflow before it is clamped: 2147483640 + 10
    // becomes 2147483647 instead of wrapping to a negative count.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

engine::color gradeColor(int grade) {
    const util* u = util::instance;
    const std::vector<engine::color> colors = u ? u->ar_gradeColor : util::defaultGradeColors();
    // Grades count from 1 and the colours from 0, so grade 1 takes colors[0]. A grade of 0 or
    // less, or one past the list, gives white.
    return grade >= 1 && static_cast<std::size_t>(grade) <= colors.size() ? colors[grade - 1] : white;
}

} // namespace

const engine::class_desc& pop_equip_info::static_desc() {
    static const engine::class_desc d = engine::describe<pop_equip_info>("pop_equip_info")
                                            .base<engine::component>()
                                            .reference("pop", &pop_equip_info::pop)
                                            .reference("tx_name", &pop_equip_info::tx_name)
                                            .reference("tx_contents", &pop_equip_info::tx_contents)
                                            .reference("tx_compare", &pop_equip_info::tx_compare)
                                            .reference("tx_reinforce", &pop_equip_info::tx_reinforce)
                                            .reference("tx_buyGold", &pop_equip_info::tx_buyGold)
                                            .reference("tx_buyDia", &pop_equip_info::tx_buyDia)
                                            .reference("tx_equip", &pop_equip_info::tx_equip)
                                            .reference("tx_count", &pop_equip_info::tx_count)
                                            .reference("tx_combine", &pop_equip_info::tx_combine)
                                            .reference("tx_tip", &pop_equip_info::tx_tip)
                                            .reference("img_icon", &pop_equip_info::img_icon)
                                            .reference("img_gradeFrame", &pop_equip_info::img_gradeFrame)
                                            .reference("bt_equip", &pop_equip_info::bt_equip)
                                            .reference("bt_reinforce", &pop_equip_info::bt_reinforce)
                                            .reference("bt_combine", &pop_equip_info::bt_combine)
                                            .field(listField("box_inven", &pop_equip_info::ar_box_invenType, 0))
                                            .field(listField("box_shop", &pop_equip_info::ar_box_invenType, 1))
                                            .field(listField("box_gold", &pop_equip_info::ar_box_currencyType, 0))
                                            .field(listField("box_dia", &pop_equip_info::ar_box_currencyType, 1))
                                            .op("close", &pop_equip_info::close)
                                            .op("check", &pop_equip_info::check)
                                            .op("OnBtUpgrade", &pop_equip_info::OnBtUpgrade)
                                            .op("OnBtEquip", &pop_equip_info::OnBtEquip)
                                            .op("OnBtBuyGold", &pop_equip_info::OnBtBuyGold)
                                            .op("OnBtBuyDia", &pop_equip_info::OnBtBuyDia)
                                            .op("OnBtCombine", &pop_equip_info::OnBtCombine)
                                            .done();
    return d;
}

pop_equip_info::~pop_equip_info() {
    // Clears the slot only while it still points here, so an old pop-up that goes late does not
    // wipe out a newer one that has registered since.
    if (instance == this) instance = nullptr;
}

void pop_equip_info::on_create() {
    instance = this;
    close();
}

void pop_equip_info::on_destroy() {
    if (instance == this) instance = nullptr;
}

void pop_equip_info::on_update() {
    // Hidden, nothing of it is seen: open() fills it again before it shows.
    if (isOpen() && present()) check();
}

// item_type decides which pointer counts. open() sets only the pointer of the new kind and leaves
// the other, so after an equipment and then a food both are set and testing the pointers alone
// would not tell which is shown.
bool pop_equip_info::present() const {
    return (item_type == def::en_type::food && food) || (item_type == def::en_type::equip && equip);
}

// A null record or one of another kind returns before any member changes, so the panel keeps what
// it had. The typed pointer and item share ownership of the same record, which keeps it alive
// while it is shown here.
void pop_equip_info::open(std::shared_ptr<saveableDef> d, inven::en_type _inven_type) {
    if (!d) return;
    if (d->type() == def::en_type::food) {
        item_type = def::en_type::food;
        food = std::static_pointer_cast<kolva::food>(d);
    } else if (d->type() == def::en_type::equip) {
        item_type = def::en_type::equip;
        equip = std::static_pointer_cast<kolva::equip>(d);
    } else {
        return;
    }
    item = std::move(d);
    inven_type = _inven_type;
    // Filled before the panel is shown, so it does not appear with the previous item's texts.
    check();
    showObject(pop, true);
    // The index in the list is the numeric value of the view, so the order of box_inven and
    // box_shop in static_desc() has to match inven::en_type.
    for (int i = 0; i < 2; ++i) showObject(ar_box_invenType[i], i == static_cast<int>(inven_type));
}

void pop_equip_info::close() { showObject(pop, false); }

bool pop_equip_info::isOpen() const {
    const engine::game_object* p = pop.get();
    // A panel whose own flag is on but whose parent is hidden counts as closed, which also stops
    // the refresh in on_update().
    return p && p->active_in_hierarchy();
}

// Compares addresses, not contents: another record with equal values is not the one shown.
bool pop_equip_info::isShowing(const saveableDef& d) const { return isOpen() && present() && item.get() == &d; }

std::string pop_equip_info::compareText() const {
    if (item_type != def::en_type::equip || !equip || equip->isEquiped()) return {};
    const auto part = static_cast<std::size_t>(equip->part);
    // The part serves as an index into the worn list, so it is checked against the list's size
    // first. With nothing worn there, the comparison runs against default stats.
    const kolva::equip* worn = part < DataBase::ar_useEquip.size() ? DataBase::ar_useEquip[part].get() : nullptr;
    const std::string change = equip->finalStats().descChange(worn ? worn->finalStats() : kolva::stats{});
    if (change.empty()) return {};
    return textOr("compare_worn") + "\n" + change;
}

void pop_equip_info::check() {
    // Only the shop view of equipment writes a tip, so it is blanked up front; otherwise the tip
    // of an earlier item would stay on the paths that do not set it.
    setText(tx_tip, {});
    const bool shop = inven_type == inven::en_type::shop;
    if (item_type == def::en_type::food && food) {
        const kolva::food& f = *food;
        if (!shop) {
            showObject(bt_reinforce, false);
            setText(tx_equip, localStr::getStr(f.isEquiped() ? "unequip" : "equip"));
        } else {
            // A price of 0 or less means the item is not sold for that currency here: its group is
            // hidden and the text left alone, and buy() refuses such a price as well.
            showObject(ar_box_currencyType[0], f.priceGold > 0);
            if (f.priceGold > 0) setText(tx_buyGold, engine::compose("<sprite name=gold> {0}", {f.priceGold}));
            showObject(ar_box_currencyType[1], f.priceDia > 0);
            if (f.priceDia > 0) setText(tx_buyDia, engine::compose("<sprite name=dia> {0}", {f.priceDia}));
        }
        setText(tx_name, f.labelColorWithGrade());
        setText(tx_contents, f.desc());
        setText(tx_compare, {});
        setSprite(img_gradeFrame, ui_item::gradeFrame(f.grade));
        setText(tx_count, std::to_string(f.count));
        setColor(tx_count, f.count > 0 ? white : faded);
        setSprite(img_icon, f.icon());
        // The same widgets serve both kinds of item, so a food has to undo what an equipment may
        // have left: the combine group is hidden, and the equip button, which canEquip() may have
        // hidden, is shown again.
        showObject(bt_combine, false);
        showObject(bt_equip, true);
        return;
    }
    if (item_type != def::en_type::equip || !equip) return;
    const kolva::equip& e = *equip;
    if (!shop) {
        const int price = e.reinforcePriceGold();
        // A price of 0 or less leaves out the gold icon and number, so only the word remains:
        // "craft" at level 0, "reinforce" from level 1 on.
        const std::string pricePart =
            price > 0 ? engine::compose("<sprite name=gold>{0}", {price}) : std::string();
        setText(tx_reinforce, pricePart + " " + localStr::getStr(e.reinforceLv != 0 ? "reinforce" : "craft"));
        showObject(bt_reinforce, e.reinforceLv < DataBase::maxReinforce);
        showObject(bt_combine, false);
        setText(tx_equip, localStr::getStr(e.isEquiped() ? "unequip" : "equip"));
        const int need = e.needCount();
        // With need = 5, a count of 0 reads "0 / 5" faded, 3 reads "3 / 5" white and 5 reads "5 /
        // 5" yellow.
        setText(tx_count, engine::compose("{0} / {1}", {e.count, need}));
        // At the top level there is nothing more to collect for.
        setColor(tx_count, e.reinforceLv >= DataBase::maxReinforce ? white : countColor(e.count, need));
    } else {
        // The highest grade has nothing to combine into, so both the buttons and the tip go away
        // there.
        const bool below = e.grade < DataBase::gradeCount;
        setText(tx_combine, textOr("combine"));
        showObject(bt_combine, below);
        setText(tx_tip, below ? engine::compose(localStr::getStr("tip_combine"),
                                                {DataBase::combineNeedCount, DataBase::combineOutputCount})
                              : std::string());
        setText(tx_count, engine::compose("{0} / {1}", {e.count, DataBase::combineNeedCount}));
        setColor(tx_count, countColor(e.count, DataBase::combineNeedCount));
        // Each button in the group unlocks at the copies for a single combine, whatever number it
        // passes on; OnBtCombine() stops by itself when the copies run out.
        if (engine::game_object* group = bt_combine.get())
            for (engine::button* b : group->get_components_in_children<engine::button>(true))
                b->interactable = e.count >= DataBase::combineNeedCount;
        showObject(ar_box_currencyType[0], e.priceGold > 0);
        if (e.priceGold > 0) setText(tx_buyGold, engine::compose("<sprite name=gold> {0}", {e.priceGold}));
        showObject(ar_box_currencyType[1], e.priceDia > 0);
        if (e.priceDia > 0) setText(tx_buyDia, engine::compose("<sprite name=dia> {0}", {e.priceDia}));
    }
    setText(tx_name, e.labelColorWithGradeLV());
    setText(tx_contents, e.desc());
    setText(tx_compare, compareText());
    setSprite(img_gradeFrame, ui_item::gradeFrame(e.grade));
    setSprite(img_icon, e.icon());
    showObject(bt_equip, e.canEquip());
}

// Without a message pop-up the text goes to the log, so a refusal still leaves a trace.
void pop_equip_info::say(const std::string& code) {
    const std::string text = localStr::getStr(code);
    if (pop_message::instance)
        pop_message::instance->open(text);
    else
        engine::log_warning("no message pop-up to say: " + text);
}

void pop_equip_info::OnBtUpgrade() {
    if (!equip) return;
    kolva::equip& e = *equip;
    if (e.reinforceLv >= DataBase::maxReinforce) return;
    // Copies are tested before gold, so a player short of both is told about the copies only.
    if (e.count < e.needCount()) return say("msg_noEquipXp");
    const int price = e.reinforcePriceGold();
    const int gold = DataBase::gold();
    if (gold < price) return say("msg_noGold");

    // The commit covers the store, not the fields of the record in memory, so the old count and
    // level are kept for the failure path. They must be read before lvUp() changes them.
    const int countBefore = e.count, lvBefore = e.reinforceLv;
    engine::kv_store::transaction paid(storage::data());
    DataBase::gold(gold - price);
    e.lvUp();
    if (paid.commit()) return;
    // Nothing was saved: the record and the hero go back to what the save file still says.
    e.count = countBefore;
    e.reinforceLv = lvBefore;
    e.check();
    hero::checkPlayerStats();
    say("msg_saveFail");
}

void pop_equip_info::OnBtEquip() {
    // Goes by item_type because the pointer of the kind shown earlier may still be set.
    if (item_type == def::en_type::food && food)
        inven::useEquip(*food);
    else if (item_type == def::en_type::equip && equip)
        inven::useEquip(*equip);
}

void pop_equip_info::OnBtBuyGold(int n) { buy(n, true); }
void pop_equip_info::OnBtBuyDia(int n) { buy(n, false); }

void pop_equip_info::buy(int n, bool withGold) {
    if (!present() || !item) return;
    saveableDef& d = *item;
    const int unit = withGold ? d.priceGold : d.priceDia;
    if (n <= 0 || unit <= 0) return;
    // The quiet refusals come first, then the gate of the record itself, and the balance last, so
    // no message about money appears for a purchase that was not possible anyway.
    if (!d.checkForBuy()) return;
    // Multiplied in 64 bits: 100000 copies at 50000 would be 5000000000, which does not fit an
    // int. The whole total is compared, so with 1000 gold, 3 copies at 400 are refused rather than
    // cut down to 2.
    const std::int64_t total = static_cast<std::int64_t>(n) * unit;
    const int balance = withGold ? DataBase::gold() : DataBase::dia();
    if (balance < total) return say(withGold ? "msg_noGold" : "msg_noDia");

    const int countBefore = d.count;
    engine::kv_store::transaction paid(storage::data());
    const int left = static_cast<int>(balance - total); // total ≤ balance, so it fits
    if (withGold)
        DataBase::gold(left);
    else
        DataBase::dia(left);
    d.count = addClamped(d.count, n);
    d.save();
    if (!paid.commit()) {
        // Only the count in memory is put back here; the balance was written through the open
        // transaction.
        d.count = countBefore;
        return say("msg_saveFail");
    }
    ui_log::write(engine::compose("{0} x{1}", {d.labelWithGrade(), n}), gradeColor(d.grade));
}

void pop_equip_info::OnBtCombine(int n) {
    if (n <= 0 || item_type != def::en_type::equip || !equip) return;
    kolva::equip& e = *equip;
    // Each pass is a transaction of its own, so passes already saved stay when a later one fails.
    // With 45 copies, 20 needed and n = 10, two passes run, 5 copies are left and the third pass
    // returns without a message.
    for (int pass = 0; pass < n; ++pass) {
        if (e.count < DataBase::combineNeedCount) return;
        // Looked up before anything is taken: without an item of the next grade the copies stay.
        std::shared_ptr<kolva::equip> result = DataBase::findEquip(e.grade + 1, e.part);
        if (!result) {
            engine::log_warning("combine: no grade " + std::to_string(e.grade + 1) + " equipment for part " +
                                engine::enum_name(e.part) + "; " + e.defName + " keeps its copies");
            return;
        }
        // Two records change in one pass, so both counts are remembered and both are restored if
        // the commit fails.
        const int countBefore = e.count, resultBefore = result->count;
        engine::kv_store::transaction made(storage::data());
        e.count -= DataBase::combineNeedCount;
        e.save();
        result->count = addClamped(result->count, DataBase::combineOutputCount);
        result->save();
        if (!made.commit()) {
            e.count = countBefore;
            result->count = resultBefore;
            return say("msg_saveFail");
        }
        // Written per pass and after its commit, so the log shows only gains that were saved.
        ui_log::write(engine::compose("{0} x{1}", {result->labelWithGrade(), DataBase::combineOutputCount}),
                      gradeColor(result->grade));
    }
}

} // namespace kolva
