#pragma once
// The message pop-up every part of the game reports refusals and asks its yes/no questions through. There is
// one pop-up and no queue: a new message replaces the one on screen, and the reply goes to the target of the
// latest form that set one. A button press closes the pop-up and, at the end of that frame, invokes
// returnMethodName(n) on the target with the button's number, so the reply may open a new message.
//
// The component must sit on an object that stays shown (not on `pop` itself): hiding `pop` would otherwise
// stop the reply routine.
#include <array>
#include <string>

#include "engine/core/current.h"
#include "engine/scene/component.h"

namespace engine {
class rect_layout;
class text_element;
} // namespace engine

namespace kolva {

class pop_message : public engine::component {
    KOLVA_COMPONENT(pop_message)

public:
    static engine::current<pop_message> instance; // the live pop-up, cleared when it goes

    engine::object_ref pop;                                    // the pop-up
    engine::ref<engine::text_element> tx;                      // the message
    std::array<engine::object_ref, 2> ar_bt;                   // button 0 and button 1
    std::array<engine::ref<engine::text_element>, 2> ar_tx_bt; // their labels
    engine::ref<engine::rect_layout> tr_box;                   // the box sized to the message
    float autoResizeMargin = 80;                               // extra height around the text, layout units
    engine::object_ref sendMsgTarget;                          // who receives the reply; may be empty
    std::string returnMethodName;                              // name of the reply operation

    std::string message; // the text shown, or last shown
    bool isOpen = false; // whether the pop-up is shown

    ~pop_message() override;
    // instance = this; closed.
    void on_create() override;
    void on_destroy() override;
    // tr_box keeps its width and takes the height max(margin, text height + margin).
    void on_update() override;

    // One-button message: an "ok" button that only closes the pop-up (no reply target).
    void open(std::string text);
    // One button labelled str0, replying to the target.
    void open(std::string text, std::string str0, engine::object_ref _sendMsgTarget,
              std::string _returnMethodName);
    // Two buttons labelled str0 (button 0) and str1 (button 1), replying to the target.
    void open(std::string text, std::string str0, std::string str1, engine::object_ref _sendMsgTarget,
              std::string _returnMethodName);
    void close();
    // Button n (0 or 1): closes the pop-up, then replies at the end of the frame.
    void OnClick(int n);

private:
    float bt0X_ = 0; // where button 0 stands beside button 1; alone it is centred
    void show(std::string text, int buttons, const std::string& str0, const std::string& str1);
    engine::routine co_click(int n, engine::object_ref target, std::string method);
};

} // namespace kolva
