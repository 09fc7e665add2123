#pragma once
// Draws the heroes of the character choice as the field draws them: each shown ui_charPreview element gets
// its unit template's looks (only the looks, in a scene of their own, the chosen body shown and the other
// bodies hidden) painted by the field's look painter into the element's rect, over the screens (not while
// the message pop-up, which stands over every screen, is open).
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/view/look_painter.h"

namespace kolva {

class char_preview {
public:
    explicit char_preview(engine::renderer& r) : r_(r), painter_(r) {}

    // Paints every shown preview of the scene's screens; nothing when none is shown.
    void draw(engine::scene& s);
    // Previews painted by the last draw.
    int drawn() const { return drawn_; }

    // The looks of a template with body `skin` shown, as a scene of look objects (built once per pair);
    // nullptr when the template cannot be read (logged once).
    engine::scene* figure(const engine::content_library& content, const std::string& path, int skin);

private:
    engine::renderer& r_;
    engine::look_painter painter_;
    std::map<std::pair<std::string, int>, std::unique_ptr<engine::scene>> figures_;
    int drawn_ = 0;
};

} // namespace kolva
