#pragma once
// Fresh, empty folders under the system's temporary folder (TMPDIR, else /tmp), for scratch stores: a run
// played from a replay, the tests, the benchmarks.
#include <filesystem>
#include <string_view>

namespace engine {

// Makes a new folder named prefix-XXXXXX (the X's unique) that only this user can enter. Throws
// std::runtime_error with the system's reason when it cannot.
std::filesystem::path make_temp_folder(std::string_view prefix);

// A folder made by make_temp_folder and removed, with everything in it, when the object goes.
class temp_folder {
public:
    explicit temp_folder(std::string_view prefix) : path_(make_temp_folder(prefix)) {}
    ~temp_folder();
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace engine
