/*
 * Paints unit figures into the rects of the shown ui_charPreview elements. draw walks the scene's
 * components, gets a small scene of looks for each preview from figure, and gives it to the look
 * painter with a view that puts the figure in the middle of the rect. figure builds such a scene
 * from the template's JSON once per path and body number and keeps it, so later frames only turn
 * and paint it.
 */
#include "game/ui/char_preview.h"

#include <string_view>

#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/input/reference_frame.h"
#include "engine/scene/content.h"
#include "engine/scene/game_object.h"
#include "engine/scene/look.h"
#include "engine/widgets/rect_layout.h"
#include "game/ui/pop_message.h"
#include "game/ui/ui_charPreview.h"

namespace kolva {

namespace {

// A single number fills all three axes: 2 reads as (2, 2, 2). Elements absent from an array stay
// 0, so [2, 3] reads as (2, 3, 0).
engine::vec3 read_vec3(const engine::json& j) {
    if (j.is_number()) {
        const float s = j.get<float>();
        return {s, s, s};
    }
    engine::vec3 v{};
    if (j.is_array()) {
        if (j.size() > 0) v.x = j[0].get<float>();
        if (j.size() > 1) v.y = j[1].get<float>();
        if (j.size() > 2) v.z = j[2].get<float>();
    }
    return v;
}

// One node of the template with its looks, and its children; bodies other than the chosen one are hidden.
void build(engine::scene& s, const engine::json& node, engine::game_object* parent, int skin) {
    if (!node.is_object()) return;
    const std::string name = node.value("name", "");
    engine::game_object& o = s.create(name, parent);
    if (node.contains("position")) o.local_position = read_vec3(node["position"]);
    if (node.contains("rotation")) o.local_euler = read_vec3(node["rotation"]);
    if (node.contains("scale")) o.local_scale = read_vec3(node["scale"]);
    bool active = node.value("active", true);
    // For a name made of "body" and digits the number alone decides, over the node's own "active":
    // with skin 2, "body2" is shown and "body1" hidden. "body" and "bodyguard" keep their own
    // flag.
    if (name.rfind("body", 0) == 0 && name.size() > 4 &&
        name.find_first_not_of("0123456789", 4) == std::string::npos)
        active = std::stoi(name.substr(4)) == skin;
    o.set_active(active);
    if (const auto comps = node.find("components"); comps != node.end() && comps->is_array())
        for (const engine::json& c : *comps) {
            if (!c.is_object() || c.value("type", "") != "look") continue;
            auto& l = o.add_component<engine::look>();
            if (const auto sh = c.find("shapes"); sh != c.end() && sh->is_array())
                for (const engine::json& j : *sh) {
                    engine::look_shape shape;
                    engine::json_read(j, shape);
                    l.shapes.push_back(std::move(shape));
                }
            if (c.contains("order")) l.order = c["order"].get<int>();
            if (c.contains("shadow")) l.shadow = c["shadow"].get<bool>();
            if (c.contains("upright")) l.upright = c["upright"].get<bool>();
            if (c.contains("tint")) engine::json_read(c["tint"], l.tint);
        }
    if (const auto children = node.find("children"); children != node.end() && children->is_array())
        for (const engine::json& ch : *children) build(s, ch, &o, skin);
}

} // namespace

engine::scene* char_preview::figure(const engine::content_library& content, const std::string& path, int skin) {
    const auto key = std::make_pair(path, skin);
    if (auto it = figures_.find(key); it != figures_.end()) return it->second.get();
    std::unique_ptr<engine::scene> s;
    try {
        const engine::json_doc& doc = content.json(path);
        s = std::make_unique<engine::scene>(&content);
        build(*s, doc.root, nullptr, skin);
    } catch (const std::exception& e) {
        engine::log_warning(std::string("character preview of ") + path + ": " + e.what());
        s.reset();
    }
    engine::scene* out = s.get();
    // A failed build is stored too, as an empty pointer, so the template is not read again and the
    // warning is not repeated in later frames. The map owns the scenes; callers must not delete
    // them.
    figures_.emplace(key, std::move(s));
    return out;
}

void char_preview::draw(engine::scene& s) {
    // Reset before the early returns, so drawn() gives 0 for a frame that paints nothing.
    drawn_ = 0;
    const engine::content_library* content = s.content();
    if (!content) return;
    // The message pop-up stands over every screen, so the previews it covers are not painted over it.
    if (pop_message::instance && pop_message::instance->isOpen) return;
    const engine::reference_frame frame(r_.size());
    const engine::vec2 window{static_cast<float>(r_.size().x), static_cast<float>(r_.size().y)};
    for (engine::component* c : s.all_components()) {
        // Compares the exact class description, which is what makes the static_cast below valid.
        if (&c->desc() != &kolva::ui_charPreview::static_desc() || !c->is_active_and_enabled()) continue;
        const auto& p = static_cast<const kolva::ui_charPreview&>(*c);
        engine::scene* fig = figure(*content, p.templatePath, p.skinNum);
        // Written as a negated comparison so that a NaN height is refused along with zero and
        // negative ones; the height is a divisor below.
        if (!fig || fig->roots().empty() || !(p.fieldHeight > 0)) continue;
        const engine::rect ref = engine::layout_frame_of(p.object()).screen();
        const engine::vec2 at = frame.to_window({ref.x + ref.w * 0.5f, ref.y + ref.h * 0.5f});
        // Window pixels per field unit. A rect 200 pixels high in the window with a fieldHeight of
        // 4 gives 50; if its centre is at x 960 in a window 1280 wide, the view's x is (640 - 960)
        // / 50 = -6.4, which puts the figure's origin 320 pixels right of the middle.
        const float ppu = ref.h * frame.scale() / p.fieldHeight;
        // Previews with the same template and body share one figure, so the angle is set again
        // before each painting.
        fig->roots().front()->local_euler = {0, 0, p.angle};
        // The field point at the window's middle such that the figure's origin lands on the rect's centre.
        const engine::field_projection view{
            {(window.x * 0.5f - at.x) / ppu, (at.y - window.y * 0.5f) / ppu}, ppu, window};
        painter_.draw(*fig, view);
        ++drawn_;
    }
}

} // namespace kolva
