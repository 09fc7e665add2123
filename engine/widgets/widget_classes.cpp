/*
 * Hands the class descriptor of each widget component to class_registry, so that templates can
 * refer to the component by name. selectable is registered in its own right as well as serving as
 * the base of other widgets. A new widget component needs its own line in this list, next to its
 * include, before templates can use it.
 */
#include "engine/widgets/widget_classes.h"

#include "engine/scene/describe.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/focus_ring.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_layout.h"
#include "engine/widgets/screen_canvas.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/text_element.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/toggle_group.h"

namespace engine {

void register_widget_classes() {
    class_registry::add(rect_layout::static_desc());
    class_registry::add(screen_canvas::static_desc());
    class_registry::add(image::static_desc());
    class_registry::add(canvas_group::static_desc());
    class_registry::add(text_element::static_desc());
    class_registry::add(selectable::static_desc());
    class_registry::add(button::static_desc());
    class_registry::add(toggle::static_desc());
    class_registry::add(toggle_group::static_desc());
    class_registry::add(scroll_view::static_desc());
    class_registry::add(text_input::static_desc());
    class_registry::add(focus_ring::static_desc());
}

} // namespace engine
