/*
 * Switches the object it sits on, with its children, between their own colours and high-contrast
 * ones. refresh() compares the saved option with applied_ and acts only on a change. apply() has
 * collect() record the texts and plates first, then overwrites them; restore() writes the records
 * back and drops them.
 */
#include "game/ui/ui_hudContrast.h"

#include <algorithm>

#include "game/data/accessibility.h"

namespace kolva {

engine::current<ui_hudContrast> ui_hudContrast::instance;

const engine::class_desc& ui_hudContrast::static_desc() {
    static const engine::class_desc d = engine::describe<ui_hudContrast>("ui_hudContrast")
                                            .base<engine::component>()
                                            .field("plate", &ui_hudContrast::plate)
                                            .field("outlineWidth", &ui_hudContrast::outlineWidth)
                                            .field("skip", &ui_hudContrast::skip)
                                            .done();
    return d;
}

ui_hudContrast::~ui_hudContrast() {
    if (instance == this) instance = nullptr;
}

void ui_hudContrast::on_create() { instance = this; }

void ui_hudContrast::on_destroy() {
    // A newer instance may have taken the place already, and must keep it.
    if (instance == this) instance = nullptr;
}

void ui_hudContrast::on_start() { refresh(); }

void ui_hudContrast::refreshAll() {
    if (instance) instance->refresh();
}

void ui_hudContrast::refresh() {
    const bool want = accessibility::highContrast();
    // Without this, a second apply() would record the contrast colours as the originals and
    // restore() could not bring the real ones back.
    if (want == applied_) return;
    if (want)
        apply();
    else
        restore();
}

namespace {
// Relative luminance, near enough to tell a light text from a dark one.
float luminance(engine::color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
} // namespace

void ui_hudContrast::collect(engine::game_object& o) {
    if (auto* t = o.get_component<engine::text_element>())
        texts_.push_back({engine::ref<engine::text_element>(t), t->color, t->outline_color, t->outline_width});
    if (auto* img = o.get_component<engine::image>();
        img && img->color.a < 1 && img->fill != engine::fill_method::radial)
        images_.push_back({engine::ref<engine::image>(img), img->color});
    for (engine::game_object* c : o.children()) {
        // A skipped child takes its whole subtree with it.
        if (std::find(skip.begin(), skip.end(), c->name()) != skip.end()) continue;
        collect(*c);
    }
}

void ui_hudContrast::apply() {
    texts_.clear();
    images_.clear();
    collect(object());
    for (const keptText& k : texts_) {
        engine::text_element* t = k.text.get();
        if (!t) continue;
        // The recorded colour decides: yellow {1, 1, 0} has 0.2126 + 0.7152 = 0.9278 and turns
        // white, while pure blue has 0.0722 and turns black, keeping its outline.
        if (luminance(k.color) >= 0.5f) {
            t->color = {1, 1, 1, 1};
            t->outline_color = {0, 0, 0, 1};
            // A wider outline is kept: with the default of 3, a width of 5 stays and 1 becomes 3.
            t->outline_width = std::max(k.width, outlineWidth);
        } else {
            t->color = {0, 0, 0, 1};
        }
    }
    for (const keptImage& k : images_)
        if (engine::image* img = k.img.get()) img->color = plate;
    applied_ = true;
}

void ui_hudContrast::restore() {
    for (const keptText& k : texts_) {
        // Elements that can't be reached any more are passed over.
        if (engine::text_element* t = k.text.get()) {
            t->color = k.color;
            t->outline_color = k.outline;
            t->outline_width = k.width;
        }
    }
    for (const keptImage& k : images_)
        if (engine::image* img = k.img.get()) img->color = k.color;
    texts_.clear();
    images_.clear();
    applied_ = false;
}

} // namespace kolva
