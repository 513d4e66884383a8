/*
 * Grades a win by its time and keeps each level's best count in the key-value store, where Record
 * and Total both read through Best's range check.
 */
#include "game/progress/Stars.h"

#include <algorithm>

#include "engine/storage/Storage.h"

namespace Project::Scripts::Progress {

int StarsForWin(double winSeconds, double threeStarSeconds) {
    // The negated test also turns away NaN, not just zero and negative times.
    if (!(threeStarSeconds > 0.0)) return 0;
    if (winSeconds <= threeStarSeconds) return 3;
    // Against a three-star time of 100, a win at 149 gives two stars but one at exactly 150 gives
    // one.
    if (winSeconds < 1.5 * threeStarSeconds) return 2;
    return 1;
}

int StarRecord::Best(std::string_view level) {
    const int32_t stored = Engine::Storage::GetInt(std::string(KeyPrefix) + std::string(level), 0);
    return stored >= 0 && stored <= 3 ? stored : 0;
}

bool StarRecord::Record(std::string_view level, int stars) {
    stars = std::clamp(stars, 0, 3);
    if (stars <= Best(level)) return false;
    Engine::Storage::SetInt(std::string(KeyPrefix) + std::string(level), stars);
    return true;
}

int StarRecord::Total(const std::vector<std::string>& levels) {
    int total = 0;
    for (const std::string& level : levels)
        total += Best(level);
    return total;
}

std::string StarGlyphs(int stars, int of) {
    std::string text = "<color=#FFD23F>";
    for (int i = 0; i < stars; ++i)
        text += "\u2605";
    text += "</color><color=#FFFFFF40>";
    for (int i = stars; i < of; ++i)
        text += "\u2605";
    return text + "</color>";
}

} // namespace Project::Scripts::Progress
