/*
 * Keeps one option dialog as static state: open() fills it and OnBtClick() reads it back when a
 * button is pressed. on_create() must have run first, since it sets the instance and gathers the
 * buttons and their texts into two lists that share their index with the options. A click passes
 * an operation name through ui_manager, either to the stored target or to a screen it opens.
 * close() only hides the dialog, so target and options stay until the next open() or until the
 * live instance goes.
 */
#include "game/ui/ui_dialog.h"

#include "game/flow/npc.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "engine/widgets/rect_layout.h"
#include "engine/widgets/text_element.h"
#include "game/local/localStr.h"
#include "game/ui/ui_manager.h"

namespace kolva {

engine::current<ui_dialog> ui_dialog::instance;
std::vector<engine::object_ref> ui_dialog::ar_bt;
std::vector<engine::ref<engine::text_element>> ui_dialog::ar_tx;
std::vector<dialogInfo> ui_dialog::ar_dialogInfo;
engine::object_ref ui_dialog::sendMsgTarget;

const engine::class_desc& ui_dialog::static_desc() {
    static const engine::class_desc d = engine::describe<ui_dialog>("ui_dialog")
                                            .base<engine::component>()
                                            .reference("pop", &ui_dialog::pop)
                                            .reference("box", &ui_dialog::box)
                                            .reference("box_bt", &ui_dialog::box_bt)
                                            .reference("tx_say", &ui_dialog::tx_say)
                                            .op("OnBtClick", &ui_dialog::OnBtClick)
                                            .done();
    return d;
}

namespace {
void forget() {
    // The lists are static and outlive the component, so without this they would keep references
    // to the buttons of a dialog that is gone.
    ui_dialog::ar_bt.clear();
    ui_dialog::ar_tx.clear();
    ui_dialog::ar_dialogInfo.clear();
    ui_dialog::sendMsgTarget.reset();
}
} // namespace

ui_dialog::~ui_dialog() {
    // Only the live instance clears the shared state: if a newer dialog has already run
    // on_create(), the lists hold its buttons. After on_destroy() this test fails and nothing is
    // done twice.
    if (instance == this) {
        instance = nullptr;
        forget();
    }
}

void ui_dialog::on_create() {
    instance = this;
    ar_bt.clear();
    ar_tx.clear();
    if (engine::game_object* parent = box_bt.get())
        for (engine::game_object* child : parent->children()) {
            // Both lists grow together, so index i means the same button in each; a child without
            // a text still adds an entry.
            ar_bt.emplace_back(child);
            ar_tx.emplace_back(child->get_component_in_children<engine::text_element>(true));
        }
}

void ui_dialog::on_destroy() {
    if (instance == this) {
        instance = nullptr;
        forget();
    }
}

void ui_dialog::open(engine::object_ref _sendMsgTarget, std::vector<dialogInfo> _ar_dialogInfo) {
    ui_dialog* self = instance;
    if (!self) return;
    if (engine::game_object* p = self->pop.get()) p->set_active(true);
    if (engine::game_object* b = self->box.get())
        if (b->get_component<engine::rect_layout>()) {
            b->get_component<engine::rect_layout>()->anchored_position = {box_startX, box_y};
            // A slide still running from an earlier open() is stopped first, or two tweens would
            // write the same x.
            engine::tween::kill(*b);
            engine::object_ref box_ref = b;
            // x runs from 100 to -288. The step goes through a reference and looks the layout up
            // each time, so it does nothing once the box can't be reached.
            engine::tween::value(
                self->world(), box_startX, box_endX, box_slideSeconds,
                [box_ref](float x) {
                    if (engine::game_object* o = box_ref.get())
                        if (auto* layout = o->get_component<engine::rect_layout>())
                            layout->anchored_position.x = x;
                },
                {.ease = engine::ease::out_cubic}, box_ref);
        }
    sendMsgTarget = _sendMsgTarget;
    if (engine::text_element* say = self->tx_say.get()) {
        const npc* who = _sendMsgTarget ? _sendMsgTarget->get_component<npc>() : nullptr;
        // A target without an npc, or with a name of another form, gives an empty code and so
        // clears the previous townsman's line.
        const std::string code = who ? sayCodeOf(who->name) : std::string();
        say->text = code.empty() ? std::string() : localStr::getStr(code);
        if (say->text == "#none") say->text.clear();
    }
    ar_dialogInfo = std::move(_ar_dialogInfo);
    // Goes over the buttons, not the options: with 4 buttons and 2 options, buttons 0 and 1 are
    // labelled and 2 and 3 hidden. Options past the last button get none.
    for (std::size_t i = 0; i < ar_bt.size(); ++i) {
        const bool shown = i < ar_dialogInfo.size();
        if (engine::game_object* bt = ar_bt[i].get()) bt->set_active(shown);
        if (engine::text_element* tx = ar_tx[i].get(); tx && shown)
            tx->text = localStr::getStr(ar_dialogInfo[i].btLabel);
    }
}

std::string ui_dialog::sayCodeOf(const std::string& npcCode) {
    constexpr std::string_view prefix = "npc_";
    // The size must exceed the prefix's 4 characters, so a bare "npc_" also gives an empty code.
    if (npcCode.size() <= prefix.size() || npcCode.compare(0, prefix.size(), prefix) != 0) return {};
    return "say_" + npcCode.substr(prefix.size());
}

void ui_dialog::close() {
    if (instance)
        if (engine::game_object* p = instance->pop.get()) p->set_active(false);
}

void ui_dialog::OnBtClick(int n) {
    if (n < 0 || n >= static_cast<int>(ar_dialogInfo.size())) return;
    // A copy, because the calls below may lead back to open(), which replaces the list.
    const dialogInfo info = ar_dialogInfo[static_cast<std::size_t>(n)];
    if (info.uiPath.empty()) {
        if (!info.sendMsg.empty())
            if (engine::game_object* target = sendMsgTarget.get()) ui_manager::invokeOn(*target, info.sendMsg);
        return;
    }
    // The screen is opened before it is looked up by the same path; if none is found, the
    // operation is dropped.
    ui_manager::control(info.uiPath, true);
    if (!info.sendMsg.empty())
        if (engine::game_object* screen = ui_manager::getGbj(info.uiPath))
            ui_manager::invokeOn(*screen, info.sendMsg);
}

} // namespace kolva
