#pragma once
// The platform this build runs on. The desktop build stands in for the Android one wherever the game tells
// the two phone platforms apart (it has the back key, and takes the Android links and layout pieces).
namespace engine {

enum class platform_kind { desktop, android, ios };

#if defined(__ANDROID__)
inline constexpr platform_kind build_platform = platform_kind::android;
#elif defined(__APPLE__)
inline constexpr platform_kind build_platform = platform_kind::ios;
#else
inline constexpr platform_kind build_platform = platform_kind::desktop;
#endif

// The build that takes the Android side of a platform choice.
inline constexpr bool android_like = build_platform != platform_kind::ios;

} // namespace engine
