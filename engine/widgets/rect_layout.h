#pragma once
// Where a screen element lies inside its parent's rect: anchors, pivot, size delta and anchored position, the
// classic rect transform.
//
// Layout numbers read with y pointing up, as screen layouts are usually written: anchor (0, 0) is the
// parent's bottom-left corner and (1, 1) its top-right one, and a positive anchored y moves an element up. The
// rects this class hands out are in reference units with y pointing down (origin at the top-left corner of the
// 720 x 1280 reference box), ready to draw.
//
// The element's rect: its anchors span the box from lerp(parent, anchor_min) to lerp(parent, anchor_max); its
// size is that span plus size_delta; its pivot lies at the anchors' point lerp(anchor_min, anchor_max, pivot)
// moved by anchored_position. An object's local_scale (x, y) scales the element and everything under it about
// its pivot (pop-ups swell that way). An object without a rect_layout takes its parent's rect.
#include <cstdint>
#include <utility>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h" // ref<widget> fields resolve through it

namespace engine {

// A rect in reference units plus the scaling its ancestors apply to it.
struct layout_frame {
    rect local;          // unscaled, as laid out inside the parent's unscaled rect (y down)
    vec2 scale{1, 1};    // accumulated scale of the element and its ancestors
    vec2 offset{0, 0};   // screen = local * scale + offset
    rect screen() const; // the rect as drawn
    vec2 to_screen(vec2 local_point) const {
        return {local_point.x * scale.x + offset.x, local_point.y * scale.y + offset.y};
    }
};

class screen_canvas;

class rect_layout : public component {
    KOLVA_COMPONENT(rect_layout)

public:
    rect_layout();
    ~rect_layout() override;
    vec2 anchor_min{0.5f, 0.5f}; // parent-relative, 0..1, y up
    vec2 anchor_max{0.5f, 0.5f};
    vec2 pivot{0.5f, 0.5f};    // element-relative, 0..1, y up
    vec2 size_delta{100, 100}; // size beyond the anchors' span, reference units
    vec2 anchored_position{};  // the pivot's offset from the anchors' point, y up

    // The rect inside a parent rect (both y down, reference units), without any scale.
    static rect place(rect parent, vec2 anchor_min, vec2 anchor_max, vec2 pivot, vec2 size_delta,
                      vec2 anchored_position);
    rect place_in(rect parent) const {
        return place(parent, anchor_min, anchor_max, pivot, size_delta, anchored_position);
    }

    // The element's rect as drawn, in reference units (through every parent up to its canvas).
    rect screen_rect() const;
    // The parent's unscaled rect (the reference box under a canvas or at the top).
    rect parent_rect() const;
    // Unscaled size of the element's rect.
    vec2 size() const;
    // Sets the size along one axis or both, keeping the anchors (size_delta takes up the difference).
    void set_size(vec2 size);
    void set_width(float width);
    void set_height(float height);
    // Edges relative to the anchors (y up): offset_min the bottom-left corner, offset_max the top-right one.
    vec2 offset_min() const;
    vec2 offset_max() const;
    void set_offsets(vec2 offset_min, vec2 offset_max);
    // Fills the parent exactly: anchors 0..1, zero edge offsets.
    void stretch();

    // The element's layout frame (as layout_frame_of gives it) and the nearest canvas at or above it (nullptr
    // under none).
    const layout_frame& frame() const { return memo().frame; }
    const screen_canvas* canvas() const { return memo().canvas; }
    // size() and canvas() at one look at the kept frame (what a text measures with).
    std::pair<vec2, const screen_canvas*> size_and_canvas() const;

    // Layouts and canvases made or gone in this process: a frame worked out before any of them came or went
    // is worked out again (the memo below holds pointers to them).
    static void note_structure_change() { ++structure_epoch_; }

private:
    // The frame as last worked out, with what it was worked out from: the object and its ancestors up to the
    // nearest canvas (or the root), each one's layout numbers and scale. A query compares those (no look-up
    // of components) and works the frame out again when any differs: a rect, a scale or a parent changed, or
    // a layout or a canvas came or went anywhere. Deeper trees than max_depth are walked every time.
    struct level {
        const game_object* object;
        const rect_layout* layout; // nullptr: the object has none and takes its parent's rect
        vec2 anchor_min, anchor_max, pivot, size_delta, anchored_position, scale;
    };
    static constexpr int max_depth = 16;
    struct frame_memo {
        std::uint64_t epoch = 0; // 0: never worked out
        int depth = 0;           // levels from the object (0) up to the canvas or the root
        bool top_is_canvas = false;
        level levels[max_depth];
        layout_frame parent; // the parent's frame (the reference box under a canvas or at the top)
        layout_frame frame;  // the element's own
        const screen_canvas* canvas = nullptr;
    };
    const frame_memo& memo() const;
    bool memo_holds() const;
    mutable frame_memo memo_;
    static inline std::uint64_t structure_epoch_ = 1;
};

// The layout frame of an object: its canvas's reference box at a canvas or at the top, its parent's frame for
// an object without rect_layout.
layout_frame layout_frame_of(const game_object& o);
// The frame of a child laid out in its parent's frame (the child's own rect_layout and scale applied).
layout_frame child_frame(const layout_frame& parent, const game_object& child);
// The same frame as layout_frame_of, walked through every parent with no memo (checks compare the two).
layout_frame walked_layout_frame_of(const game_object& o);

} // namespace engine
