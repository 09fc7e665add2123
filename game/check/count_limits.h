#pragma once
// The most each count field of the game's components may ask for, checked by check-content with the
// engine's own content limits.

namespace kolva::count_limits {

// Whole-number fields of our components that say how many of something to make, with the most each
// may ask for (the shipped content stays below a tenth of each).
struct count_limit {
    const char* type; // the component type, or "" for the field of that name on any component
    const char* field;
    long long most;
};
constexpr count_limit counts[] = {
    {"", "deathDropXpNum", 100},     // experience orbs a death drops
    {"", "targetTotalMonNum", 300},  // monsters a map keeps alive
    {"", "targetTotalHeroNum", 100}, // rival heroes a map keeps alive
    {"ef_burst", "count", 500},      // particles of one burst
    {"ui_log", "maxCount", 200},     // lines the gain log keeps
};

} // namespace kolva::count_limits
