#pragma once
// A uniform grid over boxes, built in one pass and asked many times: which boxes touch this box. The physics
// world builds one over its fixtures when it is asked after something moved (once a step, as a rule), so the
// many circle queries of a step (sight, attacks, pick-ups) walk a few cells instead of Box2D's whole tree.
// Building and asking allocate nothing once the grid has grown to the world's size.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class spatial_grid {
public:
    // Cells of at least that many units a side, wider where the boxes are few and far apart (about two cells a
    // box), so that building costs what the boxes cost, not what the world's area does.
    explicit spatial_grid(float cell_size = 2) : cell_size_(cell_size) {}

    // Starts a new set of boxes, keeping the room of the last.
    void clear();
    // A box by its item number (the caller's index) with its layer bits; boxes whose corners are not numbers
    // are always asked.
    void add(std::uint32_t item, vec2 lo, vec2 hi, std::uint16_t bits = 0xffff);
    // Sorts the boxes added since clear() into their cells.
    void build();
    // Moves the index-th box added (0 first) since the last build. A box that leaves its cells is asked by
    // every query from then on, as a wide one is, until the next build; false, leaving it, when too many have
    // left theirs (build again then).
    bool update(std::uint32_t index, vec2 lo, vec2 hi);
    // Adds a box after the build, as the next index: asked by every query (as a moved-out one is) until the
    // next build; false, adding it all the same, when too many boxes are out of their cells (build again then).
    bool append(std::uint32_t item, vec2 lo, vec2 hi, std::uint16_t bits);
    // Gives the index-th box other layer bits; 0 takes it out of every query.
    void set_bits(std::uint32_t index, std::uint16_t bits);
    // The layer bits of every box together (of those dropped too, until the next build).
    std::uint16_t bits() const { return all_bits_; }
    std::size_t size() const { return boxes_.size(); }
    // The index-th box added (as last built or updated).
    vec2 lo_of(std::uint32_t index) const { return boxes_[index].lo; }
    vec2 hi_of(std::uint32_t index) const { return boxes_[index].hi; }

    // Calls visit(item) once for each box that touches [lo, hi] (edges included) and has a bit of the mask,
    // in no promised order.
    template <class F> void query(vec2 lo, vec2 hi, std::uint16_t mask, F&& visit) const {
        if ((all_bits_ & mask) == 0) return;
        if (++stamp_ == 0) { // the counter wrapped: no mark may look current
            std::fill(seen_.begin(), seen_.end(), 0u);
            stamp_ = 1;
        }
        for (std::uint32_t i : wide_)
            if (touches(i, lo, hi, mask)) visit(boxes_[i].item);
        // Still listed in the cells they left, which offer them again: met once, where they are now.
        for (std::uint32_t i : loose_) {
            seen_[i] = stamp_;
            if (touches(i, lo, hi, mask)) visit(boxes_[i].item);
        }
        if (!(lo.x <= hi.x && lo.y <= hi.y) || cells_x_ == 0) return;
        const int x0 = cell_x(lo.x), x1 = cell_x(hi.x), y0 = cell_y(lo.y), y1 = cell_y(hi.y);
        for (int y = y0; y <= y1; ++y) {
            const std::size_t row = cell_index(0, y);
            const std::uint16_t* bits = cell_bits_.data() + row;
            const std::uint32_t* starts = starts_.data() + row;
            for (int x = x0; x <= x1; ++x) {
                if ((bits[x] & mask) == 0) continue; // none of its boxes is on the layers asked
                for (std::uint32_t k = starts[x], end = starts[x + 1]; k < end; ++k) {
                    const std::uint32_t i = members_[k];
                    if (seen_[i] == stamp_) continue; // a box in several cells is met once
                    seen_[i] = stamp_;
                    if (touches(i, lo, hi, mask)) visit(boxes_[i].item);
                }
            }
        }
    }

private:
    struct box {
        vec2 lo, hi;
        std::uint32_t item;
        std::uint16_t bits;
    };
    // A box spanning more cells than this goes to the list every query walks (floors, long walls).
    static constexpr int max_cells_per_box = 16;
    static constexpr int max_cells_a_side = 256;
    // Boxes that may leave their cells before the grid is built again: a few, or one in sixteen.
    std::size_t max_loose() const { return std::max<std::size_t>(8, boxes_.size() / 16); }

    bool touches(std::uint32_t i, vec2 lo, vec2 hi, std::uint16_t mask) const {
        const box& b = boxes_[i];
        return (b.bits & mask) != 0 && !(b.lo.x > hi.x || b.lo.y > hi.y || lo.x > b.hi.x || lo.y > b.hi.y);
    }
    std::size_t cell_index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(cells_x_) + static_cast<std::size_t>(x);
    }
    // Every box and query finds its cells through these, so a box and a query that meet share a cell.
    int cell_x(float x) const { return clamp_cell((x - origin_.x) * per_unit_, cells_x_); }
    int cell_y(float y) const { return clamp_cell((y - origin_.y) * per_unit_, cells_y_); }
    static int clamp_cell(float f, int n) {
        if (!(f > 0)) return 0;
        return f >= static_cast<float>(n - 1) ? n - 1 : static_cast<int>(f);
    }

    float cell_size_;
    float cell_ = 1;
    float per_unit_ = 1; // 1 / cell_
    vec2 origin_;
    int cells_x_ = 0, cells_y_ = 0;
    std::vector<box> boxes_;
    std::vector<std::uint32_t> wide_;      // boxes every query looks at
    std::vector<std::uint32_t> loose_;     // boxes moved out of their cells since the build, also always asked
    std::vector<std::uint32_t> starts_;    // per cell, where its members begin (one more than the cells)
    std::vector<std::uint32_t> members_;   // box indices, cell after cell
    std::vector<std::uint16_t> cell_bits_; // per cell, the layer bits of its members together
    std::uint16_t all_bits_ = 0;           // the layer bits of every box together
    struct span {
        int x0, x1, y0, y1; // x0 < 0: a wide box
        bool loose = false; // moved out of its cells
    };
    std::vector<span> spans_;                 // scratch of build: each box's cells
    std::vector<std::uint32_t> fill_;         // scratch of build
    mutable std::vector<std::uint32_t> seen_; // per box, the query that last met it
    mutable std::uint32_t stamp_ = 0;
};

} // namespace engine
