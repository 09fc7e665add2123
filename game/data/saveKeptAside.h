#pragma once
// A save file found damaged at start is renamed and a fresh one started in its place (the store does that).
// This tells the player once, on screen, when the game first starts: the save was damaged, kept aside under
// its new name, and a new one begun.
#include <filesystem>
#include <string>
#include <vector>

namespace kolva {

class saveKeptAside {
public:
    // The files the stores kept aside at this run's start (empty when none): the next show() tells of them.
    static void set(std::vector<std::filesystem::path> files) { files_ = std::move(files); }
    // Whether a notice is still to be shown.
    static bool pending() { return !files_.empty(); }
    // The notice in the player's language, naming the files kept aside (their names, not their folders).
    static std::string text();
    // Opens the message pop-up with the notice, once: later calls do nothing. False when nothing was shown
    // (no notice, or no pop-up in the scene yet: the notice then waits for the next call).
    static bool show();

private:
    static std::vector<std::filesystem::path> files_;
};

} // namespace kolva
