#pragma once
// Where in the code something was written: file and line, taken where a default argument is evaluated, as
// std::source_location does. Our own because clang 14, which builds the fuzzers, has no std::source_location
// over GCC 12's library.
namespace engine {

class source_place {
public:
    static constexpr source_place current(const char* file = __builtin_FILE(),
                                          unsigned line = __builtin_LINE()) noexcept {
        return source_place(file, line);
    }
    constexpr source_place() noexcept = default;
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return line_; }

private:
    constexpr source_place(const char* file, unsigned line) noexcept : file_(file), line_(line) {}
    const char* file_ = "";
    unsigned line_ = 0;
};

} // namespace engine
