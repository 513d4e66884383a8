#pragma once
// Stars for a won level: 3 when it was won at or under the level's three-star time, 2 under one and a half
// times that, 1 otherwise. The best result per level is kept in the key-value store under "Stars.<level>"
// and never lowered; the stars a player owns are the sum over the campaign's levels.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Progress {

// 1 to 3; 0 when the level has no three-star time (a level without one earns no stars).
int StarsForWin(double winSeconds, double threeStarSeconds);

class StarRecord {
public:
    static constexpr const char* KeyPrefix = "Stars.";

    // The best stars won in the level (0 when never won, or when the stored value is out of range).
    static int Best(std::string_view level);
    // Keeps `stars` when it beats the stored best; true when it did.
    static bool Record(std::string_view level, int stars);
    static int Total(const std::vector<std::string>& levels);
};

// On a level template's root: the time to win it in for three stars, in game minutes.
class LevelStars : public Engine::Component {
public:
    float threeStarMinutes = 0.f;

    static void Reflect(Engine::Fields<LevelStars>& f) {
        f.Field("threeStarMinutes", &LevelStars::threeStarMinutes);
    }
};

// "★★☆"-style rich text: `stars` gold stars of `of`, the rest dimmed.
std::string StarGlyphs(int stars, int of = 3);

} // namespace Project::Scripts::Progress
