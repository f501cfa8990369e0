#pragma once

#include <cstddef>
#include <string>
#include <vector>

class Simulator;

// What must hold after every step of a game, however it was played: the running scene's node
// count stays within its bound, no popup is left over or stacked, and the settings file on disk
// opens, passes its check and holds what the game believes it flushed.
class SanityCheck {
public:
    // The most nodes a scene may hold at any time. Far above what each scene builds, so only a
    // leak (nodes added on every touch and never removed) reaches it.
    static size_t nodeBoundFor(const std::string& scene);
    static constexpr const char* kPopupName = "layer_LanguagePopup";

    explicit SanityCheck(Simulator& sim) : sim_(sim) {}

    // Every fault found now, one line each; empty when the game is sane.
    std::vector<std::string> check() const;

private:
    void checkNodes(std::vector<std::string>& faults) const;
    void checkSettingsFile(std::vector<std::string>& faults) const;

    Simulator& sim_;
};
