// Rich text from the localisation table and from players' names: tags read and lines laid out never crash, and
// with a line at least one em wide no line comes out wider than its width.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/render/null_renderer.h"
#include "engine/widgets/rich_runs.h"
#include "engine/widgets/text_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const float width = 20.0f + static_cast<float>(data[0]) * 4.0f; // 20 to 1040 units
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    static engine::null_renderer metrics;
    const auto runs = engine::parse_rich_text(text, {1, 1, 1, 1});
    if (engine::strip_rich_text(text).size() > text.size()) __builtin_trap();
    const engine::text_block b = engine::lay_out_text(metrics, runs, {20, 1, width});
    for (const engine::text_line& line : b.lines)
        if (line.width > width + 1e-3f) __builtin_trap();
    return 0;
}
