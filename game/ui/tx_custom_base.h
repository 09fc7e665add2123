#pragma once
// A text bound to a named value of another component: a described field, a parameterless operation that
// returns a value, or a read-only property (bound_value.h). The value's text goes into the text as it is, or
// into {0} of the format. Translate tags in the format ("<translate=hp>") become the localised text of their
// code when the widget is created. A member that cannot be read leaves the text as it was, without a word.
//
// Content names the supplying component by the path of its object in the same template ("cp") and, when
// that object has several, by its class ("cpType"; empty takes its first component), and the member's kind by
// "memberType" ("type" names the component's own class there).
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/text/format.h"

namespace engine {
class text_element;
}

namespace kolva {

class tx_custom_base : public engine::component {
    KOLVA_COMPONENT(tx_custom_base)

public:
    enum class en_type : int { field = 0, method = 1, property = 2 };
    KOLVA_ENUM_NAMES(en_type, {"field", en_type::field}, {"method", en_type::method},
                     {"property", en_type::property})

    static constexpr int maxTranslateTags = 100; // tags replaced at most in one format

    engine::ref<engine::text_element> tx; // the widget's own text, found when created
    engine::ref<engine::component> cp;    // the component that supplies the value
    en_type type = en_type::field;        // what kind of member supplies it
    std::string targetName;               // the member's name
    std::string format;                   // composite format with one placeholder {0}, or empty
    std::string cpType;                   // class of cp on its object in content; empty: the first component

    // tx = the text on this object when not given; the translate tags of format replaced.
    void on_create() override;

    // Reads the value and rewrites the text; any failure leaves the text as it was.
    void check();

    // Each "<translate=code>" tag replaced, all copies of a tag at once, by the localised text of its code;
    // at most maxTranslateTags tags. A tag without its ">" stays as it is.
    static std::string translateTags(std::string format);

private:
    // The value, format and text of the last composition.
    std::optional<engine::format_arg> shown_;
    std::string shownFormat_;
    std::string shownText_;
};

} // namespace kolva
