/*
 * Shows a product's name and price and sends a yes or no to the purchase manager. Both buttons go
 * through one private method, which hides the box before it passes the answer on. No separate flag
 * is kept: whether the box is open is read from the active state of the pop object, and that state
 * also decides whether a press counts.
 */
#include "game/ui/pop_storeConfirm.h"

#include "engine/widgets/text_element.h"
#include "game/local/localStr.h"
#include "game/services/purchase_manager.h"

namespace kolva {

engine::current<pop_storeConfirm> pop_storeConfirm::instance;

const engine::class_desc& pop_storeConfirm::static_desc() {
    static const auto d = engine::describe<pop_storeConfirm>("pop_storeConfirm")
                              .base<engine::component>()
                              .reference("pop", &pop_storeConfirm::pop)
                              .reference("tx_name", &pop_storeConfirm::tx_name)
                              .reference("tx_price", &pop_storeConfirm::tx_price)
                              .op("OnBuy", &pop_storeConfirm::OnBuy)
                              .op("OnCancel", &pop_storeConfirm::OnCancel)
                              .done();
    return d;
}

// Another box may have taken over instance since, so it is cleared only if it still names this
// one.
pop_storeConfirm::~pop_storeConfirm() {
    if (instance == this) instance = nullptr;
}

void pop_storeConfirm::on_create() {
    instance = this;
    if (engine::game_object* p = pop.get()) p->set_active(false);
}

void pop_storeConfirm::on_destroy() {
    if (instance == this) instance = nullptr;
}

// The title is a code to be localised, while the price is shown exactly as passed. Both are set
// before the box is activated, so it does not appear with the previous product.
void pop_storeConfirm::open(const std::string& titleCode, const std::string& price) {
    if (engine::text_element* t = tx_name.get()) t->text = localStr::getStr(titleCode);
    if (engine::text_element* t = tx_price.get()) t->text = price;
    if (engine::game_object* p = pop.get()) p->set_active(true);
}

bool pop_storeConfirm::isOpen() const {
    const engine::game_object* p = pop.get();
    return p && p->active_self();
}

void pop_storeConfirm::OnBuy() { answer(true); }
void pop_storeConfirm::OnCancel() { answer(false); }

// The first press wins: it hides the box, so a second one finds it closed and returns. Hiding
// comes before the call so that a box opened in response to the answer is not hidden again.
void pop_storeConfirm::answer(bool buy) {
    if (!isOpen()) return;
    if (engine::game_object* p = pop.get()) p->set_active(false);
    if (purchase_manager::instance) purchase_manager::instance->answerConfirm(buy);
}

} // namespace kolva
