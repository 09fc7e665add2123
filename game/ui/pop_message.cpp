/*
 * Shows a message with one or two buttons and passes the pressed button's number on to an object
 * by operation name. The three open forms first settle who gets the reply, then share one routine
 * that fills in the text and labels, places the buttons and sizes the box. A press hides the
 * pop-up at once, while the reply waits in a routine that carries its own copy of target and name.
 * The open flag and the pop object's active state change together, and the per-frame sizing
 * depends on the flag.
 */
#include "game/ui/pop_message.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/describe_json.h"
#include "engine/scene/game_object.h"
#include "engine/time/routine.h"
#include "engine/widgets/rect_layout.h"
#include "engine/widgets/text_element.h"
#include "game/local/localStr.h"
#include "game/ui/ui_manager.h"

namespace kolva {

engine::current<pop_message> pop_message::instance;

namespace {
// Describes a reference to one element of an array member. The setter only checks the content's
// type, so a number throws while a string or null passes; the object itself arrives through
// set_reference, which each caller adds.
engine::field_desc bt_field(const char* name) {
    engine::field_desc f;
    f.name = name;
    f.type_name = "path of an object in this template";
    f.default_value = engine::json_default(nullptr);
    f.set = [](void*, const engine::json& j) {
        if (!j.is_string() && !j.is_null())
            throw engine::value_error("expected a path of an object in this template");
    };
    return f;
}
} // namespace

const engine::class_desc& pop_message::static_desc() {
    static const engine::class_desc d = [] {
        auto desc = engine::describe<pop_message>("pop_message")
                        .base<engine::component>()
                        .reference("pop", &pop_message::pop)
                        .reference("tx", &pop_message::tx);
        // The buttons and their labels are two paths each: "bt0"/"bt1", "tx_bt0"/"tx_bt1".
        auto bt0 = bt_field("bt0");
        // C++ has no member pointer to a single array element, so each of the four slots gets its
        // own lambda with a fixed index instead of the plain reference call used for pop and tx.
        bt0.set_reference = [](void* self, engine::game_object* t) {
            static_cast<pop_message*>(self)->ar_bt[0] = t;
        };
        auto bt1 = bt_field("bt1");
        bt1.set_reference = [](void* self, engine::game_object* t) {
            static_cast<pop_message*>(self)->ar_bt[1] = t;
        };
        auto tx0 = bt_field("tx_bt0");
        tx0.set_reference = [](void* self, engine::game_object* t) {
            engine::assign_reference(static_cast<pop_message*>(self)->ar_tx_bt[0], t);
        };
        auto tx1 = bt_field("tx_bt1");
        tx1.set_reference = [](void* self, engine::game_object* t) {
            engine::assign_reference(static_cast<pop_message*>(self)->ar_tx_bt[1], t);
        };
        // The cast picks one of the three overloads, so "open" as an operation is the one-string
        // form, which sends no reply.
        return desc.field(std::move(bt0))
            .field(std::move(bt1))
            .field(std::move(tx0))
            .field(std::move(tx1))
            .reference("tr_box", &pop_message::tr_box)
            .field("autoResizeMargin", &pop_message::autoResizeMargin)
            .op("open", static_cast<void (pop_message::*)(std::string)>(&pop_message::open))
            .op("close", &pop_message::close)
            .op("OnClick", &pop_message::OnClick)
            .done();
    }();
    return d;
}

// Cleared only while it still points here; a later pop-up may already have put itself in instance
// and must stay there.
pop_message::~pop_message() {
    if (instance == this) instance = nullptr;
}

void pop_message::on_create() {
    instance = this;
    // The layout position has to be read before the first message, because a one-button message
    // overwrites it with 0.
    if (engine::game_object* bt = ar_bt[0].get())
        if (auto* layout = bt->get_component<engine::rect_layout>()) bt0X_ = layout->anchored_position.x;
    close();
}

void pop_message::on_destroy() {
    if (instance == this) instance = nullptr;
}

void pop_message::on_update() {
    engine::rect_layout* box = tr_box.get();
    engine::text_element* text = tx.get();
    if (!box || !text || !isOpen) return;
    // With the margin at 80, a text 120 high gives a box of 200, and an empty text of height 0
    // gives 80. The maximum keeps the box from going below the margin.
    box->set_height(std::max(autoResizeMargin, text->preferred_height() + autoResizeMargin));
}

// The common end of the open forms, which must have set the reply target and method before
// calling. isOpen has to be true and the text in place before the sizing at the end, which
// otherwise returns early or measures the previous message.
void pop_message::show(std::string text, int buttons, const std::string& str0, const std::string& str1) {
    message = std::move(text);
    isOpen = true;
    if (engine::text_element* t = tx.get()) t->text = message;
    if (engine::game_object* p = pop.get()) p->set_active(true);
    const std::string* labels[] = {&str0, &str1};
    // Set on both paths, since the last message may have had the other number of buttons: if the
    // layout stood at -150, one button moves it to 0 and the next question puts it back at -150.
    if (engine::game_object* bt = ar_bt[0].get())
        if (auto* layout = bt->get_component<engine::rect_layout>())
            layout->anchored_position.x = buttons == 1 ? 0 : bt0X_;
    // For one button, i = 1 fails the test, so button 1 is hidden and its old label is left alone.
    for (int i = 0; i < 2; ++i) {
        if (engine::game_object* bt = ar_bt[i].get()) bt->set_active(i < buttons);
        if (engine::text_element* label = ar_tx_bt[i].get(); label && i < buttons) label->text = *labels[i];
    }
    engine::log_debug("message: " + message);
    on_update(); // sized before it is first drawn
}

void pop_message::open(std::string text) {
    // Only closes: a target left by an earlier question must not receive this one's button.
    sendMsgTarget.reset();
    returnMethodName.clear();
    show(std::move(text), 1, localStr::getStr("ok"), {});
}

void pop_message::open(std::string text, std::string str0, engine::object_ref _sendMsgTarget,
                       std::string _returnMethodName) {
    sendMsgTarget = _sendMsgTarget;
    returnMethodName = std::move(_returnMethodName);
    show(std::move(text), 1, str0, {});
}

void pop_message::open(std::string text, std::string str0, std::string str1, engine::object_ref _sendMsgTarget,
                       std::string _returnMethodName) {
    sendMsgTarget = _sendMsgTarget;
    returnMethodName = std::move(_returnMethodName);
    show(std::move(text), 2, str0, str1);
}

// The reply target and method are kept but not invoked, so closing without a press sends no
// answer.
void pop_message::close() {
    isOpen = false;
    if (engine::game_object* p = pop.get()) p->set_active(false);
}

void pop_message::OnClick(int n) {
    close();
    // The question answered is the one on screen now, whatever is asked before the reply goes.
    start_routine(co_click(n, sendMsgTarget, returnMethodName));
}

// The parameters are taken by value because the routine outlives the call that starts it;
// references could dangle or show a newer question's target after the wait.
engine::routine pop_message::co_click(int n, engine::object_ref target, std::string method) {
    co_await engine::end_of_frame{};
    // Looked up after the wait, not before it, so the pointer is current when used. A null target
    // or an empty method name ends here without a reply.
    engine::game_object* o = target.get();
    if (o && !method.empty()) ui_manager::invokeOn(*o, method, n);
}

} // namespace kolva
