/*
 * Fills a uniform grid so that box queries walk a few cells, and keeps it usable while boxes move.
 * Adding only gathers boxes; the build sizes the cells, counts each cell's members and lays them
 * out in one flat array. Later changes patch that result in place, setting aside in loose_ the
 * boxes that no longer match their cells, until update or append returns false and the caller
 * builds again. A box goes by its index in boxes_, which spans_ and seen_ share.
 */
#include "engine/physics/spatial_grid.h"

namespace engine {

namespace {
bool finite_box(vec2 lo, vec2 hi) {
    return std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) && std::isfinite(hi.y) &&
           lo.x <= hi.x && lo.y <= hi.y;
}
} // namespace

// With all_bits_ at zero a query returns at once, so boxes added after this are not found until
// build has run.
void spatial_grid::clear() {
    boxes_.clear();
    wide_.clear();
    loose_.clear();
    members_.clear();
    cells_x_ = cells_y_ = 0;
    all_bits_ = 0;
}

void spatial_grid::add(std::uint32_t item, vec2 lo, vec2 hi, std::uint16_t bits) {
    boxes_.push_back({lo, hi, item, bits});
}

bool spatial_grid::update(std::uint32_t index, vec2 lo, vec2 hi) {
    if (index >= boxes_.size() || index >= spans_.size()) return false;
    box& b = boxes_[index];
    span& r = spans_[index];
    // A box whose corners stay in the same cells moves without touching the grid, as its entries
    // in members_ remain right. One that changes cells takes a place in loose_, once; when no
    // place is left, its old corners stay.
    if (r.x0 >= 0 && !r.loose) {
        const bool same = finite_box(lo, hi) && cell_x(lo.x) == r.x0 && cell_x(hi.x) == r.x1 &&
                          cell_y(lo.y) == r.y0 && cell_y(hi.y) == r.y1;
        if (!same) {
            if (loose_.size() >= max_loose()) return false;
            r.loose = true;
            loose_.push_back(index);
        }
    }
    // A wide or loose box is asked by every query wherever it is.
    b.lo = lo;
    b.hi = hi;
    return true;
}

bool spatial_grid::append(std::uint32_t item, vec2 lo, vec2 hi, std::uint16_t bits) {
    const bool room = loose_.size() < max_loose();
    const auto index = static_cast<std::uint32_t>(boxes_.size());
    boxes_.push_back({lo, hi, item, bits});
    span r{0, 0, 0, 0};
    r.loose = true;
    spans_.resize(boxes_.size()); // spans_ may be longer than boxes_ (kept room): index is the new box's
    spans_[index] = r;
    seen_.resize(boxes_.size(), 0);
    loose_.push_back(index);
    all_bits_ = static_cast<std::uint16_t>(all_bits_ | bits);
    return room;
}

void spatial_grid::set_bits(std::uint32_t index, std::uint16_t bits) {
    if (index >= boxes_.size()) return;
    boxes_[index].bits = bits;
    all_bits_ = static_cast<std::uint16_t>(all_bits_ | bits);
    if (index >= spans_.size()) return;
    const span& r = spans_[index];
    if (r.x0 < 0 || r.loose) return; // asked by every query, not through its cells
    // Bits are only added to a cell, since its other members may need the old ones. A box alone in
    // its cell going from 1 to 4 leaves 5 there: a query for 1 walks the cell in vain, and touches
    // refuses the box by its own bits.
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
            cell_bits_[cell_index(x, y)] = static_cast<std::uint16_t>(cell_bits_[cell_index(x, y)] | bits);
}

void spatial_grid::build() {
    wide_.clear();
    loose_.clear();
    members_.clear();
    // The area the finite boxes cover, in cells no more than max_cells_a_side to a side.
    vec2 lo{0, 0}, hi{0, 0};
    bool any = false;
    for (const box& b : boxes_) {
        if (!finite_box(b.lo, b.hi)) continue;
        if (!any) {
            lo = b.lo;
            hi = b.hi;
            any = true;
        } else {
            lo = {std::min(lo.x, b.lo.x), std::min(lo.y, b.lo.y)};
            hi = {std::max(hi.x, b.hi.x), std::max(hi.y, b.hi.y)};
        }
    }
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    const float area = (hi.x - lo.x) * (hi.y - lo.y);
    // The largest of three wins. With cell_size_ at 2, ten boxes over 1000 by 10 units give 2, 3.9
    // and sqrt(10000 / 21) = 21.8, so 46 cells by 1. The + 1 under the root keeps an empty set
    // from dividing by zero.
    cell_ = std::max({cell_size_, extent / static_cast<float>(max_cells_a_side),
                      std::sqrt(area / static_cast<float>(2 * boxes_.size() + 1))});
    per_unit_ = 1 / cell_;
    origin_ = lo;
    cells_x_ = any ? std::min(max_cells_a_side, static_cast<int>((hi.x - lo.x) / cell_) + 1) : 0;
    cells_y_ = any ? std::min(max_cells_a_side, static_cast<int>((hi.y - lo.y) / cell_) + 1) : 0;
    const std::size_t cells = static_cast<std::size_t>(cells_x_) * static_cast<std::size_t>(cells_y_);
    starts_.assign(cells + 1, 0);
    cell_bits_.assign(cells, 0);
    all_bits_ = 0;
    for (const box& b : boxes_) all_bits_ = static_cast<std::uint16_t>(all_bits_ | b.bits);
    seen_.assign(boxes_.size(), 0);
    stamp_ = 0;

    // Each box's cells, once; a box spanning too many (or not a number) is wide.
    spans_.resize(boxes_.size());
    for (std::uint32_t i = 0; i < boxes_.size(); ++i) {
        const box& b = boxes_[i];
        span& r = spans_[i];
        r = {cell_x(b.lo.x), cell_x(b.hi.x), cell_y(b.lo.y), cell_y(b.hi.y)};
        if (!finite_box(b.lo, b.hi) || (r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1) > max_cells_per_box) {
            r.x0 = -1;
            wide_.push_back(i);
            continue;
        }
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) {
                ++starts_[cell_index(x, y) + 1];
                cell_bits_[cell_index(x, y)] = static_cast<std::uint16_t>(cell_bits_[cell_index(x, y)] | b.bits);
            }
    }
    // Counted, then placed: each cell's members sit together, in the order the boxes were added.
    for (std::size_t c = 0; c < cells; ++c) starts_[c + 1] += starts_[c];
    members_.resize(starts_[cells]);
    // A cursor per cell that advances as boxes are placed, while starts_ keeps the beginnings for
    // the queries.
    fill_.assign(starts_.begin(), starts_.end() - 1);
    for (std::uint32_t i = 0; i < boxes_.size(); ++i) {
        const span& r = spans_[i];
        if (r.x0 < 0) continue;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) members_[fill_[cell_index(x, y)]++] = i;
    }
}

} // namespace engine
