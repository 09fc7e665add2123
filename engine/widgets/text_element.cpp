#include "engine/widgets/text_element.h"

namespace engine {

const class_desc& text_element::static_desc() {
    static const class_desc d = describe<text_element>("text_element")
                                    .base<component>()
                                    .field("text", &text_element::text)
                                    .field("font", &text_element::font)
                                    .field("line_spacing", &text_element::line_spacing)
                                    .field("rich_text", &text_element::rich_text)
                                    .done();
    return d;
}

} // namespace engine
