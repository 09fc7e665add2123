#pragma once
// The save of a test world: fresh stores in a temporary folder of their own, attached as the game's while
// the object lives (the world's scene goes first, then the save), and the stores attached before put back.
// reopen() closes the stores and opens them again on the same folder, as a new run of the game would.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/stores.h"
#include "game/data/storage.h"
#include "support/test_support.h"

namespace kolva_test {

class scratch_save {
public:
    // `vfs` names the file layer the stores open through (empty: the system's own).
    explicit scratch_save(std::string vfs = {}) : vfs_(std::move(vfs)) {
        std::filesystem::create_directory(dir_ / "data");
        open();
    }
    ~scratch_save() { close(); }
    scratch_save(const scratch_save&) = delete;
    scratch_save& operator=(const scratch_save&) = delete;

    engine::stores& stores() { return *stores_; }
    // The temporary folder; the stores live in its "data" folder.
    const std::string& dir() const { return dir_.path(); }
    void reopen() {
        close();
        open();
    }

private:
    void open() {
        stores_ = std::make_unique<engine::stores>(dir_ / "data", vfs_);
        previous_ = kolva::storage::attach(stores_.get());
    }
    void close() {
        kolva::storage::attach(previous_);
        stores_.reset();
    }

    std::string vfs_;
    temp_dir dir_;
    std::unique_ptr<engine::stores> stores_;
    engine::stores* previous_ = nullptr;
};

} // namespace kolva_test
