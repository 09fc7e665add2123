#pragma once
// A one-line text field: a tap focuses it, a tap elsewhere or Return ends editing. While focused, typed text
// (engine/input's text of the frame) is appended up to max_length code points, Backspace removes the last code
// point; control characters are dropped. The text shows in `text_view`; `placeholder` is shown while the text
// is empty. Ending the edit invokes `method` on the target with the text.
#include <string>

#include "engine/scene/component.h"
#include "engine/widgets/selectable.h"

namespace engine {

class text_element;

class text_input : public selectable {
    KOLVA_COMPONENT(text_input)

public:
    std::string text;
    int max_length = 0;          // code points; 0: no limit
    ref<text_element> text_view; // the element showing the text
    object_ref placeholder;      // shown while the text is empty
    object_ref target;           // as for buttons
    std::string target_path;
    std::string method; // called with the text when editing ends; empty: none

    bool is_focused() const { return focused_; }
    void focus();
    // Ends editing and notifies.
    void unfocus();
    // Replaces the text (cut to max_length) and refreshes the view.
    void set_text(std::string value);
    // What a frame typed: the text and whether Backspace went down (the focused field takes them).
    void apply_typing(std::string_view typed, int backspaces, bool submit);

    void on_click() override { focus(); }
    void on_start() override { refresh(); }
    void on_update() override;
    void on_disable() override;

private:
    void refresh();
    bool focused_ = false;
};

// The number of UTF-8 code points in the text.
std::size_t code_points(std::string_view utf8);

} // namespace engine
